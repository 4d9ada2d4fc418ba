#pragma once
// The Money and Result messages the runner sends, collected as the flow controller would receive them.

#include "engine/core/scene.h"
#include "game/core/event_msg.h"
#include "game/flow/game_main.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

struct Inbox {
    explicit Inbox(engine::Scene& scene) {
        game::GameMain& main = game::GameMain::Instance(scene);
        main.RegisterMessage(game::EventMsgID::Money, game::MessageHandler::Of(onMoney));
        main.RegisterMessage(game::EventMsgID::Result, game::MessageHandler::Of(onResult));
    }
    std::vector<int> money;
    std::vector<std::string> results; // "won 52 0": outcome, value, nipple
    std::function<void(game::EventMsgArgs*)> onMoney = [this](game::EventMsgArgs* a) {
        money.push_back(static_cast<game::EventMsgArgs_Money*>(a)->Value);
    };
    std::function<void(game::EventMsgArgs*)> onResult = [this](game::EventMsgArgs* a) {
        auto* r = static_cast<game::EventMsgArgs_Result*>(a);
        results.push_back(std::string(r->Win ? "won " : "lost ") + std::to_string(r->Value) + " " +
                          std::to_string(r->Nipple));
    };
};

} // namespace test
