#pragma once
// The course's messages to the game flow controller (the runner's and the parts'): a pooled payload
// filled and sent on its bus, or a bare message id. Without a controller in the scene the payload goes
// back to the pool and an error line says so.

#include "game/core/event_msg.h"

namespace engine {
class Scene;
}

namespace game {

void SendMoney(engine::Scene& scene, int value);
void SendResult(engine::Scene& scene, bool win, int value, int nipple);
// A message that carries no payload (Lottery, TakePhoto).
void SendSignal(engine::Scene& scene, EventMsgID id);

} // namespace game
