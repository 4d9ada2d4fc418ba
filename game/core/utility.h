#pragma once
// Small shared operations of the game.

namespace engine {
class Scene;
}

namespace game {

struct Utility {
    // True when the device reports any network reachability. A scene without the engine's
    // reachability service (a bare test scene) counts as online.
    static bool CheckIsNetWork(const engine::Scene& scene);
};

} // namespace game
