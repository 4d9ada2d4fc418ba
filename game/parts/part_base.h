#pragma once
// The contract of every course part: the component on the root of a part's template. The level builder
// creates the part, sets its layer and its record (SetData); the part initialises itself at its first
// frame (Init); its trigger relays (ColliderCheck) tell it of contacts; the next level destroys it.

#include "engine/core/component.h"
#include "game/level/level_group_config.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Tweens;
} // namespace engine

namespace game {

class Player;

// What parts call for in the middle of a run, gathered by the level builder once a level is placed so
// that it is loaded before the run starts: sound names, and effect names, one entry per copy that may be
// out at a time.
struct PartNeeds {
    std::vector<std::string_view> Sounds;
    std::vector<std::string_view> Effects;
};

struct TagName {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Player = "Player";
    static constexpr const char* Monster = "Monster";
};

// The layers the course uses, by name and by the number they have in the physics world.
struct LayerName {
    static constexpr const char* Default = "Default";
    static constexpr const char* Obstacle = "Obstacle";
    static constexpr const char* Plane = "Plane";
    static constexpr int DefaultIndex = 0;
    static constexpr int ObstacleIndex = 8;
    static constexpr int PlaneIndex = 9;

    // "Obstacle" for Obstacle, "Plane" for Plane, "Default" for every other value.
    static const char* Of(LayerEnum layer);
    // The layer number of a name; the physics world (when there is one) learns the game's names.
    static int IndexOf(engine::Scene& scene, const char* name);
};

class PartBase : public engine::Component {
public:
    // The name of the part's own template (read by the clothes and the fixed hazards).
    std::string ResName;
    // Every part starts on Obstacle; the builder overwrites it from the record before SetData.
    LayerEnum layerEnum = LayerEnum::Obstacle;

    // The engine's start call runs Init.
    void start() override;

    virtual void Init();
    virtual void TriggerFloor() {}
    virtual void TriggerEnter(engine::Collider& /*other*/) {}
    virtual void TriggerExit(engine::Collider& /*other*/) {}
    virtual void SetData(const PartConfigBase& /*config*/) {}
    // Adds the sounds and effects the part plays during a run; none by default.
    virtual void AddNeeds(PartNeeds& /*needs*/) const {}
    // Destroys the part's object (at the end of the frame).
    virtual void Destroy();

    // Puts the part's object and all its active descendants on the layer of `layer`.
    void SetLayer(LayerEnum layer);
    // Deactivates the part's object; it stays in the level until the level is rebuilt.
    void Hide();
    // The current runner (the level builder's Own); none before a runner exists.
    game::Player* Player() const;

protected:
    // The scene's tween service; none (with an error line naming `what`) in a scene without one.
    engine::Tweens* tweens(const char* what) const;
};

} // namespace game
