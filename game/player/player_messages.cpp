// Pooled payloads sent to the game flow controller.

#include "game/player/player_messages.h"

#include "engine/core/log.h"
#include "game/core/event_msg.h"
#include "game/flow/game_main.h"

namespace game {

namespace {
// Passes a filled payload to the GameMain; `what` serves only the error line.
void send(engine::Scene& scene, EventMsgArgs& args, const char* what) {
    if (GameMain* main = GameMain::Existing(scene)) {
        main->SendMessage(args);
        return;
    }
    engine::log::errorf("Player: no GameMain to receive ", what);
    // No receiver took the payload, so it goes back to the pool here; callers must not use it
    // after sending.
    ReferencePool::Release(args);
}
} // namespace

void SendMoney(engine::Scene& scene, int value) {
    send(scene, ReferencePool::Acquire<EventMsgArgs_Money>().Fill(value), "Money");
}

void SendResult(engine::Scene& scene, bool win, int value, int nipple) {
    send(scene, ReferencePool::Acquire<EventMsgArgs_Result>().Fill(win, value, nipple), "Result");
}

// Sends a bare id, so no pooled payload is acquired and there is nothing to release when no
// GameMain exists.
void SendSignal(engine::Scene& scene, EventMsgID id) {
    if (GameMain* main = GameMain::Existing(scene))
        main->SendMessage(id);
    else
        engine::log::errorf("no GameMain to receive the message ", static_cast<int>(id));
}

} // namespace game
