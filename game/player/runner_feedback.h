#pragma once
// What a hit looks like on the runner: its whole body flushes red and fades back, and the follow camera
// shakes for a moment. On the runner's object, made at its Init (so a hit in the middle of a run finds
// every renderer listed and allocates nothing).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material_property_block.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class RunnerFeedback : public engine::Component {
public:
    static constexpr float FlashSeconds = 0.45f;
    static constexpr float ShakeAmplitude = 0.18f;
    static constexpr float ShakeSeconds = 0.3f;
    static constexpr engine::Color HitColor{1.0f, 0.12f, 0.1f, 1.0f};

    // The runner's feedback, made when it has none; lists the body's renderers again (a new model).
    static RunnerFeedback& Prepare(engine::Object& runner);

    // The red flash and the camera's shake.
    void Hit();
    void update() override;

    // How red the body is now, 0 .. 1 (for tests and tools).
    float Redness() const;

private:
    void tint(float redness);

    struct Tinted {
        engine::Handle<engine::MeshRenderer> renderer;
        engine::Color base; // its material's colour
    };
    std::vector<Tinted> m_body;
    std::vector<engine::MeshRenderer*> m_found; // reused while listing
    engine::MaterialPropertyBlock m_block;
    float m_left = 0;
};

} // namespace game
