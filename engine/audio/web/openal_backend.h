#pragma once
// Sound in a browser through OpenAL on Web Audio (Emscripten's -lopenal): each clip one OpenAL buffer,
// made once and kept while the clip lives, each voice one source from a pool that grows as needed.
// Browsers start a page's audio suspended until the player first presses something; the back end
// resumes it then (and sounds played before that are silent but keep their time). The only file that
// knows OpenAL.

#include "engine/audio/audio_backend.h"

#include <memory>
#include <vector>

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    // Null, with an error line, when the browser offers no audio.
    static std::unique_ptr<OpenAlBackend> open();
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    VoiceId play(const AudioClipPtr& clip, bool loop, float volume) override;
    void prepare(const AudioClipPtr& clip) override {
        if (clip && clip->frames() > 0) bufferFor(clip);
    }
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void advance(double seconds) override;
    void setPaused(bool paused) override;

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        unsigned name = 0;
    };
    struct Source {
        unsigned name = 0;
        VoiceId voice = 0;
        AudioClipPtr clip; // kept alive while it plays
        bool loop = false;
    };
    OpenAlBackend(void* device, void* context);
    unsigned bufferFor(const AudioClipPtr& clip);
    Source* sourceOf(VoiceId voice);
    const Source* sourceOf(VoiceId voice) const;
    Source* freeSource();

    void* m_device;
    void* m_context;
    std::vector<Source> m_sources;
    std::vector<Buffer> m_buffers;
    VoiceId m_next = 1;
    bool m_paused = false;
};

} // namespace engine
