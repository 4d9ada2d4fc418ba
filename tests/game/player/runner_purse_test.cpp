// The run's money on its own, over a bare object, the saved record in a temporary data folder and the
// flow controller's bus: pickups and their Money message, the prize before and after the result, and
// the finish payout with its rounding, its bounds and its save.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/file_system.h"
#include "engine/io/preferences.h"
#include "game/core/user.h"
#include "game/player/runner_purse.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/game/player/inbox.h"
#include "tests/support/log_capture.h"

#include <climits>
#include <gtest/gtest.h>

using namespace game;

namespace {

struct Body : engine::Component {};

class RunnerPurseTest : public ::testing::Test {
protected:
    RunnerPurseTest() {
        scene.setService<engine::Preferences>(&prefs);
        user = &User::Instance(scene);
        user->SetGameName("FrogRun");
        user->Data().money = 120;
        data->Speed = PlayerDefine::Speed;
    }
    ~RunnerPurseTest() override { scene.clear(); }

    // The balance a new launch would read back.
    int savedMoney() {
        engine::Preferences fresh(fs, folder.path());
        std::string text = fresh.getString(user->Key());
        auto at = text.find("\"money\":");
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + 8));
    }

    test::TempFolder folder;
    engine::PosixFileSystem fs;
    engine::Preferences prefs{fs, folder.path()};
    engine::Scene scene;
    User* user = nullptr;
    test::Inbox inbox{scene};
    std::shared_ptr<UnitData> data = std::make_shared<UnitData>();
    RunnerPurse purse{scene.createObject("player_1").addComponent<Body>(), data};
};

TEST_F(RunnerPurseTest, APickupAnnouncesTheBalanceWithTheRunsDiamonds) {
    data->Diamond = 4;
    purse.SetDiamond(1, true);
    EXPECT_EQ(inbox.money, std::vector<int>{125});
    purse.SetDiamond(2, false);
    EXPECT_EQ(data->Diamond, 7);
    EXPECT_EQ(inbox.money.size(), 1u);
    EXPECT_EQ(user->Data().money, 120) << "picked up, not banked";
    // At the top of the int range the count stops instead of wrapping.
    data->Diamond = INT_MAX - 1;
    purse.SetDiamond(5, true);
    EXPECT_EQ(data->Diamond, INT_MAX);
    EXPECT_EQ(inbox.money.back(), INT_MAX);
}

TEST_F(RunnerPurseTest, APickupWithoutARunIsAnErrorLine) {
    std::shared_ptr<UnitData> none;
    RunnerPurse empty(scene.createObject("player_2").addComponent<Body>(), none);
    test::LogCapture log;
    empty.SetDiamond(1, true);
    EXPECT_TRUE(log.hasError("Player.SetDiamond: no run record"));
    EXPECT_TRUE(inbox.money.empty());
}

TEST_F(RunnerPurseTest, APrizeJoinsAnOpenRunAndOtherwiseTheSavedBalance) {
    purse.AddPrize(10, true);
    EXPECT_EQ(data->Diamond, 10);
    EXPECT_EQ(user->Data().money, 120);
    EXPECT_EQ(inbox.money.back(), 130);
    purse.AddPrize(15, false); // the run's result has opened
    EXPECT_EQ(data->Diamond, 10);
    EXPECT_EQ(user->Data().money, 135);
    EXPECT_EQ(savedMoney(), 135);
    EXPECT_EQ(inbox.money.back(), 135);
}

TEST_F(RunnerPurseTest, TheFinishBanksTheDiamondsTimesTheMultiplierRoundedUp) {
    struct Case {
        int diamonds;
        float multiple;
        int payout;
    };
    int balance = 120;
    for (const Case& c :
         {Case{13, 4, 52}, Case{7, 1.5f, 11}, Case{0, 11, 0}, Case{INT_MAX / 2, 11, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " x " + std::to_string(c.multiple));
        user->Data().money = balance = 120;
        data->Diamond = c.diamonds;
        data->Multiple = c.multiple;
        purse.Bank();
        EXPECT_EQ(data->Diamond, c.payout);
        long long expected = std::min<long long>(INT_MAX, static_cast<long long>(balance) + c.payout);
        EXPECT_EQ(user->Data().money, expected);
        EXPECT_EQ(savedMoney(), expected);
    }
    EXPECT_TRUE(inbox.money.empty()) << "the result announces the balance, not the bank";
}

} // namespace
