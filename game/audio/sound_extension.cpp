// The operations on the game's sound group "Sound".

#include "game/audio/sound_extension.h"

#include "engine/core/scene.h"
#include "game/assets/asset_path_util.h"
#include "game/audio/sound.h"
#include "game/audio/sound_mgr.h"

#include <algorithm>
#include <array>

namespace game {

void SoundExtension::BatchCreateGroup(SoundMgr& soundMgr) {
    soundMgr.AddSoundGroup(std::string(GROUP_NAME_SOUND), false, 1.0f);
}

void SoundExtension::PlaySound(SoundMgr& soundMgr, std::string_view resName, bool isLoop) {
    SoundGroup* group = soundMgr.GetSoundGroup(GROUP_NAME_SOUND);
    if (!group || group->IsMute()) return;
    // "Sound/<name>" on the stack: sounds start all through a run, and a run allocates nothing.
    constexpr std::string_view kFolder = "Sound/";
    std::array<char, 128> path;
    engine::AudioClipPtr clip;
    if (kFolder.size() + resName.size() <= path.size()) {
        std::copy(kFolder.begin(), kFolder.end(), path.begin());
        std::copy(resName.begin(), resName.end(), path.begin() + kFolder.size());
        clip = soundMgr.LoadClip(std::string_view(path.data(), kFolder.size() + resName.size()));
    } else {
        clip = soundMgr.LoadClip(AssetPathUtil::GetSoundPath(resName));
    }
    if (!clip) return; // nothing to play; the missing clip is reported where it is looked up
    soundMgr.Play(*group, std::move(clip), isLoop, 0.0f);
}

void SoundExtension::StopSound(SoundMgr& soundMgr, std::string_view resName) {
    if (SoundGroup* group = soundMgr.GetSoundGroup(GROUP_NAME_SOUND)) group->StopSound(resName);
}

void SoundExtension::Mute_SoundGroup(SoundMgr& soundMgr, bool mute) {
    if (SoundGroup* group = soundMgr.GetSoundGroup(GROUP_NAME_SOUND)) group->SetMute(mute);
    // The music follows the sound switch too.
    if (Sound* music = Sound::Existing(soundMgr.scene())) music->mute(mute);
}

void SoundExtension::PlaySound(engine::Scene& scene, std::string_view name) {
    if (auto* sound = scene.service<SoundPort>()) sound->PlaySound(name);
}

void SoundExtension::PreloadSound(engine::Scene& scene, std::string_view name) {
    if (auto* sound = scene.service<SoundPort>()) sound->PreloadSound(name);
}

} // namespace game
