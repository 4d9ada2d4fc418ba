// The per-run lines and the end of a session after its results.

#include "game/bot/run_report.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/bot/screen_view.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"

#include <cmath>
#include <sstream>

namespace game {

// Gives one line of key=value pairs without a line end, such as "run=3 level=5 result=won
// multiplier=2 diamonds=40 total=310".
std::string FormatRunLine(const RunLine& line) {
    std::ostringstream out;
    out << "run=" << line.run << " level=" << line.level << " result=" << (line.won ? "won" : "lost")
        << " multiplier=" << line.multiplier << " diamonds=" << line.diamonds << " total=" << line.total;
    return out.str();
}

// The handlers capture this and are kept as members, so the destructor can unregister the same
// ones that AfterFrame registered.
RunReport::RunReport(engine::Scene& scene, int runs, std::function<void(const RunLine&)> onRun)
    : m_scene(scene), m_runs(runs), m_onRun(std::move(onRun)),
      m_startHandler([this](EventMsgArgs* args) { onStart(args); }),
      m_resultHandler([this](EventMsgArgs* args) { onResult(args); }) {}

RunReport::~RunReport() {
    // Nothing is left to unregister when the game's main object is already gone or was never
    // found.
    if (GameMain* main = m_main.get()) {
        main->UnregisterMessage(EventMsgID::GameStart, MessageHandler::Of(m_startHandler));
        main->UnregisterMessage(EventMsgID::Result, MessageHandler::Of(m_resultHandler));
    }
}

void RunReport::AfterFrame() {
    const double now = m_scene.time().realtimeSinceStartup();
    // The main object may not exist yet in the first frames, so each call looks again until it can
    // register.
    if (!m_main) {
        GameMain* main = GameMain::Existing(m_scene);
        if (!main) return;
        m_main = main;
        main->RegisterMessage(EventMsgID::GameStart, MessageHandler::Of(m_startHandler));
        main->RegisterMessage(EventMsgID::Result, MessageHandler::Of(m_resultHandler));
        m_lastResult = now;
    }
    // A run count of zero or less sets no limit, and the session then never finishes by itself.
    if (m_finished || m_runs <= 0 || m_count < m_runs) return;
    // After the last result it waits for the result screen to open, but no longer than ScreenWait
    // seconds.
    if (resultScreenOpen() || now - m_lastResult > ScreenWait) m_finished = true;
}

bool RunReport::resultScreenOpen() const {
    Screen front = ScreenView(m_scene).Front();
    // The unlock popup opens over the victory screen.
    return front == Screen::Victory || front == Screen::Fail || front == Screen::Unlock;
}

void RunReport::onStart(EventMsgArgs*) {
    m_started = true;
}

void RunReport::onResult(EventMsgArgs* args) {
    auto* result = dynamic_cast<EventMsgArgs_Result*>(args);
    if (!result) return;
    // A result with no start before it is logged and counted apart, and still goes on to be
    // reported as a run.
    if (!m_started) {
        ++m_extraResults;
        engine::log::error("RunReport: a result without a run started since the previous one");
    }
    m_started = false;
    m_lastResult = m_scene.time().realtimeSinceStartup();
    RunLine line;
    line.run = ++m_count;
    line.won = result->Win;
    line.diamonds = result->Value;
    // Without a user, level and total keep the defaults of RunLine.
    if (User* user = User::Existing(m_scene)) {
        line.level = user->Data().level;
        line.total = user->Data().money;
    }
    GameLevelMgr* builder = GameLevelMgr::Existing(m_scene);
    // Rounds rather than cuts off, so a multiplier held as 2.9999 is reported as 3, not 2.
    if (Player* runner = builder ? builder->Own.get() : nullptr; runner && runner->Data())
        line.multiplier = static_cast<int>(std::lround(runner->Data()->Multiple));
    if (m_onRun) m_onRun(line);
}

} // namespace game
