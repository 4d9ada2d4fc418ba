/*
 * Plays voices on a pool of OpenAL sources, with each clip uploaded once to a buffer that is
 * shared by its voices. play() finds the buffer, sweeps up ended sources, takes a free one and
 * gives it a new voice id; the other calls find the source again by that id. A source with voice 0
 * is free. While in use it holds its clip, which keeps the clip's buffer from being deleted under
 * it.
 */
#include "engine/audio/web/openal_backend.h"

#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <emscripten.h>

namespace engine {

namespace {
constexpr std::size_t kFirstSources = 16;
constexpr std::size_t kMostSources = 256;

// Browsers keep a page's audio suspended until a gesture: the first press, touch or key resumes it.
// clang-format off
EM_JS(void, frogResumeAudioAtFirstGesture, (), {
    var resume = function() {
        // The context is looked up when the gesture comes, not when the listeners are added. They
        // stay in place, so a context that is suspended again later resumes at the next gesture.
        if (AL.currentCtx && AL.currentCtx.audioCtx && AL.currentCtx.audioCtx.state !== "running")
            AL.currentCtx.audioCtx.resume();
    };
    [ "pointerdown", "touchend", "mousedown", "keydown" ].forEach(
        function(type) { window.addEventListener(type, resume, {capture : true}); });
});
// clang-format on

// clang-format off
EM_JS(int, frogHasWebAudio, (), {
    return (typeof window === "object" && (window.AudioContext || window.webkitAudioContext)) ? 1 : 0;
});
// clang-format on
} // namespace

// Each failure undoes what was opened before it, in reverse order. On success the device and
// context pass to the new back end, whose destructor closes them.
std::unique_ptr<OpenAlBackend> OpenAlBackend::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::error("audio: no OpenAL device (no Web Audio in this browser)");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        log::error("audio: cannot make an OpenAL context");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    frogResumeAudioAtFirstGesture();
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    log::tracef("audio: OpenAL on Web Audio, ", int(frequency), " Hz");
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(void* device, void* context) : m_device(device), m_context(context) {
    // Room for the largest pool is taken at once, so adding a source later moves none of the
    // others and pointers to them stay valid.
    m_sources.reserve(kMostSources);
    m_sources.resize(kFirstSources);
    for (Source& s : m_sources)
        alGenSources(1, &s.name);
}

OpenAlBackend::~OpenAlBackend() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released as current before it is destroyed, and the device
    // closes last.
    for (Source& s : m_sources) {
        alSourceStop(s.name);
        alDeleteSources(1, &s.name);
    }
    for (Buffer& b : m_buffers)
        alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

unsigned OpenAlBackend::bufferFor(const AudioClipPtr& clip) {
    // Forget the buffers of clips that are gone (none of them can be playing: sources hold their clips).
    std::erase_if(m_buffers, [](Buffer& b) {
        if (!b.clip.expired()) return false;
        alDeleteBuffers(1, &b.name);
        return true;
    });
    // Comparing addresses works only after the sweep above: a new clip may sit at the address of
    // one that is gone, and would otherwise be given the old clip's sound.
    for (const Buffer& b : m_buffers)
        if (b.key == clip.get()) return b.name;
    // OpenAL takes mono and stereo; other layouts are mixed down to mono.
    std::vector<std::int16_t> mixed;
    // Mono and stereo samples are uploaded from the clip itself; only a mixdown needs a copy.
    const std::vector<std::int16_t>* samples = &clip->samples();
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (clip->channels() > 2) {
        mixed.resize(clip->frames());
        for (std::size_t f = 0; f < clip->frames(); ++f) {
            int sum = 0;
            for (int c = 0; c < clip->channels(); ++c)
                sum += clip->samples()[f * std::size_t(clip->channels()) + std::size_t(c)];
            // The sum is an int because several 16-bit samples can overflow 16 bits, while their
            // average fits again. Three channels of 300, 600 and -300 give 200.
            mixed[f] = std::int16_t(sum / clip->channels());
        }
        samples = &mixed;
    }
    Buffer buffer;
    alGenBuffers(1, &buffer.name);
    alBufferData(buffer.name, format, samples->data(), ALsizei(samples->size() * sizeof(std::int16_t)),
                 clip->sampleRate());
    // A failed upload is not cached, so the next play of the clip tries again; the 0 returned
    // tells play() to start nothing.
    if (alGetError() != AL_NO_ERROR) {
        log::errorf("audio: cannot load ", clip->name(), " into OpenAL");
        alDeleteBuffers(1, &buffer.name);
        return 0;
    }
    buffer.clip = clip;
    buffer.key = clip.get();
    m_buffers.push_back(buffer);
    return buffer.name;
}

OpenAlBackend::Source* OpenAlBackend::freeSource() {
    for (Source& s : m_sources)
        if (!s.voice) return &s;
    // The pool grows by one source at a time, and only when all existing ones are taken.
    if (m_sources.size() >= kMostSources) return nullptr;
    m_sources.emplace_back();
    alGenSources(1, &m_sources.back().name);
    return &m_sources.back();
}

VoiceId OpenAlBackend::play(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip || clip->frames() == 0) return 0;
    unsigned buffer = bufferFor(clip);
    if (!buffer) return 0;
    advance(0); // sources that ended are free again
    Source* source = freeSource();
    if (!source) {
        log::errorf("audio: no free source for ", clip->name());
        return 0;
    }
    alSourcei(source->name, AL_BUFFER, ALint(buffer));
    alSourcei(source->name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source->name, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(source->name);
    // The pause must follow the play: setPaused(false) resumes only sources in the paused state,
    // so one that was never started would stay silent.
    if (m_paused) alSourcePause(source->name); // started while the game is paused: held at its start
    // Each voice gets a new id, so an id kept from an earlier sound does not reach the voice that
    // now uses its source.
    source->voice = m_next++;
    source->clip = clip;
    source->loop = loop;
    return source->voice;
}

OpenAlBackend::Source* OpenAlBackend::sourceOf(VoiceId voice) {
    if (!voice) return nullptr;
    for (Source& s : m_sources)
        if (s.voice == voice) return &s;
    return nullptr;
}

const OpenAlBackend::Source* OpenAlBackend::sourceOf(VoiceId voice) const {
    // The cast only shares the lookup, which changes nothing.
    return const_cast<OpenAlBackend*>(this)->sourceOf(voice);
}

void OpenAlBackend::stop(VoiceId voice) {
    Source* s = sourceOf(voice);
    if (!s) return;
    alSourceStop(s->name);
    // Detached after the stop, since OpenAL does not let a playing source change its buffer. The
    // buffer can then be deleted once its clip is gone.
    alSourcei(s->name, AL_BUFFER, 0);
    s->voice = 0;
    s->clip.reset();
}

void OpenAlBackend::setVolume(VoiceId voice, float volume) {
    if (Source* s = sourceOf(voice)) alSourcef(s->name, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

bool OpenAlBackend::isPlaying(VoiceId voice) const {
    const Source* s = sourceOf(voice);
    if (!s) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s->name, AL_SOURCE_STATE, &state);
    // Paused counts as playing, so a voice held by a pause is not taken for one that has ended.
    return state == AL_PLAYING || state == AL_INITIAL || state == AL_PAUSED;
}

double OpenAlBackend::position(VoiceId voice) const {
    const Source* s = sourceOf(voice);
    if (!s) return 0.0;
    ALfloat seconds = 0;
    alGetSourcef(s->name, AL_SEC_OFFSET, &seconds);
    // The offset is within the buffer, so for a looping voice it starts over with each round.
    return double(seconds);
}

void OpenAlBackend::advance(double) {
    // Web Audio keeps its own time; sources whose clip has ended are free for the next voice.
    for (Source& s : m_sources) {
        if (!s.voice) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(s.name, AL_SOURCE_STATE, &state);
        // Only a stopped source is given up; a paused one keeps its voice and clip.
        if (state == AL_STOPPED) {
            alSourcei(s.name, AL_BUFFER, 0);
            s.voice = 0;
            s.clip.reset();
        }
    }
}

void OpenAlBackend::setPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    // OpenAL holds a paused source where it is, position included, and plays on from there.
    for (Source& s : m_sources) {
        if (!s.voice) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(s.name, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(s.name);
        // Only paused sources are resumed: playing one that has already stopped would start its
        // clip again from the beginning.
        if (!paused && state == AL_PAUSED) alSourcePlay(s.name);
    }
}

std::unique_ptr<AudioBackend> openDeviceBackend() {
    // Under node there is no Web Audio: the null back end keeps time instead.
    if (!frogHasWebAudio()) return nullptr;
    return OpenAlBackend::open();
}

} // namespace engine
