// Autoplayed sessions, headless from the start scene on the packaged levels: three runs whose lines agree
// with the saved record and with the data folder's analytics.jsonl, the HUD showing the saved level and
// diamonds at every start, and a recording of the bot's pointer events that replays the same session
// without the bot.

#include "engine/io/json.h"
#include "engine/ui/text.h"
#include "game/ads/analytics.h"
#include "game/bot/auto_player.h"
#include "game/bot/run_report.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/game_data.h"
#include "game/core/reference_pool.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/setting_ui.h"
#include "game/screens/shop_skin_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/play_engine.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

constexpr std::uint32_t kSeed = 1;
constexpr double kSessionLimit = 600; // real seconds: three runs take about a hundred

struct Session {
    std::vector<RunLine> lines;
    std::vector<nlohmann::json> analytics; // the events of analytics.jsonl, without their wall-clock time
    std::string savedRecord;
    std::vector<engine::PointerEvent> input; // every pointer event of the session
    int starts = 0;
    std::vector<std::string> hudFaults; // where the HUD disagreed with the saved record at a start
};

std::vector<nlohmann::json> readAnalytics(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            ADD_FAILURE() << "analytics line is no JSON: " << line;
            continue;
        }
        event.erase("time");
        events.push_back(std::move(event));
    }
    return events;
}

std::string textAt(engine::Object& root, const char* path) {
    engine::Object* found = root.find(path);
    auto* text = found ? found->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "(none)";
}

// At a run's start the HUD shows the saved level and diamonds.
void checkHud(engine::Scene& scene, Session& session) {
    ++session.starts;
    UIRoot* root = UIRoot::Existing(scene);
    MainUI* hud = root ? root->FindUI<MainUI>() : nullptr;
    const GameData& data = User::Instance(scene).Data();
    if (!hud) return session.hudFaults.push_back("no HUD");
    std::string level = textAt(hud->object(), "Game/Top/LevelProgress/LevelTxt");
    std::string diamonds = textAt(hud->object(), "Game/Top/Diamond/Txt");
    if (level != std::to_string(data.level) || diamonds != std::to_string(data.money))
        session.hudFaults.push_back("HUD level " + level + " diamonds " + diamonds + ", saved level " +
                                    std::to_string(data.level) + " diamonds " + std::to_string(data.money));
}

// `runs` results played by the bot, or by the given pointer events when there are some.
Session play(int runs, const std::optional<std::vector<engine::PointerEvent>>& replay = std::nullopt) {
    Session session;
    engine::PosixFileSystem files;
    test::PlayEngine play({.seed = kSeed});
    JsonLinesAnalyticsSink sink(files, play.data.path());
    play.scene().setService<AnalyticsSink>(&sink);
    play.engine->recordInput();
    if (replay)
        play.script(*replay);
    else
        play.engine->setPointerSource(std::make_unique<AutoPlayer>(play.scene(), kSeed));
    if (!play.instantiate("Scenes/Start")) {
        ADD_FAILURE() << "no start scene";
        return session;
    }
    RunReport report(play.scene(), runs, [&](const RunLine& line) { session.lines.push_back(line); });
    bool running = false;
    while (!report.Finished() && play.now() < kSessionLimit) {
        play.engine->frame();
        report.AfterFrame();
        GameLevelMgr* builder = GameLevelMgr::Existing(play.scene());
        Player* runner = builder ? builder->Own.get() : nullptr;
        bool now = runner && runner->Data() && runner->Data()->State == PlayerState::Move;
        if (now && !running) checkHud(play.scene(), session);
        running = now;
    }
    EXPECT_TRUE(report.Finished()) << "the session did not end within " << kSessionLimit << " s";
    EXPECT_EQ(report.ExtraResults(), 0);
    session.input = play.engine->pointer().recorded();
    session.savedRecord = play.engine->preferences().getString(User::Instance(play.scene()).Key());
    play.engine.reset(); // before the sink it reports to
    session.analytics = readAnalytics(play.data.file(JsonLinesAnalyticsSink::kFileName));
    return session;
}

std::vector<nlohmann::json> progression(const Session& session) {
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& e : session.analytics)
        if (e.value("kind", "") == "progression") events.push_back(e);
    return events;
}

TEST(AutoplaySession, ThreeRunsAgreeWithTheSavedRecordTheAnalyticsAndTheHud) {
    Session s = play(3);
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.starts, 3);
    EXPECT_TRUE(s.hudFaults.empty()) << s.hudFaults.front();

    // Each run: a start report with its level as score, then a finish or a fail report naming the level.
    std::vector<nlohmann::json> events = progression(s);
    ASSERT_EQ(events.size(), 6u);
    int level = 1, total = 0;
    bool previousWon = false;
    for (std::size_t k = 0; k < s.lines.size(); ++k) {
        const RunLine& line = s.lines[k];
        SCOPED_TRACE(FormatRunLine(line));
        EXPECT_EQ(line.run, static_cast<int>(k) + 1);
        // A fresh record starts at level 1; a win moves on; a loss replays (or skips with a video).
        if (k == 0) {
            EXPECT_EQ(line.level, 1);
        } else if (previousWon) {
            EXPECT_EQ(line.level, level + 1);
        } else {
            EXPECT_TRUE(line.level == level || line.level == level + 1);
        }
        const nlohmann::json& start = events[2 * k];
        const nlohmann::json& result = events[2 * k + 1];
        EXPECT_EQ(start["status"], "start");
        EXPECT_EQ(start["score"], line.level);
        EXPECT_EQ(result["status"], line.won ? "complete" : "fail");
        ASSERT_EQ(result["labels"].size(), 3u);
        EXPECT_EQ(result["labels"][2], std::to_string(line.level));
        // What a run banks is its diamonds times the multiplier; bonus and shop videos only add.
        if (line.won) {
            EXPECT_GE(line.multiplier, 1);
            EXPECT_LE(line.multiplier, 11);
            EXPECT_EQ(line.diamonds % line.multiplier, 0);
        } else {
            EXPECT_EQ(line.diamonds, 0);
            EXPECT_EQ(line.multiplier, 1);
        }
        EXPECT_GE(line.total, total + line.diamonds);
        level = line.level;
        total = line.total;
        previousWon = line.won;
    }

    // The stored record holds the last run's level and its total.
    GameDataReading saved = GameDataFromJson(s.savedRecord);
    EXPECT_EQ(saved.outcome, GameDataReading::Outcome::Complete);
    EXPECT_EQ(saved.data.level, s.lines.back().level);
    EXPECT_EQ(saved.data.money, s.lines.back().total);
}

TEST(AutoplaySession, ARecordingOfTheBotReplayedWithoutItGivesTheSameSession) {
    Session bot = play(3);
    ASSERT_FALSE(bot.input.empty());
    Session replay = play(3, bot.input);
    ASSERT_EQ(replay.lines.size(), bot.lines.size());
    for (std::size_t k = 0; k < bot.lines.size(); ++k)
        EXPECT_EQ(FormatRunLine(replay.lines[k]), FormatRunLine(bot.lines[k]));
    EXPECT_EQ(replay.analytics, bot.analytics);
    EXPECT_EQ(replay.savedRecord, bot.savedRecord);
    EXPECT_EQ(replay.input.size(), bot.input.size());
}

} // namespace

TEST(AutoplaySession, ABotThatAlwaysVisitsTheShopAndTheSettingsClosesThemAndStartsTheRun) {
    test::PlayEngine play({.seed = kSeed});
    BotTuning always;
    always.shopChance = always.settingsChance = 1;
    auto owned = std::make_unique<AutoPlayer>(play.scene(), kSeed, always);
    const AutoPlayer& bot = *owned;
    play.engine->setPointerSource(std::move(owned));
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    std::vector<Screen> fronts;
    auto running = [&] {
        if (fronts.empty() || fronts.back() != bot.Front()) fronts.push_back(bot.Front());
        GameLevelMgr* builder = GameLevelMgr::Existing(play.scene());
        Player* runner = builder ? builder->Own.get() : nullptr;
        return runner && runner->Data() && runner->Data()->State == PlayerState::Move;
    };
    ASSERT_TRUE(play.runUntil(running, 60)) << "the run never started";
    auto seen = [&](Screen s) { return std::find(fronts.begin(), fronts.end(), s) != fronts.end(); };
    EXPECT_TRUE(seen(Screen::Shop));
    EXPECT_TRUE(seen(Screen::Settings));
    MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->settingUI->object().activeSelf()) << "the settings panel was left open";
    ShopSkinUI* shop = UIRoot::Instance(play.scene()).FindUI<ShopSkinUI>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->object().activeSelf()) << "the shop was left open";
}

// Level 11's course has the lottery marker; switched on, the wheel asks for a press while the bot's finger
// is down steering. The bot lifts it and presses again, so the wheel stops before the run ends.
TEST(AutoplaySession, TheBotStopsTheLotteryWheelAtLevel11sMarkerBeforeTheRunEnds) {
    test::PlayEngine play({.seed = kSeed});
    play.overlayText("Project", R"({"Setting":{"GameName":"FrogRun"},"Features":{"LotteryWheel":true}})");
    play.engine->setPointerSource(std::make_unique<AutoPlayer>(play.scene(), kSeed));
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    auto builder = [&] { return GameLevelMgr::Existing(play.scene()); };
    ASSERT_TRUE(play.runUntil([&] { return builder() && builder()->Own.get(); }, 30)) << "no first level";
    User::Instance(play.scene()).Data().level = 11;
    GameMain::Existing(play.scene())
        ->SendMessage(ReferencePool::Acquire<EventMsgArgs_EnterGame>().Fill(false));

    MainUI* hud = UIRoot::Instance(play.scene()).FindUI<MainUI>();
    ASSERT_NE(hud, nullptr);
    LotteryUI* wheel = hud->lotteryUI.get();
    ASSERT_NE(wheel, nullptr);
    std::vector<RunLine> lines;
    RunReport report(play.scene(), 1, [&](const RunLine& line) { lines.push_back(line); });
    bool opened = false;
    while (!report.Finished() && play.now() < 120) {
        play.engine->frame();
        report.AfterFrame();
        opened = opened || wheel->Swinging();
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 11);
    EXPECT_TRUE(opened) << "the marker never opened the wheel";
    EXPECT_FALSE(wheel->Swinging()) << "the wheel still swings at the result";
}
