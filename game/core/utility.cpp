/*
 * Asks the scene's reachability service afresh at each call, keeping no answer between calls.
 */
#include "game/core/utility.h"

#include "engine/core/scene.h"
#include "engine/platform/network.h"

namespace game {

bool Utility::CheckIsNetWork(const engine::Scene& scene) {
    const auto* network = scene.service<engine::NetworkReachability>();
    return !network || network->reachable();
}

} // namespace game
