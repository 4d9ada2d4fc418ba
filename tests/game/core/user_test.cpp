// The saved record in the stored preferences: its stored text, first launch, round trip across a
// relaunch, a failed write, and what loading makes of stored texts that are damaged, incomplete or out
// of range (the original text stays recoverable).

#include "engine/core/scene.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "game/core/project.h"
#include "game/core/user.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace game;

namespace {

// The saved record is driven through real stored preferences in a temporary folder, over a file
// system that can be told to fail at a chosen step. A relaunch is a cleared scene with new
// preferences on the same folder, and the User loads while it is created, so the services have to
// be set before it. Checks of what reached the disk go through separate preferences, and a table
// of stored texts settles which members survive and when the original is copied aside.
constexpr const char* kKey = "FrogRun_SAVE_DATA";
// The exact text of a default record; a change of member order or of a default breaks the
// comparisons with it.
constexpr const char* kFresh =
    R"({"Nipple":0,"TeamCount":1,"OpenSound":true,"OpenShake":true,"LastBuyTime":null,)"
    R"("LastBuyCount":0,"SkinIndex":0,"SkinUnLockLst":[0],"money":0,"level":1,"Language":"",)"
    R"("HintsShown":0})";

// A User over real stored preferences in a temporary data folder; `reopen` reads them back as a new
// launch would.
class UserTest : public ::testing::Test {
protected:
    UserTest() {
        // The key is made from this name, FrogRun giving FrogRun_SAVE_DATA, so the asset has to
        // exist before reopen creates the User.
        assets.write("Project.json", R"({"Setting":{"GameName":"FrogRun"}})");
        reopen();
    }
    void reopen() {
        // Cleared while the old preferences still exist, since the next line destroys them and
        // components of the old launch may still use them.
        scene.clear();
        prefs = std::make_unique<engine::Preferences>(fs, folder.path());
        scene.setService<engine::Preferences>(prefs.get());
        scene.setService<engine::Resources>(&resources);
        // Each reopen makes another User, so a Data() reference taken earlier must not be used
        // afterwards.
        user = &User::Instance(scene); // loads at creation
    }
    // What a launch finds stored under `key` (empty when absent).
    std::string storedAt(const std::string& key) {
        // Read from the folder, not from prefs, so a value that was set but never saved does not
        // show.
        engine::Preferences fresh(fs, folder.path());
        return fresh.getString(key);
    }
    // The text has already been loaded once, by the User that reopen creates, when this returns.
    void store(const std::string& text) {
        prefs->setString(kKey, text);
        ASSERT_TRUE(prefs->save());
        reopen();
    }

    test::TempFolder folder;
    test::TempFolder assets;
    // Works normally until a test names the step that fails; resources reads through it too.
    test::FailingFileSystem fs;
    engine::Resources resources{fs, assets.path()};
    engine::Scene scene;
    std::unique_ptr<engine::Preferences> prefs;
    User* user = nullptr;
};

} // namespace

TEST_F(UserTest, FirstLaunchGivesTheDefaultsAndWritesNothing) {
    user->load();
    const GameData& d = user->Data();
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.money, 0);
    EXPECT_TRUE(d.OpenSound);
    EXPECT_TRUE(d.OpenShake);
    EXPECT_EQ(d.SkinIndex, 0);
    EXPECT_EQ(d.SkinUnLockLst, std::vector<int>{0});
    // The defaults are not put into the preferences in memory either, so a later flush would not
    // write them unasked.
    EXPECT_FALSE(prefs->hasKey(kKey));
    EXPECT_FALSE(folder.exists(engine::Preferences::kFileName)) << "nothing is written before the first save";
}

TEST_F(UserTest, SaveStoresCompactJsonInFieldOrderUnderTheGameNamesKeyAndFlushes) {
    EXPECT_EQ(user->Key(), kKey);
    ASSERT_TRUE(user->save());
    EXPECT_EQ(storedAt(kKey), kFresh) << "on disk at once";
}

TEST_F(UserTest, LoadAfterSaveGivesBackEveryField) {
    GameData& d = user->Data();
    // Each value assigned here differs from its default, so a member lost on the way would show.
    d.Nipple = 2;
    d.TeamCount = 14;
    d.OpenSound = false;
    d.OpenShake = false;
    d.LastBuyTime = GameDateTime{2026, 12, 23, 0, 0, 0};
    d.LastBuyCount = 3;
    d.SkinUnLockLst = {0, 1};
    d.SkinIndex = 1;
    d.money = 6543;
    d.level = 42;
    d.Language = "zh-Hans";
    // A copy, because d refers into the User that reopen destroys.
    GameData saved = d;
    ASSERT_TRUE(user->save());
    reopen();
    user->load();
    EXPECT_EQ(user->Data(), saved);
    EXPECT_FALSE(prefs->hasKey("FrogRun_SAVE_DATA_CORRUPT_1")) << "a clean record is not kept aside";
}

TEST_F(UserTest, FailedWriteIsReportedAndLeavesTheOldRecord) {
    ASSERT_TRUE(user->save());
    user->Data().level = 9;
    test::LogCapture log;
    // A failed rename leaves the previous file in place, which the last check reads back.
    fs.setFailing(test::FailingFileSystem::Step::Rename);
    EXPECT_FALSE(user->save());
    EXPECT_TRUE(log.hasError("FrogRun_SAVE_DATA"));
    fs.setFailing(test::FailingFileSystem::Step::None);
    EXPECT_EQ(storedAt(kKey), kFresh) << "the record saved before is still there";
}

TEST_F(UserTest, AFolderThatStopsBeingWritableSaysSoOnceAndKeepsTheRecordInMemory) {
    ASSERT_TRUE(user->save());
    test::LogCapture log;
    fs.setFailing(test::FailingFileSystem::Step::Open); // the disk is full from here on
    // Levels 2 to 6 make five failing saves, yet only the first may log; the rest return false
    // silently.
    for (int level = 2; level <= 6; ++level) {
        user->Data().level = level;
        EXPECT_FALSE(user->save());
    }
    EXPECT_EQ(log.errors().size(), 2u) << "one line from the store, one from the record, for five saves";
    EXPECT_TRUE(log.hasError("progress cannot be saved"));
    EXPECT_EQ(user->Data().level, 6) << "play goes on with the record in memory";
    EXPECT_EQ(storedAt(kKey), kFresh);

    fs.setFailing(test::FailingFileSystem::Step::None);
    EXPECT_TRUE(user->save());
    EXPECT_TRUE(log.hasTrace("saved again"));
    reopen();
    EXPECT_EQ(user->Data().level, 6) << "the first save on a healthy disk keeps everything played meanwhile";
    // Without this the check below would match the line left from the first run of failures.
    log.clear();
    fs.setFailing(test::FailingFileSystem::Step::Open);
    EXPECT_FALSE(user->save());
    EXPECT_TRUE(log.hasError("progress cannot be saved")) << "a new run of failures is told again";
}

TEST_F(UserTest, NoPreferencesMeansDefaultsAndAFailedSave) {
    test::LogCapture log;
    engine::Scene bare;
    User& lonely = User::Instance(bare);
    // A bare scene has no settings to take the name from; setting it by hand leaves the
    // preferences as the thing missing.
    lonely.SetGameName("FrogRun");
    // Not the default, so the 0 below shows that load replaced the record even without a store.
    lonely.Data().money = 5;
    lonely.load();
    EXPECT_EQ(lonely.Data().money, 0);
    EXPECT_FALSE(lonely.save());
    EXPECT_TRUE(log.hasError("User.save: no stored preferences"));
}

TEST_F(UserTest, CreationLoadsTheRecordUnderTheSettingsGameName) {
    user->Data().level = 4;
    ASSERT_TRUE(user->save());
    reopen();
    EXPECT_EQ(user->Key(), kKey);
    EXPECT_EQ(user->Data().level, 4);

    test::LogCapture log;
    // Other leads to a key with nothing stored under it, so the level falls back to 1 while the
    // FrogRun record stays where it is.
    assets.write("Project.json", R"({"Setting":{"GameName":"Other"}})");
    Project::Forget(); // read once otherwise
    reopen();
    EXPECT_EQ(user->Data().level, 1) << "another name reads another, empty slot";
    std::filesystem::remove(assets.file("Project.json"));
    Project::Forget();
    reopen();
    EXPECT_TRUE(log.hasError("\"Project\" is missing"));
    EXPECT_FALSE(user->save()) << "without a name there is no key to write";
    // The level 4 record came through both relaunches and the refused save unchanged.
    EXPECT_EQ(storedAt(kKey).find(R"("level":4)") != std::string::npos, true);
}

TEST_F(UserTest, ValueOfAnotherTypeUnderTheKeyGivesTheDefaults) {
    // Setting it in memory is enough, as load reads this same preferences object.
    prefs->setInt(kKey, 12);
    test::LogCapture log;
    user->load();
    EXPECT_EQ(user->Data(), GameData{});
    EXPECT_TRUE(log.hasError("holds no text"));
}

TEST_F(UserTest, StoredTextsLoadMemberByMemberAndUnusableOnesAreKeptAside) {
    // One stored text, the members expected after loading it, and whether the original has to be
    // copied aside.
    struct Case {
        const char* name;
        const char* stored;
        int level, money, skinIndex;
        std::vector<int> skins;
        bool keptAside;
    };
    // Missing members alone take defaults and need no copy. Otherwise each bad member is repaired
    // by itself: 99999999999 does not fit an int, so money becomes 0 while level 6 stays. From the
    // skins [1,7,1,"x"] the unknown 7, the repeated 1 and the text are dropped and 0 is added,
    // giving {0,1}, so SkinIndex 1 remains valid. Without a list only skin 0 is unlocked, and
    // SkinIndex 1 falls back to 0.
    const Case cases[] = {
        {"valid",
         R"({"Nipple":0,"TeamCount":3,"OpenSound":false,"OpenShake":true,"LastBuyTime":"2026-01-02T00:00:00",)"
         R"("LastBuyCount":1,"SkinIndex":1,"SkinUnLockLst":[0,1],"money":900,"level":7})",
         7,
         900,
         1,
         {0, 1},
         false},
        {"older record without some members (Language among them)",
         R"({"money":15,"level":3})",
         3,
         15,
         0,
         {0},
         false},
        {"unknown members ignored", R"({"money":15,"level":3,"Extra":[1,2]})", 3, 15, 0, {0}, false},
        {"truncated", R"({"Nipple":0,"TeamCount":1,"OpenSound":true,"Open)", 1, 0, 0, {0}, true},
        {"not JSON", "level=9;money=100", 1, 0, 0, {0}, true},
        {"JSON but not an object", "[1,2,3]", 1, 0, 0, {0}, true},
        {"empty", "", 1, 0, 0, {0}, true},
        {"member of the wrong type", R"({"money":"lots","level":5})", 5, 0, 0, {0}, true},
        {"no SkinUnLockLst, skin 1 selected", R"({"SkinIndex":1,"money":40,"level":2})", 2, 40, 0, {0}, true},
        {"SkinIndex 5", R"({"SkinIndex":5,"SkinUnLockLst":[0,1],"level":4})", 4, 0, 0, {0, 1}, true},
        {"level 0", R"({"level":0,"money":8})", 1, 8, 0, {0}, true},
        {"skins repeated, unknown, without 0",
         R"({"SkinIndex":1,"SkinUnLockLst":[1,7,1,"x"],"level":2})",
         2,
         0,
         1,
         {0, 1},
         true},
        {"LastBuyTime in an unusable form",
         R"({"LastBuyTime":"yesterday","money":77,"level":6})",
         6,
         77,
         0,
         {0},
         true},
        {"huge number", R"({"money":99999999999,"level":6})", 6, 0, 0, {0}, true},
        {"Language not a text", R"({"Language":7,"money":3,"level":2})", 2, 3, 0, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the copy of the case before; with slot 1 taken, this one's copy would go to slot
        // 2.
        prefs->deleteAll();
        store(c.stored);
        // Starts after store has loaded the text once, so the errors checked below come from the
        // second load.
        test::LogCapture log;
        user->load();
        EXPECT_EQ(user->Data().level, c.level);
        EXPECT_EQ(user->Data().money, c.money);
        EXPECT_EQ(user->Data().SkinIndex, c.skinIndex);
        EXPECT_EQ(user->Data().SkinUnLockLst, c.skins);
        EXPECT_EQ(storedAt(kKey), c.stored) << "loading never rewrites the record";
        if (c.keptAside) {
            EXPECT_EQ(storedAt("FrogRun_SAVE_DATA_CORRUPT_1"), c.stored)
                << "the copy is on disk before anything can overwrite the record";
            EXPECT_FALSE(log.errors().empty());
        } else {
            EXPECT_FALSE(prefs->hasKey("FrogRun_SAVE_DATA_CORRUPT_1"));
            EXPECT_TRUE(log.errors().empty());
        }
        // The repaired record saves cleanly and the copy survives the save.
        ASSERT_TRUE(user->save());
        if (c.keptAside) {
            EXPECT_EQ(storedAt("FrogRun_SAVE_DATA_CORRUPT_1"), c.stored);
        }
    }
}

TEST_F(UserTest, KeepingAsideNeverOverwritesAnEarlierCopyNorRepeatsOne) {
    // Not saved here; the save inside store writes it together with the new text.
    prefs->setString(std::string(kKey) + "_CORRUPT_1", "garbage one");
    test::LogCapture log;
    // The same text is loaded three times, here, by load and by reopen. Slot 1 holds another text,
    // so the first load copies to slot 2, and the later ones find their text already there.
    store("garbage two"); // loaded at creation
    user->load();
    reopen();
    EXPECT_EQ(storedAt(std::string(kKey) + "_CORRUPT_1"), "garbage one");
    EXPECT_EQ(storedAt(std::string(kKey) + "_CORRUPT_2"), "garbage two");
    EXPECT_TRUE(log.hasError("FrogRun_SAVE_DATA_CORRUPT_2"));
    EXPECT_FALSE(prefs->hasKey(std::string(kKey) + "_CORRUPT_3")) << "the same text is kept once";
}

TEST(GameDateTimeTest, TextFormRoundTripsAndRejectsWhatItDoesNotWrite) {
    // 29 February exists in 2024 but not in 2023, the first text refused below.
    GameDateTime t{2024, 2, 29, 0, 0, 0};
    EXPECT_EQ(t.ToText(), "2024-02-29T00:00:00");
    EXPECT_EQ(GameDateTime::FromText(t.ToText()), t);
    // "2024-1-01T00:00:000" has the same 19 characters as a valid text, so checking the length
    // alone would let it through.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01 00:00:00",
                            "2024-01-01T00:00:00Z", "0000-01-01T00:00:00", "2024-1-01T00:00:000", ""})
        EXPECT_FALSE(GameDateTime::FromText(bad)) << bad;
}
