#pragma once
// The hazards: a fixed one that changes the runner's transformation level on contact (the snake "obs_2"
// swallows the runner, "obs_1" disappears, others stay), and the moving snake that slithers towards the
// runner once it crosses its floor trigger and kills it on contact.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motion/catmull_rom_path.h"
#include "engine/motion/tweens.h"
#include "game/parts/part_base.h"

namespace engine {
class Object;
}

namespace game {

class PartFixedObstacle : public PartBase {
public:
    // A cactus the runner hits is knocked aside and left lying there: this far sideways, this far over.
    static constexpr float KnockDistance = 1.3f;
    static constexpr float KnockTilt = 80.0f;
    static constexpr float KnockSeconds = 0.35f;

    // Added to the runner's Property on contact (negative hurts).
    int ChangeProperty = 0;

    void Init() override;
    void SetData(const PartConfigBase& config) override;
    void TriggerEnter(engine::Collider& other) override;
    // The bump sounds of both skins: the shop can change the skin after the level is built.
    void AddNeeds(PartNeeds& needs) const override;

    void onDestroy() override;

private:
    void knockAside(game::Player* player);
    engine::Sequence m_swallow;
    engine::Sequence m_knock; // knocked aside by the runner
};

class PartMove : public PartBase {
public:
    static constexpr float PathDuration = 15.0f;
    static constexpr int PathResolution = 10;

    void Init() override;
    void SetData(const PartConfigBase& config) override;
    void TriggerFloor() override;
    void TriggerEnter(engine::Collider& other) override;
    void Destroy() override;

    // The snake starts along its path.
    void OnActive();
    // Where the floor trigger stands now, relative to the part's group (its parent), as the level
    // tools store it.
    engine::Vec3 TriggerPos() const;

    engine::Object* Target() const { return m_target.get(); }
    engine::Object* Trigger() const { return m_trigger.get(); }
    bool Moving() const { return m_path.isActive(); }

    void onDestroy() override;

private:
    void stop();
    // The path from where the snake lies now.
    engine::CatmullRomPath route() const;

    engine::Vec3 m_triggerPos{0, 0, 0};
    engine::Handle<engine::Object> m_target;
    engine::Handle<engine::Object> m_trigger;
    engine::CatmullRomPath m_route; // built at Init, handed to the path tween when the snake starts
    engine::Tween m_path;
    engine::Sequence m_swallow;
};

} // namespace game
