// The counts of the record that only grow stop at the largest int with an error line instead of
// wrapping, so no save holds a value the next launch would reset.

#include "game/core/game_data.h"
#include "game/core/json_fields.h"
#include "tests/support/log_capture.h"

#include <climits>
#include <gtest/gtest.h>

using namespace game;

TEST(GameDataCounts, DiamondsStopAtTheLargestBalance) {
    struct Case {
        int money;
        long long amount;
        int total;
        bool errorLine;
    };
    const Case cases[] = {
        {0, 5, 5, false},
        {100, -30, 70, false}, // a purchase
        {INT_MAX - 10, 10, INT_MAX, false},
        {INT_MAX - 10, 11, INT_MAX, true},
        {2147483600, 60, INT_MAX, true}, // 2147483600 diamonds and one win used to give -2147483588
        {INT_MAX, LLONG_MAX, INT_MAX, true},
        {INT_MAX, -1, INT_MAX - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " + " + std::to_string(c.amount));
        GameData data;
        data.money = c.money;
        test::LogCapture log;
        AddDiamonds(data, c.amount, "the finish payout");
        EXPECT_EQ(data.money, c.total);
        EXPECT_EQ(log.hasError("the finish payout: " + std::to_string(c.money) + " diamonds and"),
                  c.errorLine);
        EXPECT_EQ(GameDataFromJson(GameDataToJson(data)).data.money, c.total) << "it reads back as saved";
    }
}

TEST(GameDataCounts, TheLastLevelStaysAndReadsBackAsItself) {
    for (int level : {1, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(level);
        GameData data;
        data.level = level;
        test::LogCapture log;
        EXPECT_EQ(AdvanceLevel(data), level != INT_MAX);
        EXPECT_EQ(data.level, level == INT_MAX ? INT_MAX : level + 1);
        EXPECT_EQ(log.hasError("is the last there is"), level == INT_MAX);
        GameDataReading reread = GameDataFromJson(GameDataToJson(data));
        EXPECT_EQ(reread.data.level, data.level) << "the next launch resumes there, not at level 1";
        EXPECT_EQ(reread.outcome, GameDataReading::Outcome::Complete);
    }
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SaturatingAdd(-5, 3), -2);
}

// However many entries of the skin list are unusable, the reading writes one line for each kind.
TEST(GameDataSkins, AMillionBadEntriesGiveOneLineEachKind) {
    std::string skins;
    for (int i = 0; i < 500000; ++i)
        skins += "7,\"x\",";
    std::string text = R"({"SkinUnLockLst":[)" + skins + R"(1],"level":9})";
    test::LogCapture log;
    GameDataReading reading = GameDataFromJson(text);
    EXPECT_EQ(reading.data.level, 9);
    EXPECT_EQ(reading.data.SkinUnLockLst, (std::vector<int>{0, 1}));
    EXPECT_EQ(reading.outcome, GameDataReading::Outcome::Repaired);
    EXPECT_LE(log.errors().size(), 3u);
    EXPECT_TRUE(log.hasError("500000 entries are no skin index (the first: a string)"));
    EXPECT_TRUE(log.hasError("SkinUnLockLst: 500000 entries dropped (the first: 7 is no skin)"));
}

TEST(GameDataText, IsWhatAJsonTreeOfTheRecordWrites) {
    // The text is written by hand so that a save allocates nothing; old builds read it through a tree,
    // so it must be the tree's text byte for byte.
    auto byTree = [](const GameData& d) {
        json::OrderedJson j;
        j["Nipple"] = d.Nipple;
        j["TeamCount"] = d.TeamCount;
        j["OpenSound"] = d.OpenSound;
        j["OpenShake"] = d.OpenShake;
        j["LastBuyTime"] =
            d.LastBuyTime ? json::OrderedJson(d.LastBuyTime->ToText()) : json::OrderedJson(nullptr);
        j["LastBuyCount"] = d.LastBuyCount;
        j["SkinIndex"] = d.SkinIndex;
        j["SkinUnLockLst"] = d.SkinUnLockLst;
        j["money"] = d.money;
        j["level"] = d.level;
        j["Language"] = d.Language;
        j["HintsShown"] = d.HintsShown;
        return j.dump();
    };
    GameData fresh;
    GameData played;
    played.Nipple = -3;
    played.TeamCount = INT_MAX;
    played.OpenSound = false;
    played.LastBuyTime = GameDateTime{2026, 12, 26, 0, 0, 0};
    played.LastBuyCount = 12;
    played.SkinIndex = 1;
    played.SkinUnLockLst = {0, 1};
    played.money = INT_MIN;
    played.level = 175;
    played.Language = "zh-Hans \"quoted\" \\ \n\t\x01 é";
    played.HintsShown = 15;
    GameData noSkins;
    noSkins.SkinUnLockLst.clear();
    std::string kept = std::string(500, 'x'); // a buffer that held a longer text is overwritten whole
    for (const GameData* d : {&fresh, &played, &noSkins}) {
        EXPECT_EQ(GameDataToJson(*d), byTree(*d));
        WriteGameDataJson(*d, kept);
        EXPECT_EQ(kept, byTree(*d));
        if (d != &noSkins) { // (reading adds skin 0)
            EXPECT_EQ(GameDataFromJson(kept).data, *d);
        }
    }
}
