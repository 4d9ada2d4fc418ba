// Clip look-up with a single report of a missing audio system.

#include "game/audio/sound_clip_loader.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {

engine::AudioClipPtr SoundClipLoader::Load(engine::Scene& scene, std::string_view path) {
    auto* audio = scene.service<engine::AudioSystem>();
    if (audio) return audio->clip(path);
    if (!m_reportedNoAudio) engine::log::errorf(m_owner, ": no audio system in the scene; sounds are silent");
    m_reportedNoAudio = true;
    return nullptr;
}

} // namespace game
