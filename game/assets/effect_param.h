#pragma once
// The self-returning effect: on the root of every effect template ("Effect/..."); it counts game time
// while it is out and gives itself back to the object pool after its Duration.

#include "engine/core/component.h"

#include <string>
#include <string_view>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class EffectParam : public engine::Component {
public:
    bool AutoDestroy = true;
    // Seconds of game time until the effect returns itself.
    float Duration = 1;

    void update() override;
    // Takes the effect back now: deactivated and parked in the pool.
    void Remove();
    float OutTime() const { return m_tempTime; }

    // The effect "Effect/<name>" from the pool, active; none with an error line.
    static engine::Object* Take(engine::Scene& scene, std::string_view name);
    // "Effect/<name>", built once per name: an effect is taken at every pickup.
    static const std::string& PathOf(std::string_view name);

private:
    float m_tempTime = 0;
};

} // namespace game
