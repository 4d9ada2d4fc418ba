// The reward-video offer on the real HUD template: the amount by team size, the reward of a watched
// video (balance, date, count, save, HUD), a failed video and the close button granting nothing, the
// amount fixed when the popup opened, and a parameter row that cannot be used.

#include "engine/io/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ad_gates.h"
#include "game/ads/ad_play_mgr.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/level/table_data.h"
#include "game/screens/look_video_ui.h"
#include "game/screens/main_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/ads/ad_fakes.h"
#include "tests/game/play_engine.h"
#include "tests/game/screens/hud_places.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace {

// A fixed day handed to the offer in place of the clock, so the saved date can be compared
// exactly.
const GameDateTime kDay{2026, 12, 23, 0, 0, 0};

class LookVideoUITest : public ::testing::Test {
protected:
    // A null table keeps the packaged parameters. Any replacement has to be laid over before
    // TableDataMgr::Init() below, or the rows would come from the packaged table.
    explicit LookVideoUITest(const char* paramTable = nullptr) {
        if (paramTable) play.overlayText("Cfg/ParamTable", paramTable);
        play.overlayText("Test/HudRoot", test::hud::kRoot);
        play.instantiate("Test/HudRoot");
        TableDataMgr::Instance(play.scene()).Init();
        GameMain& main = GameMain::Instance(play.scene());
        // onMoney is declared further down, but member initializers run before the constructor
        // body, so it is already filled when it is registered here.
        main.RegisterMessage(EventMsgID::Money, MessageHandler::Of(onMoney));
        RewardedVideoAD::Instance(play.scene()).SetSource(&ads);
        VideoADPlayMgr::Instance(play.scene()).SetOverlay(&overlay);
        hud = UIRoot::Instance(play.scene()).LoadUI<MainUI>("UI/MainUI");
        // A constructor cannot use ASSERT macros, so a HUD or offer that fails to load just leaves
        // the pointer null and SetUp() reports it before a test body runs.
        if (hud) offer = hud->lookVideoUI.get();
        if (offer) offer->SetToday([] { return kDay; });
    }
    void SetUp() override { ASSERT_NE(offer, nullptr); }

    GameData& data() { return User::Instance(play.scene()).Data(); }
    // Paths here start at the HUD, while those in click() start at the offer popup: hence
    // "LookVideoUI/LookBtn/Txt" in one and "LookBtn" in the other.
    std::string text(const char* path) {
        return hud->object().find(path)->getComponent<engine::Text>()->text();
    }
    void click(const char* path) {
        offer->object().find(path)->getComponent<engine::Button>()->onClick().invoke();
    }
    bool open() { return offer->object().activeSelf(); }

    test::PlayEngine play;
    test::CountingOverlay overlay;
    test::ScriptedAdSource ads;
    MainUI* hud = nullptr;
    LookVideoUI* offer = nullptr;
    std::vector<int> balances; // the Money messages
    // The cast holds because this handler is registered for the Money message alone.
    std::function<void(EventMsgArgs*)> onMoney = [this](EventMsgArgs* args) {
        balances.push_back(static_cast<EventMsgArgs_Money*>(args)->Value);
    };
};

TEST_F(LookVideoUITest, TheOfferDependsOnTheSavedTeamSize) {
    struct Case {
        int teamCount, row, diamonds;
    };
    // The packaged parameter table: row 6 is 300, row 7 is 500, row 8 is 800.
    const Case cases[] = {{-3, 6, 300}, {1, 6, 300},  {10, 6, 300}, {11, 7, 500},
                          {20, 7, 500}, {21, 8, 800}, {350, 8, 800}};
    // The sizes sit on both sides of each bound: 10 still takes row 6 and 11 takes row 7, 20 still
    // takes row 7 and 21 takes row 8. The popup is shown anew for each size because the amount is
    // settled when it opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teamCount);
        EXPECT_EQ(LookVideoUI::ParamRowFor(c.teamCount), c.row);
        data().TeamCount = c.teamCount;
        offer->Show();
        EXPECT_TRUE(open());
        EXPECT_EQ(offer->Value(), c.diamonds);
        EXPECT_EQ(text("LookVideoUI/LookBtn/Txt"), "+" + std::to_string(c.diamonds));
        offer->Hide();
    }
}

TEST_F(LookVideoUITest, TwoWatchedVideosOnOneDayPayTwiceStampTheDayAndCountTwo) {
    // With the default team of 1 each video pays 300, so the balance goes 40, 340, 640, and the
    // count goes on from 3 to 5.
    data().money = 40;
    data().LastBuyCount = 3;
    test::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        offer->Show();
        click("LookBtn");
        EXPECT_FALSE(open()) << "the popup hides at once";
    }
    // No frame is run after the clicks: the scripted source answers within the click, so the
    // rewards are already booked here.
    EXPECT_EQ(ads.requests, 2);
    EXPECT_EQ(data().money, 640);
    EXPECT_EQ(data().LastBuyTime, kDay);
    EXPECT_EQ(data().LastBuyCount, 5);
    EXPECT_TRUE(log.hasTrace(" 看视频返回的状态 True"));
    EXPECT_EQ(balances, (std::vector<int>{340, 640})) << "each reward sends the new balance";
    // Saved: a fresh load reads the reward back.
    User::Instance(play.scene()).load();
    // data() fetches the user data again on each call, so these checks read what load() brought
    // in.
    EXPECT_EQ(data().money, 640);
    EXPECT_EQ(data().LastBuyCount, 5);
    EXPECT_EQ(data().LastBuyTime, kDay);
}

TEST_F(LookVideoUITest, AFailedVideoAndTheCloseButtonGrantNothing) {
    data().money = 40;
    offer->Show();
    test::LogCapture closing;
    click("CloseBtn");
    EXPECT_FALSE(open());
    // A video's result is traced whether it succeeded or failed, so an empty trace shows that
    // closing never went down that path.
    EXPECT_TRUE(closing.traces().empty() && closing.errors().empty());
    EXPECT_EQ(ads.requests, 0);

    // Makes the source answer at once that the video was not watched to a reward, which the trace
    // reports as False.
    ads.answerNow = false;
    offer->Show();
    test::LogCapture log;
    click("LookBtn");
    EXPECT_TRUE(log.hasTrace(" 看视频返回的状态 False"));
    EXPECT_EQ(data().money, 40);
    EXPECT_EQ(data().LastBuyCount, 0);
    EXPECT_FALSE(data().LastBuyTime.has_value());
    EXPECT_TRUE(balances.empty());
}

TEST_F(LookVideoUITest, TheAmountShownWhenItOpenedIsTheOnePaid) {
    ads.mode = test::ScriptedAdSource::Mode::Hold;
    offer->Show(); // team of 1: 300
    click("LookBtn");
    data().TeamCount = 25; // 800 from now on
    // Opening again while the first video is still unanswered settles a new amount of 800. The
    // held answer belongs to the first click, so it must still pay 300.
    offer->Show();
    ads.AnswerHeld(true);
    EXPECT_EQ(data().money, 300);
}

class BrokenOfferRow : public LookVideoUITest, public ::testing::WithParamInterface<const char*> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used
    // here, early enough for the table to be replaced before it is read.
    BrokenOfferRow() : LookVideoUITest(GetParam()) {}
};

// The default team of 1 asks for row 6, the row these tables spoil. Two errors are expected, one
// naming the table row and one naming the popup that could not open.
TEST_P(BrokenOfferRow, IsAnErrorLineAndThePopupStaysClosed) {
    test::LogCapture log;
    offer->Show();
    EXPECT_TRUE(log.hasError("ParamTable: row 6"));
    EXPECT_TRUE(log.hasError("LookVideoUI"));
    EXPECT_FALSE(open());
}

// In the first table row 6 is missing altogether, though another row could be used; in the second
// it is there, but its Value is not a number.
INSTANTIATE_TEST_SUITE_P(OfferRow, BrokenOfferRow,
                         ::testing::Values(R"({"tables":[{"ID":1,"Value":"20"},{"ID":7,"Value":"500"}]})",
                                           R"({"tables":[{"ID":6,"Value":"lots"}]})",
                                           R"({"tables":[{"ID":6,"Value":""}]})"));

} // namespace
