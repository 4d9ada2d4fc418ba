#include "engine/audio/sdl/sdl_mixer_backend.h"

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_library.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <iterator>

namespace engine {

namespace {
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

// SDL_mixer is opened with the device, not linked: a process without sound (every headless run) then
// never loads it and the twenty-odd codec libraries it brings, a good part of such a process's start.
// We only mix raw samples, so these are all the calls we make; its errors are read through SDL_GetError.
// clang-format off
#define FROG_MIXER_CALLS(CALL) \
    CALL(OpenAudio) CALL(CloseAudio) CALL(QuerySpec) CALL(AllocateChannels) CALL(SetPostMix) \
    CALL(QuickLoad_RAW) CALL(FreeChunk) CALL(PlayChannel) CALL(Volume) CALL(HaltChannel) CALL(Pause) \
    CALL(Resume) CALL(Playing)
// clang-format on

struct MixerCalls {
#define FROG_MIXER_CALL_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    FROG_MIXER_CALLS(FROG_MIXER_CALL_POINTER)
#undef FROG_MIXER_CALL_POINTER
};

// Loaded once, at the first device; none, with an error line, when the library cannot be opened.
const MixerCalls* loadMixer() {
    static const MixerCalls* loaded = []() -> const MixerCalls* {
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            log::errorf("audio: cannot load SDL_mixer: ", dlerror());
            return nullptr;
        }
        static MixerCalls calls;
        bool all = true;
#define FROG_MIXER_LOOK_UP(name)                                                                             \
    all = lookUpCall(library, "Mix_" #name, "audio: SDL_mixer", calls.name) && all;
        FROG_MIXER_CALLS(FROG_MIXER_LOOK_UP)
#undef FROG_MIXER_LOOK_UP
        return all ? &calls : nullptr; // the library stays loaded for the process
    }();
    return loaded;
}

// Set before any backend exists (open() returns none without it), so the calls below always have it.
const MixerCalls* g_mix = nullptr;

int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

// A clip in the device's format; the chunk points into `bytes`, which it does not own.
struct SdlMixerBackend::Converted {
    std::weak_ptr<const AudioClip> clip;
    const AudioClip* key = nullptr;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) g_mix->FreeChunk(chunk);
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
    if (!openSdl()) return nullptr; // before SDL_mixer, which needs it
    g_mix = loadMixer();
    if (!g_mix) return nullptr;
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::errorf("audio: cannot start SDL audio: ", sdl().GetError());
        return nullptr;
    }
    if (g_mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::errorf("audio: cannot open the device: ", sdl().GetError());
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    g_mix->QuerySpec(&frequency, &format, &channels);
    g_mix->AllocateChannels(kFirstChannels);
    log::tracef("audio: ", sdl().GetCurrentAudioDriver() ? sdl().GetCurrentAudioDriver() : "?", " device, ",
                frequency, " Hz, ", channels, " channels");
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(frequency, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int frequency, std::uint16_t format, int channels)
    : m_frequency(frequency), m_format(format), m_deviceChannels(channels), m_channels(kFirstChannels) {
    if (format == AUDIO_S16SYS) {
        m_limiter = std::make_unique<MixLimiter>(frequency, channels);
        m_voiceScale = 0.5f;
        g_mix->SetPostMix(&SdlMixerBackend::postMix, this);
    }
}

void SdlMixerBackend::postMix(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlMixerBackend*>(self);
    if (backend->m_limiter && bytes > 0)
        backend->m_limiter->process(reinterpret_cast<std::int16_t*>(stream), std::size_t(bytes) / 2);
}

int SdlMixerBackend::channelVolume(float volume) const {
    return mixVolume(volume * m_voiceScale);
}

SdlMixerBackend::~SdlMixerBackend() {
    g_mix->SetPostMix(nullptr, nullptr);
    g_mix->HaltChannel(-1);
    m_cache.clear();
    g_mix->CloseAudio();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const AudioClipPtr& clip) {
    // Forget conversions of clips that are gone (none of them can be playing: channels hold their clips).
    std::erase_if(m_cache, [](const std::unique_ptr<Converted>& c) { return c->clip.expired(); });
    for (auto& c : m_cache)
        if (c->key == clip.get()) return c->chunk;

    SDL_AudioCVT cvt;
    if (sdl().BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->sampleRate(), m_format,
                            Uint8(m_deviceChannels), m_frequency) < 0) {
        log::errorf("audio: cannot convert ", clip->name(), ": ", sdl().GetError());
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    std::size_t inBytes = clip->samples().size() * sizeof(std::int16_t);
    cvt.len = int(inBytes);
    converted->bytes.resize(inBytes * std::size_t(std::max(1, cvt.len_mult)));
    std::memcpy(converted->bytes.data(), clip->samples().data(), inBytes);
    cvt.buf = converted->bytes.data();
    if (cvt.needed && sdl().ConvertAudio(&cvt) != 0) {
        log::errorf("audio: cannot convert ", clip->name(), ": ", sdl().GetError());
        return nullptr;
    }
    Uint32 length = Uint32(cvt.needed ? cvt.len_cvt : cvt.len);
    converted->chunk = g_mix->QuickLoad_RAW(converted->bytes.data(), length);
    if (!converted->chunk) {
        log::errorf("audio: cannot load ", clip->name(), ": ", sdl().GetError());
        return nullptr;
    }
    converted->clip = clip;
    converted->key = clip.get();
    m_cache.push_back(std::move(converted));
    return m_cache.back()->chunk;
}

VoiceId SdlMixerBackend::play(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip || clip->frames() == 0) return 0;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    int channel = g_mix->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && int(m_channels.size()) < kMostChannels) {
        int more = std::min(kMostChannels, int(m_channels.size()) * 2);
        g_mix->AllocateChannels(more);
        m_channels.resize(std::size_t(more));
        channel = g_mix->PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(m_channels.size())) {
        log::errorf("audio: no free channel for ", clip->name());
        return 0;
    }
    g_mix->Volume(channel, channelVolume(volume));
    if (m_paused) g_mix->Pause(channel);
    Channel& c = m_channels[std::size_t(channel)];
    c.voice = m_next++;
    c.clip = clip;
    c.loop = loop;
    c.start = m_paused ? m_pausedAt : std::chrono::steady_clock::now();
    return c.voice;
}

int SdlMixerBackend::channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].voice == voice) return g_mix->Playing(int(i)) ? int(i) : -1;
    return -1;
}

void SdlMixerBackend::stop(VoiceId voice) {
    if (int ch = channelOf(voice); ch >= 0) g_mix->HaltChannel(ch);
}

void SdlMixerBackend::setVolume(VoiceId voice, float volume) {
    if (int ch = channelOf(voice); ch >= 0) g_mix->Volume(ch, channelVolume(volume));
}

bool SdlMixerBackend::isPlaying(VoiceId voice) const {
    return channelOf(voice) >= 0;
}

double SdlMixerBackend::position(VoiceId voice) const {
    int ch = channelOf(voice);
    if (ch < 0) return 0;
    const Channel& c = m_channels[std::size_t(ch)];
    auto now = m_paused ? m_pausedAt : std::chrono::steady_clock::now();
    double elapsed = std::chrono::duration<double>(now - c.start).count();
    double length = c.clip->length();
    return c.loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

void SdlMixerBackend::advance(double) {
    // The device keeps its own time; release the clips of channels that have finished.
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].clip && !g_mix->Playing(int(i))) m_channels[i] = Channel{};
}

void SdlMixerBackend::setPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    auto now = std::chrono::steady_clock::now();
    if (paused) {
        g_mix->Pause(-1);
        m_pausedAt = now;
        return;
    }
    // Positions count from each voice's start: the time spent paused is not time played.
    for (Channel& c : m_channels)
        if (c.voice) c.start += now - m_pausedAt;
    g_mix->Resume(-1);
}

std::unique_ptr<AudioBackend> openDeviceBackend() {
    return SdlMixerBackend::open();
}

} // namespace engine
