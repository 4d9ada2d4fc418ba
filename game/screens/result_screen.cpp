// Buttons and the level entry shared by the result screens.

#include "game/screens/result_screen.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/core/event_msg.h"
#include "game/core/reference_pool.h"
#include "game/flow/game_main.h"

namespace game {

// A missing object and an object without a Button end in the same error line and a null result, so
// callers must test what they get before they use it.
engine::Button* FindScreenButton(engine::Object& root, const char* path, std::string_view screen) {
    engine::Object* found = root.find(path);
    auto* button = found ? found->getComponent<engine::Button>() : nullptr;
    if (!button) engine::log::errorf(screen, ": the template has no button ", path);
    return button;
}

void SendEnterGame(engine::Scene& scene, bool nextLevel, std::string_view screen) {
    GameMain* main = GameMain::Existing(scene);
    if (!main) return engine::log::errorf(screen, ": no game flow controller to enter the level");
    // The message object is drawn from ReferencePool, and Fill puts nextLevel into it before it
    // goes out on the bus.
    main->SendMessage(ReferencePool::Acquire<EventMsgArgs_EnterGame>().Fill(nextLevel));
}

} // namespace game
