#pragma once
// Makes a UI element pulse: its scale shrinks from its starting size to `mixScale` and grows back, at
// `Speed` scale units a second, uniformly on all three axes, for as long as the element is active.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class UIZoom : public engine::Component {
public:
    float Speed = 0.4f;
    float mixScale = 0.8f; // the smallest scale of the pulse

    void start() override;
    void update() override;

    bool Small() const { return m_small; }
    float CurrScale() const { return m_currScale; }

private:
    bool m_small = true;
    float m_currScale = 1;
    float m_noneScale = 1; // the largest scale: the element's local X scale when it started
    engine::Vec3 m_vect{1, 1, 1};
};

} // namespace game
