#pragma once
// The sound manager: the sound groups by name, each with a root object under the manager's own, advanced
// once a frame. It stands in the start scene and answers the game flow's SoundGroups port and the course
// parts' SoundPort, both through SoundExtension on the group "Sound".

#include "engine/audio/audio_clip.h"
#include "game/audio/sound_clip_loader.h"
#include "game/audio/sound_extension.h"
#include "game/audio/sound_group.h"
#include "game/core/mono_singleton.h"
#include "game/flow/flow_ports.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class SoundMgr : public MonoSingleton<SoundMgr>, public SoundGroups, public SoundPort {
public:
    // Sounds of the group "Sound" that can start together without making a source (see PreloadSound).
    static constexpr std::size_t SourcesReady = 4;

    // The singleton creation step, then registration as the scene's SoundGroups and SoundPort.
    void awake() override;
    void onDestroy() override;
    void update() override;

    // A group named `groupName` with its root "<groupName>_Group" under the manager; a name taken already
    // keeps its group (groups are never removed or replaced), with an error line.
    void AddSoundGroup(const std::string& groupName, bool isMute, float volume);
    // None, with the error line "soundGroup is null..." and the name, when no group has that name.
    SoundGroup* GetSoundGroup(std::string_view groupName);
    void Play(SoundGroup& soundGroup, engine::AudioClipPtr audioClip, bool isLoop, float fadeVolumeDuration);
    // 0 for a group that does not exist.
    float GetVolume(std::string_view groupName);
    // Clamped to 0..1.
    void SetVolume(std::string_view groupName, float volume);

    // A clip of the packaged resources ("Sound/diamond"); none when there is none.
    engine::AudioClipPtr LoadClip(std::string_view path);

    // SoundGroups
    void BatchCreateGroup() override;
    void Mute_SoundGroup(bool mute) override;
    // The music plays on the Sound player, muted while the group "Sound" is.
    void SetBGM(std::string_view bgmResourcesPath) override;
    // SoundPort
    void PlaySound(std::string_view name) override;
    void PreloadSound(std::string_view name) override;

private:
    std::map<std::string, std::unique_ptr<SoundGroup>, std::less<>> m_soundGroup;
    SoundClipLoader m_clips{"SoundMgr"};
};

} // namespace game
