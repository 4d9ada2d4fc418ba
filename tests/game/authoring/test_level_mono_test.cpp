// The level test tool on the booted game: the jump saves and builds the level, bad values and bad moments
// change nothing, acting later never writes back a stale count, and the wipe lasts.

#include "game/audio/sound_group.h"
#include "game/audio/sound_mgr.h"
#include "game/authoring/test_level_mono.h"
#include "tests/game/authoring/booted_game.h"
#include "tests/support/log_capture.h"

using game::TestLevelMono;

namespace {

// Drives the level test tool in a running game and compares the live record, the stored save and
// the level that is built. A test brings the game to some state with the fixture's helpers, edits
// the tool's fields, then asks for a jump or a wipe. A refused request must leave all of that as
// it was and log an error. One test starts the engine without the fixture, because the fixture's
// game is already past the moment it needs.
class TestLevelMonoTest : public test::BootedGame {
protected:
    // Created on the first call, so a test decides when the tool first reads the record. Later
    // calls return the same component with its edits still in place.
    TestLevelMono& tool() {
        if (!m_tool) m_tool = &scene().createObject("Tool").addComponent<TestLevelMono>();
        return *m_tool;
    }

private:
    TestLevelMono* m_tool = nullptr;
};

TEST_F(TestLevelMonoTest, JumpingToSevenSavesItAndBuildsCourseSeven) {
    tool().levelID = 7;
    tool().money = 250;
    ASSERT_TRUE(tool().LoadLevel());
    EXPECT_EQ(builtLevel(), 7);
    EXPECT_EQ(builder()->LevelRoot()->name(), "Level_7");
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->level, 7);
    EXPECT_EQ(stored()->money, 250);
    EXPECT_EQ(tool().levelID, 7) << "the fields show the record after the jump";
}

TEST_F(TestLevelMonoTest, BadValuesChangeNothing) {
    save(4, 90);
    // Kept to compare by address: a rebuild would put another object in its place.
    engine::Object* root = builder()->LevelRoot();
    struct Case {
        int level, money;
        // The last case pairs a good level with bad diamonds, so it also shows that the level is
        // not taken over alone.
        const char* error;
    } cases[] = {{0, 90, "0 is no level"}, {-3, 90, "-3 is no level"}, {5, -1, "-1 diamonds cannot be set"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.money));
        // A new capture for each case, so an error logged by an earlier one cannot satisfy this
        // one.
        test::LogCapture log;
        tool().levelID = c.level;
        tool().money = c.money;
        EXPECT_FALSE(tool().LoadLevel());
        EXPECT_TRUE(log.hasError(c.error));
        // Gives a rebuild that was put off to the next frame the chance to show itself.
        play.frames(1);
        EXPECT_EQ(builder()->LevelRoot(), root) << "not rebuilt";
        EXPECT_EQ(live().level, 4);
        EXPECT_EQ(stored()->level, 4);
        EXPECT_EQ(stored()->money, 90);
    }
}

TEST_F(TestLevelMonoTest, FieldsNotEditedActWithTheSavedValuesOfTheMomentTheyAct) {
    tool();       // reads level 1, 0 diamonds
    save(1, 500); // a payout after the tool was enabled
    tool().levelID = 3;
    ASSERT_TRUE(tool().LoadLevel());
    EXPECT_EQ(stored()->money, 500) << "the diamonds read earlier are not written back";

    // The other way round: only the diamonds are edited now. The level must come from the record,
    // 6, and not from the 3 of the jump before.
    save(6, 700);
    tool().money = 42;
    ASSERT_TRUE(tool().LoadLevel());
    EXPECT_EQ(stored()->level, 6) << "the level follows the record, the edited diamonds count";
    EXPECT_EQ(stored()->money, 42);
    EXPECT_EQ(builtLevel(), 6);
}

TEST_F(TestLevelMonoTest, ARunInItsEndingIsNeitherJumpedNorWiped) {
    save(2, 100);
    startRun();
    runner()->SetProperty(-game::PlayerDefine::MaxProperty); // the frog dies: the lost ending begins
    {
        test::LogCapture log;
        // The edit outlives the refusal: nothing sets the level again before the last jump of this
        // test, which stores 9.
        tool().levelID = 9;
        EXPECT_FALSE(tool().LoadLevel());
        EXPECT_FALSE(tool().RemoveGameData());
        EXPECT_TRUE(log.hasError("the run is ending"));
        EXPECT_EQ(stored()->level, 2);
        EXPECT_EQ(stored()->money, 100);
    }
    play.runUntil(play.now() + 1.5); // the fail screen opens; its retry enters the level again
    enterLevel(false);
    ASSERT_TRUE(tool().LoadLevel()) << "once the next level is entered the tool acts again";
    EXPECT_EQ(stored()->level, 9);
}

TEST(TestLevelMonoBeforeTheGame, RefusesUntilTheFirstLevelIsEntered) {
    test::PlayEngine play;
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    auto& tool = play.scene().createObject("Tool").addComponent<TestLevelMono>();
    play.frames(2); // the boot waits a second before the game starts
    test::LogCapture log;
    tool.levelID = 3;
    EXPECT_FALSE(tool.LoadLevel());
    EXPECT_FALSE(tool.RemoveGameData());
    EXPECT_TRUE(log.hasError("has not entered its first level"));
}

TEST_F(TestLevelMonoTest, TheWipeLastsAcrossTheNextLevelEntryAndARestart) {
    // These values and the ones saved next all differ from those of a new record, so anything the
    // wipe misses can be seen.
    live().OpenSound = false;
    live().SkinUnLockLst = {0, 1};
    save(9, 900);
    auto* prefs = scene().service<engine::Preferences>();
    prefs->setString("FrogRun_SAVE_DATA_CORRUPT_1", "{kept aside}");
    prefs->save();
    // Muted directly, so that the check after the wipe has a muted group to find switched on
    // again.
    game::SoundMgr::Existing(scene())->Mute_SoundGroup(true);

    ASSERT_TRUE(tool().RemoveGameData());
    EXPECT_EQ(live(), game::GameData{}) << "the live record is a new one";
    EXPECT_FALSE(prefs->hasKey("FrogRun_SAVE_DATA_CORRUPT_1")) << "every stored preference goes";
    EXPECT_EQ(builtLevel(), 1);
    EXPECT_FALSE(game::SoundMgr::Existing(scene())->GetSoundGroup("Sound")->IsMute()) << "sound is on again";

    enterLevel(true); // the next level entry saves the live record
    ASSERT_TRUE(stored());
    // A fresh record starts at level 1 and the win makes it 2. Had the wipe cleared only the
    // stored data, this entry would have saved the old live record again, as 9 + 1 = 10.
    EXPECT_EQ(stored()->level, 2) << "not the old level 10";
    EXPECT_EQ(stored()->money, 0);
    EXPECT_EQ(stored()->SkinUnLockLst, std::vector<int>{0});
    EXPECT_TRUE(stored()->OpenSound);
}

} // namespace
