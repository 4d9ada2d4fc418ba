// The sound manager: groups by name, the frame pass over them, and the start of a sound.

#include "game/audio/sound_mgr.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/assets/asset_path_util.h"
#include "game/audio/sound.h"

#include <algorithm>

namespace game {

// Keeps the scene's sound groups in a map by name and serves as the entry point through which
// other code starts, mutes and mixes their sounds. On waking it offers itself as two scene
// services, but only if it is the registered singleton. Calls by sound name go to SoundExtension,
// which is handed the manager; Play fills a pooled record and gives it to a group, and update
// passes the frame's time to each group.
void SoundMgr::awake() {
    MonoSingleton::awake();
    if (!IsRegistered()) return;
    scene().setService<SoundGroups>(this);
    scene().setService<SoundPort>(this);
}

void SoundMgr::onDestroy() {
    // Each service slot is cleared only while it still points here, so a manager that never
    // registered leaves another's entry alone.
    if (scene().service<SoundGroups>() == this) scene().setService<SoundGroups>(nullptr);
    if (scene().service<SoundPort>() == this) scene().setService<SoundPort>(nullptr);
    MonoSingleton::onDestroy();
}

void SoundMgr::update() {
    float deltaTime = scene().time().deltaTime();
    for (auto& [name, group] : m_soundGroup)
        group->OnUpdate(deltaTime);
}

void SoundMgr::AddSoundGroup(const std::string& groupName, bool isMute, float volume) {
    // Checked before the root is created, so a repeated name leaves no stray object behind.
    if (m_soundGroup.count(groupName)) {
        engine::log::errorf("SoundMgr: the sound group ", groupName, " exists already; it is kept");
        return;
    }
    engine::Object& root = scene().createObject(groupName + "_Group", &object());
    m_soundGroup.emplace(
        groupName, std::make_unique<SoundGroup>(groupName, root, isMute, std::clamp(volume, 0.0f, 1.0f)));
}

SoundGroup* SoundMgr::GetSoundGroup(std::string_view groupName) {
    auto found = m_soundGroup.find(groupName);
    if (found == m_soundGroup.end()) {
        engine::log::errorf("soundGroup is null...", groupName);
        return nullptr;
    }
    return found->second.get();
}

void SoundMgr::Play(SoundGroup& soundGroup, engine::AudioClipPtr audioClip, bool isLoop,
                    float fadeVolumeDuration) {
    // The record comes from the pool and must be filled before PlaySound reads it; afterwards the
    // group keeps it until its frame pass finds the sound ended.
    SoundInfo& info = ReferencePool::Acquire<SoundInfo>();
    info.AudioClip = std::move(audioClip);
    info.IsLoop = isLoop;
    info.FadeVolumeDuration = fadeVolumeDuration;
    soundGroup.PlaySound(info);
}

float SoundMgr::GetVolume(std::string_view groupName) {
    // A result of 0 can mean a silent group or a missing one; only the missing one logs an error.
    SoundGroup* group = GetSoundGroup(groupName);
    return group ? group->Volume() : 0.0f;
}

void SoundMgr::SetVolume(std::string_view groupName, float volume) {
    if (SoundGroup* group = GetSoundGroup(groupName)) group->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

engine::AudioClipPtr SoundMgr::LoadClip(std::string_view path) {
    return m_clips.Load(scene(), path);
}

void SoundMgr::BatchCreateGroup() {
    SoundExtension::BatchCreateGroup(*this);
}

void SoundMgr::Mute_SoundGroup(bool mute) {
    SoundExtension::Mute_SoundGroup(*this, mute);
}

void SoundMgr::SetBGM(std::string_view bgmResourcesPath) {
    SoundGroup* group = GetSoundGroup(SoundExtension::GROUP_NAME_SOUND);
    Sound& music = Sound::Instance(scene());
    // Muting comes before the new music is set, so a muted group's music does not begin audibly.
    // With no group the music is unmuted.
    music.mute(group && group->IsMute());
    music.SetBGM(bgmResourcesPath);
}

void SoundMgr::PlaySound(std::string_view name) {
    SoundExtension::PlaySound(*this, name, false);
}

void SoundMgr::PreloadSound(std::string_view name) {
    LoadClip(AssetPathUtil::GetSoundPath(name));
    auto group = m_soundGroup.find(SoundExtension::GROUP_NAME_SOUND); // none yet is no error here
    if (group != m_soundGroup.end()) group->second->ReserveSources(SourcesReady);
}

} // namespace game
