#pragma once
// The runner's messages to the game flow controller: a pooled payload filled and sent on its bus.
// Without a controller in the scene the payload goes back to the pool and an error line says so.

namespace engine {
class Scene;
}

namespace game {

void SendMoney(engine::Scene& scene, int value);
void SendResult(engine::Scene& scene, bool win, int value, int nipple);

} // namespace game
