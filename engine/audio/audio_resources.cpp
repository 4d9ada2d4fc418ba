// The audio system's clips from the packaged resources (kept apart from playback in audio_system.cpp).

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"

namespace engine {

AudioClipPtr AudioSystem::clip(std::string_view path) {
    if (auto it = m_clips.find(path); it != m_clips.end()) return it->second;
    AudioClipPtr loaded;
    if (!m_resources) {
        log::errorf("sound \"", path, "\" asked for before audio has resources");
    } else if (auto bytes = m_resources->mapped(path, ResourceKind::Sound)) {
        std::string name(path.substr(path.find_last_of('/') + 1)); // a clip is named as the game plays it
        loaded = AudioClip::fromBytes(std::move(bytes), std::move(name)); // WAV or Ogg Vorbis
        if (loaded) m_backend->prepare(loaded);
    }
    m_clips.emplace(std::string(path), loaded); // a missing sound is reported once, not at every play
    return loaded;
}

} // namespace engine
