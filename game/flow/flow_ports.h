#pragma once
// What the game flow controller drives in subsystems built above it: the main HUD with its result
// screens, the level builder with its runner, and the sound group. Each implementation is a component
// that registers itself as the scene's service of its port, so the controller finds it without
// depending on it.

#include "engine/core/math.h"

#include <functional>
#include <string_view>

namespace game {

// The main HUD ("UI/MainUI"), the victory and fail screens and the lottery wheel it holds, and the photo
// frame it opens.
class MainScreen {
public:
    virtual ~MainScreen() = default;
    virtual void Init(int maxLevel) = 0;
    virtual void SetDiamond(int value) = 0;
    virtual void ShowSucceed(int value, int nipple) = 0;
    virtual void ShowFail() = 0;
    // Opens the lottery wheel; `granted` hears the value of the sector the player stops it on.
    virtual void ShowLottery(engine::Vec3 screenPos, std::function<void(int)> granted) = 0;
    // Takes a photo of the scene, shows it and hides it again.
    virtual void TakePhoto() = 0;
};

// The level builder and the runner it places.
class LevelBuilder {
public:
    virtual ~LevelBuilder() = default;
    virtual void LoadLevel(int levelID) = 0;
    // The runner starts running.
    virtual void StartRun() = 0;
    // A prize of diamonds: the run's own while its result is still open (multiplied at the finish),
    // else straight into the saved balance.
    virtual void AddPrizeDiamonds(int value) = 0;
};

class SoundGroups {
public:
    virtual ~SoundGroups() = default;
    virtual void BatchCreateGroup() = 0;
    virtual void Mute_SoundGroup(bool mute) = 0;
    // The music (a looping clip by full resource path), muted with the group.
    virtual void SetBGM(std::string_view /*bgmResourcesPath*/) {}
};

} // namespace game
