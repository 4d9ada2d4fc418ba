#pragma once
// The game's sounds: every effect sound plays on the group "Sound" by its bare name, a clip of the sound
// folder ("diamond" is "Sound/diamond"). Course parts and the runner call PlaySound with their scene and
// reach the group through the scene's SoundPort (the SoundMgr, or a recorder in tests); a scene without
// one plays nothing.

#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

class SoundMgr;

// Plays a clip of the sound folder by its bare name, once.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    virtual void PlaySound(std::string_view name) = 0;
    // Loads the clip of a name ahead of its first play, so that play reads nothing and allocates nothing.
    virtual void PreloadSound(std::string_view /*name*/) {}
};

struct SoundExtension {
    static constexpr std::string_view GROUP_NAME_SOUND = "Sound";

    // The group "Sound", unmuted at full volume; once at start.
    static void BatchCreateGroup(SoundMgr& soundMgr);
    // Nothing starts while the group is muted or when the name has no clip; game sounds never fade.
    static void PlaySound(SoundMgr& soundMgr, std::string_view resName, bool isLoop);
    static void StopSound(SoundMgr& soundMgr, std::string_view resName);
    static void Mute_SoundGroup(SoundMgr& soundMgr, bool mute);

    // Through the scene's SoundPort, once, not looped.
    static void PlaySound(engine::Scene& scene, std::string_view name);
    // Through the scene's SoundPort, when there is one.
    static void PreloadSound(engine::Scene& scene, std::string_view name);
};

} // namespace game
