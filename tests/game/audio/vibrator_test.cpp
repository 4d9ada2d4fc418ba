// Vibration: the saved switch in front of the service, the recorded requests, and a vibrator that fails.

#include "game/audio/vibrator.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/event_msg.h"
#include "game/core/user.h"
#include "game/flow/game_main.h"
#include "game/player/player.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace game;

namespace {

// A platform vibrator that fails every call, by answering false or by throwing.
struct FailingDevice : VibratorDevice {
    // The counter belongs to the test, because the device itself is handed over to the service;
    // the count can be read whatever becomes of the device.
    explicit FailingDevice(bool throws, int* calls) : throws(throws), calls(calls) {}
    bool vibrate(long, std::string& error) override {
        // Counted before failing, so a call that throws is counted as well.
        ++*calls;
        if (throws) throw std::runtime_error("java.lang.SecurityException: requires VIBRATE permission");
        error = "no vibrator service";
        return false;
    }
    bool throws;
    int* calls;
};

// Records the length of each request that gets as far as the device, to be compared with the
// service's own list.
struct CountingDevice : VibratorDevice {
    bool vibrate(long milliseconds, std::string&) override {
        played.push_back(milliseconds);
        return true;
    }
    std::vector<long> played;
};

TEST(Vibration, TheSavedSwitchDecidesWhetherTheServiceIsAsked) {
    const struct {
        const char* name;
        bool hasRecord, openShake;
        std::vector<long> requests;
    } cases[] = {{"switched on", true, true, {100, 250}},
                 {"switched off", true, false, {}},
                 {"no saved record yet", false, false, {100, 250}}};
    for (const auto& c : cases) {
        // A new engine for each case, so neither the switch nor the recorded requests carry over.
        test::PlayEngine play;
        // Without a record the user data is not touched at all, so the third case shows that
        // vibration is on by default.
        if (c.hasRecord) User::Instance(play.scene()).Data().OpenShake = c.openShake;
        Vibrator& vibrator = Vibrator::Instance(play.scene());
        auto device = std::make_unique<CountingDevice>();
        // Taken before the move: moving the unique_ptr passes on ownership but leaves the device
        // where it is, so the reference holds as long as the service keeps it.
        CountingDevice& counted = *device;
        vibrator.SetDevice(std::move(device));

        // One call finds the service through the scene and the other is given it directly; both
        // must obey the switch. They ask for 100 ms and 250 ms, and when switched off neither is
        // recorded or played.
        Extension::Shake(play.scene(), Vibration::SHORT);
        Extension::Shake(vibrator, Vibration::MEDIUM);
        EXPECT_EQ(vibrator.Requests(), c.requests) << c.name;
        EXPECT_EQ(counted.played, c.requests) << c.name;
    }
}

TEST(Vibration, TheFirstShakeMakesTheServiceAndItKeepsTheLatestRequests) {
    test::PlayEngine play;
    test::LogCapture log;
    EXPECT_EQ(Vibrator::Existing(play.scene()), nullptr);
    Extension::Shake(play.scene(), Vibration::LONG);
    Vibrator* vibrator = Vibrator::Existing(play.scene());
    ASSERT_NE(vibrator, nullptr);
    // The service also registers itself under the port's type, so code that knows only the port
    // reaches the same object.
    EXPECT_EQ(play.scene().service<VibrationPort>(), vibrator);
    EXPECT_EQ(vibrator->Requests(), std::vector<long>{500});
    EXPECT_TRUE(log.hasTrace("Vibrator: vibrate 500 ms")); // the desktop vibrator: a line per request

    // With the 500 ms request above, this makes one more than the list can hold. A front entry of
    // 1000 shows that the oldest was dropped.
    for (std::size_t i = 0; i < Vibrator::kRecordedRequests; ++i)
        vibrator->Vibrate(Vibration::VERY_LONG);
    EXPECT_EQ(vibrator->Requests().size(), Vibrator::kRecordedRequests);
    EXPECT_EQ(vibrator->Requests().front(), 1000);
}

TEST(Vibration, AFailingVibratorIsReportedOnceAndTreatedAsAbsent) {
    for (bool throws : {false, true}) {
        test::PlayEngine play;
        test::LogCapture log;
        Vibrator& vibrator = Vibrator::Instance(play.scene());
        int calls = 0;
        vibrator.SetDevice(std::make_unique<FailingDevice>(throws, &calls));
        for (int i = 0; i < 3; ++i)
            Extension::Shake(play.scene(), Vibration::SHORT);
        // Three shakes reach the device once: after the first failure, thrown or returned, it is
        // not asked again, which also keeps the log to one error.
        EXPECT_EQ(calls, 1) << throws;
        EXPECT_TRUE(vibrator.DeviceFailed());
        ASSERT_EQ(log.errors().size(), 1u) << throws;
        EXPECT_TRUE(log.hasError(throws ? "SecurityException" : "no vibrator service")) << log.errors()[0];
        // Requests are still recorded after the device has failed, so the list shows what was
        // asked for and not what was felt.
        EXPECT_EQ(vibrator.Requests().size(), 3u);
    }
}

// A short course of one group: the run's end is what vibrates.
void shortCourse(test::PlayEngine& play) {
    play.overlayText("LevelConfig/LevelGroup",
                     R"({"lst":[{"GroupName":"g","Length":30,"PartFixedObstacleLst":[],"PartNPCLst":[],)"
                     R"("PartWearLst":[],"PartMoveLst":[],"PartDiamondLst":[]}]})");
    // Group1 must name the group defined above, "g". These texts have to be in place before the
    // start scene is instantiated, because the course is built from them.
    play.overlayText("Cfg/LevelTable", R"({"tables":[{"ID":1,"SkyColor":"4C9BF5","FogColor":"CFE8FA",)"
                                       R"("RoadRes":"road_1","EndRes":"end_1","Group1":["g"]}]})");
    play.overlayText("Cfg/ParamTable",
                     R"({"tables":[{"ID":1,"Value":"1"},{"ID":2,"Value":"2"},{"ID":5,"Value":"3"}]})");
}

TEST(Vibration, ARunEndsWithItsResultWhileTheVibratorFails) {
    test::PlayEngine play;
    shortCourse(play);
    ASSERT_NE(play.instantiate("Scenes/Start"), nullptr);
    // Looks the builder up anew on each call, since it does not exist until the start scene has
    // got that far.
    auto builder = [&] { return GameLevelMgr::Existing(play.scene()); };
    ASSERT_TRUE(play.runUntil([&] { return builder() && builder()->LevelRoot() && builder()->Own; }, 3.0));
    int calls = 0;
    // Put in once the level stands and before the press below, so the run meets a vibrator that
    // throws.
    Vibrator::Instance(play.scene()).SetDevice(std::make_unique<FailingDevice>(true, &calls));
    int results = 0;
    std::function<void(EventMsgArgs*)> onResult = [&](EventMsgArgs*) { ++results; };
    GameMain::Existing(play.scene())->RegisterMessage(EventMsgID::Result, MessageHandler::Of(onResult));

    // Captures from here on, so errors logged during the start-up do not enter the count below.
    test::LogCapture log;
    double t = play.now() + 0.1;
    play.script({{t, engine::PointerEvent::Type::Down, {270, 200}}});
    // Ends with the first result; the 30 s limit turns a run that hangs on the failed vibrator
    // into a failed test instead of an endless one.
    ASSERT_TRUE(play.runUntil([&] { return results > 0; }, t + 30.0)) << "no result";
    // The end of the run found the vibrator failing a second before the result, and went on.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.errors().size(), 1u);
    // Must stop the test when the list is empty, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(Vibrator::Existing(play.scene())->Requests().empty());
    EXPECT_EQ(Vibrator::Existing(play.scene())->Requests().back(), 250);
}

} // namespace
