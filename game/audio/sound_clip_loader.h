#pragma once
// Sound clips by resource path from the scene's audio system, for the game's sound players.

#include "engine/audio/audio_clip.h"

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

class SoundClipLoader {
public:
    // `owner` names the player in the error line.
    explicit SoundClipLoader(const char* owner) : m_owner(owner) {}
    // None when the clip cannot be found (the audio system reports a missing clip once) or when the scene
    // has no audio system (reported once per loader).
    engine::AudioClipPtr Load(engine::Scene& scene, std::string_view path);

private:
    const char* m_owner;
    bool m_reportedNoAudio = false;
};

} // namespace game
