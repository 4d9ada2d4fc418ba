#pragma once
// A showcase of the renderer: lit low-poly shapes of every built-in kind along a road that runs into
// soft fog under a tinted sky, a looping sparkle burst, and a main camera with a ground mist drawn from
// its depth texture (FogWithDepthTexture). `frogrun --demo` shows it; tests take screenshots of it.

#include "engine/core/math.h"

#include <vector>

namespace engine {

class Scene;
class Renderer;
class Camera;
class MeshRenderer;
class ParticleBurst;
class FogWithDepthTexture;

struct DemoScene {
    Camera* camera = nullptr;
    FogWithDepthTexture* mist = nullptr; // on the camera's object
    ParticleBurst* sparkles = nullptr;
    std::vector<MeshRenderer*> shapes; // one of each built-in kind, nearest first
    Color skyTint;
    Color fogColor;
};

// Adds the demo's objects to `scene` and sets the renderer's fog and sky.
DemoScene buildDemoScene(Scene& scene, Renderer& renderer);

} // namespace engine
