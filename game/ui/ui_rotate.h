#pragma once
// Spins a UI element steadily about its own Z axis: 100 degrees a second, counter-clockwise on the screen.

#include "engine/core/component.h"

namespace game {

class UIRotate : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 100;

    void update() override;
};

} // namespace game
