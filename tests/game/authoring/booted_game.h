#pragma once
// The game booted headless from its start scene until the first level stands, with what the developer
// tools' tests look at: the builder, the runner, the live record, and the record as a restarted game would
// read it from the data folder.

#include "engine/io/file_system.h"
#include "engine/io/preferences.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/game_data.h"
#include "game/core/reference_pool.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/level/table_data.h"
#include "game/player/player.h"
#include "tests/game/play_engine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace test {

class BootedGame : public ::testing::Test {
protected:
    static constexpr const char* kKey = "FrogRun_SAVE_DATA";

    void SetUp() override {
        ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
        ASSERT_TRUE(play.runUntil([&] { return game::GameMain::Existing(play.scene()) && runner(); }, 3.0));
    }

    engine::Scene& scene() { return play.scene(); }
    game::GameLevelMgr* builder() { return game::GameLevelMgr::Existing(scene()); }
    game::Player* runner() { return builder() ? builder()->Own.get() : nullptr; }
    int builtLevel() {
        const game::LevelTable* row = builder() ? builder()->CurrentLevelTable() : nullptr;
        return row ? row->ID : 0;
    }
    game::GameData& live() { return game::User::Instance(scene()).Data(); }
    void save(int level, int money) {
        live().level = level;
        live().money = money;
        game::User::Instance(scene()).save();
    }
    // What a new process finds in the data folder; none when no record is stored.
    std::optional<game::GameData> stored() {
        engine::PosixFileSystem files;
        engine::Preferences prefs(files, play.data.path());
        if (!prefs.hasKey(kKey)) return std::nullopt;
        return game::GameDataFromJson(prefs.getString(kKey)).data;
    }
    void enterLevel(bool next) {
        game::GameMain::Existing(scene())->SendMessage(
            game::ReferencePool::Acquire<game::EventMsgArgs_EnterGame>().Fill(next));
    }
    // A press on the start area; the run is under way when this returns.
    void startRun() {
        double t = play.now() + 0.1;
        play.script(PlayEngine::tap(t, {270, 200}));
        ASSERT_TRUE(play.runUntil(
            [&] { return runner() && runner()->Data()->State == game::PlayerState::Move; }, t + 1.0));
    }

    PlayEngine play;
};

} // namespace test
