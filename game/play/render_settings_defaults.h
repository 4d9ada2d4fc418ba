#pragma once
// The scene's look before a level colours it: fog, ambient light and the sky's two colours. Placed in
// the start scene so a frame drawn before the first level (or a level row without colours) still looks
// like the game; each level then recolours fog and sky.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class RenderSettingsDefaults : public engine::Component {
public:
    bool fogEnabled = true;
    engine::Color fogColor{0.80f, 0.89f, 0.98f, 1};
    float fogStart = 50;
    float fogEnd = 100;
    engine::Color ambient{0.50f, 0.52f, 0.60f, 1};
    engine::Color skyTint{0.30f, 0.58f, 0.96f, 1};
    engine::Color horizonColor{0.80f, 0.89f, 0.98f, 1};

    // Writes the settings into the scene's renderer (an error line without one).
    void awake() override;
};

} // namespace game
