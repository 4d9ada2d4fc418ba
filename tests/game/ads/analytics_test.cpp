// Analytics: the level reports' statuses, labels and scores, the ad and error events, the JSON line
// written for each, and the attribution start-up lines.

#include "engine/core/scene.h"
#include "game/ads/analytics.h"
#include "game/ads/attribution.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace game;

namespace {

// Checks game analytics from the reporting call down to the bytes in the log file. GaHelper turns
// level, ad and error reports into AnalyticsEvent values and hands them to a sink; the first tests
// put this recording sink there to inspect them. The later tests feed events straight to
// JsonLinesAnalyticsSink and read its files back, covering escaping, failing disks and the moving
// aside of full files. They close a sink by ending its scope before they read what it wrote. A
// separate test covers the attribution helpers, some of whose start-up lines are checked only
// after the scene's pending starts have run.
struct CapturedEvents : AnalyticsSink {
    std::vector<AnalyticsEvent> events;
    void Send(const AnalyticsEvent& e) override { events.push_back(e); }
};

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        // The scene owns the helper. The recording sink is connected before any report is made, so
        // a test sees its events from the first one.
        ga = &GaHelper::Instance(scene);
        ga->SetSink(&sink);
    }
    engine::Scene scene;
    CapturedEvents sink;
    GaHelper* ga = nullptr;
};

using Labels = std::vector<std::string>;

} // namespace

TEST_F(AnalyticsTest, StartsAtCreationOffPhonesThatAskAboutTracking) {
    // No frame and no pending start has run yet: creating the instance is enough.
    EXPECT_TRUE(ga->Initialised());
}

TEST_F(AnalyticsTest, LevelReportsCarryTheirStatusLabelsAndScore) {
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* status;
        Labels labels;
        std::optional<int> score;
    };
    // The level number travels in different places. A start carries 7 as its score; a finish
    // carries it as the third label with a fixed score of 1; a fail has the label but no score at
    // all, which is not the same as a score of 0.
    const Case cases[] = {
        {"start", [&] { ga->LogLevelStart(7); }, "start", {"1", "2"}, 7},
        {"finish via interstitial",
         [&] { ga->LogLevelFinish(7, GaHelper::AdState::AdOk); },
         "complete",
         {"1", "AdOk", "7"},
         1},
        {"finish without",
         [&] { ga->LogLevelFinish(7, GaHelper::AdState::AdNo); },
         "complete",
         {"1", "AdNo", "7"},
         1},
        {"finish unstated",
         [&] { ga->LogLevelFinish(12, GaHelper::AdState::None); },
         "complete",
         {"1", "None", "12"},
         1},
        {"fail", [&] { ga->LogLevelFail(7); }, "fail", {"1", "2", "7"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's event, so the size check means exactly one event per report.
        sink.events.clear();
        c.report();
        ASSERT_EQ(sink.events.size(), 1u);
        const AnalyticsEvent& e = sink.events[0];
        EXPECT_EQ(e.kind, "progression");
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.labels, c.labels);
        EXPECT_EQ(e.score, c.score);
    }
}

TEST_F(AnalyticsTest, EventsAreStampedWithRealTimeSinceLaunch) {
    scene.time().setTimeScale(0.3f);
    scene.time().advance(2.0);
    ga->LogLevelStart(1);
    // The 2 real seconds are only 0.6 s of game time at a scale of 0.3, so a stamp taken from the
    // game clock would show here.
    EXPECT_DOUBLE_EQ(sink.events.at(0).time, 2.0);
}

TEST_F(AnalyticsTest, AdAndErrorEventsAreLoggedAndSent) {
    test::LogCapture log;
    ga->LogAd("net", "victory", GaHelper::AdType::RewardedVideo, GaHelper::AdAction::Show);
    ga->LogGAError("no fill", GaHelper::ErrorSeverity::Warning);
    // The double spaces are part of the expected text.
    EXPECT_TRUE(log.hasTrace("net  victory RewardedVideo  Show"));
    EXPECT_TRUE(log.hasTrace("no fill Warning"));
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].kind, "ad");
    EXPECT_EQ(sink.events[0].status, "Show");
    // The ad type comes first here, although the call passes it third.
    EXPECT_EQ(sink.events[0].labels, (Labels{"RewardedVideo", "net", "victory"}));
    EXPECT_EQ(sink.events[1].kind, "error");
    EXPECT_EQ(sink.events[1].labels, Labels{"no fill"});
}

TEST(JsonLinesAnalyticsSinkTest, AppendsOneJsonLinePerEvent) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("frog_analytics_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine::PosixFileSystem fs;
    {
        // The inner scope destroys this sink before the next one opens the same file.
        JsonLinesAnalyticsSink sink(fs, folder.string());
        sink.Send({"progression", "start", {"1", "2"}, 7, 1.5});
    }
    {
        JsonLinesAnalyticsSink again(fs, folder.string()); // a later launch appends
        again.Send({"progression", "fail", {"1", "2", "7"}, std::nullopt, 9.25});
    }
    std::ifstream in(folder / "analytics.jsonl");
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    // A third read has to fail, which proves there are two lines and no more.
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_EQ(first, R"({"kind":"progression","status":"start","labels":["1","2"],"score":7,"time":1.5})");
    // A missing score is written as null and the key stays, so each line has the same fields.
    EXPECT_EQ(second,
              R"({"kind":"progression","status":"fail","labels":["1","2","7"],"score":null,"time":9.25})");
    std::filesystem::remove_all(folder);
}

// The line is written by hand, without a JSON tree; it must read as the JSON library writes it.
TEST(JsonLinesAnalyticsSinkTest, TheLineIsTheOneTheJsonLibraryWrites) {
    // Picks the values where a hand-written writer is likely to differ: quotes and control
    // characters, multi-byte and malformed UTF-8, an empty label and an empty list, the largest
    // int, and times so small or large that the number format may change to an exponent.
    const std::vector<AnalyticsEvent> events = {
        {"progression", "start", {"1", "2"}, 7, 0.0},
        {"ad", "Show", {"Interstitial", "desktop", "result"}, std::nullopt, 1.0 / 60},
        {"error", "Warning", {"quote \" back\\slash /slash"}, -3, 12.5},
        {"error", "Error", {std::string("tab\tnew\nline\rcr\bbs\fff\x01\x1f\x7f", 22)}, 0, 100000.0},
        {"ad", "Loaded", {"UTF-8 \xc3\xa9\xe2\x82\xac\xf0\x9f\x90\xb8", ""}, 2147483647, 3599.9833333333},
        {"ad", "Loaded", {"broken \xc3", "\xed\xa0\x80 surrogate", "\xc0\xaf overlong"}, 1, 2.0},
        {"progression", "fail", {}, std::nullopt, 1e-7},
        {"progression", "fail", {"1"}, std::nullopt, 2e15},
        {"progression", "fail", {"1"}, std::nullopt, 0.00015},
    };
    for (const AnalyticsEvent& e : events) {
        // The text already in the buffer must survive: AppendJsonLine adds to the string and does
        // not replace it.
        std::string line = "kept ";
        JsonLinesAnalyticsSink::AppendJsonLine(e, line);
        // The line break belongs to AppendJsonLine; ToJsonLine returns the bare object.
        EXPECT_EQ(line, "kept " + JsonLinesAnalyticsSink::ToJsonLine(e) + "\n");
    }
}

TEST(JsonLinesAnalyticsSinkTest, UnwritableFolderIsOneErrorLine) {
    test::LogCapture log;
    engine::PosixFileSystem fs;
    JsonLinesAnalyticsSink sink(fs, "/nonexistent/folder");
    sink.Send({"progression", "start", {}, 1, 0});
    sink.Send({"progression", "start", {}, 1, 0});
    // Two sends fail but one line is logged, so a broken sink does not fill the log during play.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(JsonLinesAnalyticsSinkTest, ADiskThatFillsUpMidPlayIsOneErrorLineAndKeepsTheLinesWritten) {
    auto folder =
        std::filesystem::temp_directory_path() / ("frog_analytics_full_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine::PosixFileSystem disk;
    // Wraps the real disk: writes go through to the folder until the injected fault makes them
    // fail.
    test::FaultyFileSystem fs(disk);
    fs.inject({test::FaultKind::Write, 2, ENOSPC, true});
    test::LogCapture log;
    {
        JsonLinesAnalyticsSink sink(fs, folder.string());
        // The loop index is the score, so the file shows which sends arrived: only the one with
        // score 0.
        for (int i = 0; i < 4; ++i)
            sink.Send({"progression", "start", {}, i, 0});
    }
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("No space left on device"));
    std::ifstream in(folder / "analytics.jsonl");
    std::string first, second;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"kind":"progression","status":"start","labels":[],"score":0,"time":0.0})");
    // getline also returns a last line without a line break, so this would catch half a record.
    EXPECT_FALSE(std::getline(in, second)) << "nothing after the failure, not even part of a line";
    std::filesystem::remove_all(folder);
}

TEST(AttributionTest, StartUpsLogTheirLines) {
    test::LogCapture log;
    engine::Scene scene;
    DeepLinkHelper::Instance(scene);
    // The token is set between creation and the deferred start, the window a caller has for
    // configuring the helper.
    InstallTrackingHelper::Instance(scene).AppToken = "token";
    AppEventsHelper::Instance(scene);
    // Checked before the pending starts run, so this line has to come from creating the helper.
    EXPECT_TRUE(log.hasTrace("AppEventsHelper"));
    scene.runPendingStarts();
    EXPECT_TRUE(log.hasTrace("Universal Object: {} Link Properties: {}"));
    EXPECT_TRUE(log.hasTrace("install tracking started"));
    // Must come before the failed init below, which adds an error of its own.
    EXPECT_TRUE(log.errors().empty());
    // A non-empty first argument is the failure text, and it is logged behind the helper's name.
    DeepLinkHelper::Instance(scene).OnInitFinished("no network", "", "");
    EXPECT_TRUE(log.hasError("DeepLinkHelper: no network"));
}

// Small limits so a few lines fill a file: sessions move full files aside, keeping `keep` older ones,
// and a session that outgrows them all keeps every one of its own lines.
TEST(JsonLinesAnalyticsSinkTest, FullFilesMoveAsideButNoLineOfTheCurrentSessionIsLost) {
    auto folder = std::filesystem::temp_directory_path() / ("frog_analytics_rot_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since the sink appends to
    // existing files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::PosixFileSystem fs;
    // A file that does not exist gives an empty list, so the counts below need no check for it.
    auto lines = [&](const char* name) {
        std::ifstream in(folder / name);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    };
    const AnalyticsEvent event{"progression", "start", {"1"}, 1, 0};
    // One more than the JSON text for its line break. The session lines below also have a
    // one-character label and a one-digit score, so they are exactly this long and the limit is
    // two of them.
    const std::uint64_t lineSize = JsonLinesAnalyticsSink::ToJsonLine(event).size() + 1;
    // Sessions of three lines against a limit of two lines' size, two older files kept.
    for (int session = 0; session < 4; ++session) {
        JsonLinesAnalyticsSink sink(fs, folder.string(), 2 * lineSize, 2);
        for (int i = 0; i < 3; ++i)
            sink.Send({"progression", "start", {std::to_string(session)}, i, 0});
    }
    std::size_t total = 0;
    for (const char* name : {"analytics.jsonl", "analytics.1.jsonl", "analytics.2.jsonl"}) {
        // Twelve lines were sent in all. At three or fewer per file, at most nine can remain, so
        // old sessions do get dropped.
        EXPECT_LE(lines(name).size(), 3u) << name << ": bounded";
        total += lines(name).size();
    }
    // Keeping two older files means the numbering stops at 2.
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.3.jsonl"));
    EXPECT_GE(total, 3u);
    // The last session's three lines are all on disk, in order.
    std::vector<std::string> last;
    // Goes from the oldest file to the current one, so the lines are collected in the order they
    // were sent.
    for (const char* name : {"analytics.2.jsonl", "analytics.1.jsonl", "analytics.jsonl"})
        for (const std::string& line : lines(name))
            if (line.find(R"("labels":["3"])") != std::string::npos) last.push_back(line);
    // Stops the test here if a line is missing, as the checks below index the first and the third.
    ASSERT_EQ(last.size(), 3u);
    EXPECT_NE(last[0].find(R"("score":0)"), std::string::npos);
    EXPECT_NE(last[2].find(R"("score":2)"), std::string::npos);

    // One long session: it moves its full file aside twice, then grows on rather than drop its own lines.
    {
        // Two lines' size in each of three files would hold about 6 of the 20 lines, so the
        // current file has to outgrow its limit once both older places hold this session's lines.
        JsonLinesAnalyticsSink sink(fs, folder.string(), 2 * lineSize, 2);
        for (int i = 0; i < 20; ++i)
            sink.Send({"progression", "start", {"long"}, i, 0});
    }
    std::size_t kept = 0;
    for (const char* name : {"analytics.jsonl", "analytics.1.jsonl", "analytics.2.jsonl"})
        for (const std::string& line : lines(name))
            if (line.find(R"("labels":["long"])") != std::string::npos) ++kept;
    // Counted by label, because lines of the earlier sessions must not make up for a lost one.
    EXPECT_EQ(kept, 20u);
    std::filesystem::remove_all(folder);
}
