// Scripted pointer input: parsing, refusal of bad files, applying events as time reaches them.

#include "engine/core/stop_request.h"
#include "engine/platform/scripted_input.h"
#include "tests/support/log_capture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

// Checks scripted input by parsing JSON text, or loading it from a temporary file, and then
// looking at the outcome: events played into a Pointer with applyDue, the events() and seed() read
// back, or the error lines a LogCapture collected. Playback follows the order of a frame loop:
// beginFrame, then applyDue with a time that does not go back. That order matters because wentDown
// and wentUp describe one frame, while held and position carry over. The stop request outlives the
// call that raises it, so the test using it clears it again.
TEST(ScriptedInput, EventsApplyWhenTheirTimeComesAndThePointerStaysPut) {
    auto script = ScriptedInput::parse(R"([
        {"t": 0.5, "type": "down", "x": 100, "y": 200},
        {"t": 0.5, "type": "move", "x": 110, "y": 200},
        {"t": 1.0, "type": "up", "x": 120, "y": 210},
        {"t": 0.2, "type": "move", "x": 5, "y": 6}
    ])",
                                       "test");
    ASSERT_TRUE(script);
    Pointer p;
    // The earliest event is at 0.2, although it stands last in the text, so nothing is due yet.
    script->applyDue(p, 0.1);
    EXPECT_FALSE(p.held());
    p.beginFrame();
    script->applyDue(p, 0.3);
    EXPECT_EQ(p.position(), Vec2(5, 6)); // sorted by time
    p.beginFrame();
    // An event whose time equals the given time is due. Both events at 0.5 apply in this one call,
    // in the order of the text: down at x 100, then move to x 110, so the press still shows and
    // the position is the later one.
    script->applyDue(p, 0.5);
    EXPECT_TRUE(p.wentDown());
    EXPECT_TRUE(p.held());
    EXPECT_EQ(p.position(), Vec2(110, 200));
    p.beginFrame();
    // No event lies between 0.5 and 0.9, so beginFrame has cleared the press while the pointer
    // stays held.
    script->applyDue(p, 0.9);
    EXPECT_FALSE(p.wentDown());
    EXPECT_TRUE(p.held());
    p.beginFrame();
    script->applyDue(p, 1.0);
    EXPECT_TRUE(p.wentUp());
    EXPECT_FALSE(p.held());
    EXPECT_TRUE(script->finished());
}

TEST(ScriptedInput, BadFilesAreRefusedWithAnErrorLine) {
    // Among the number cases, -1e39 is past the float limit of about 3.4e38, 1e400 is past the
    // double limit of about 1.8e308, and 4294967296 is 2^32, one more than a 32-bit seed can hold.
    const char* cases[] = {
        "not json",
        R"({"t": 1})",
        R"([{"t": -1, "type": "down", "x": 1, "y": 1}])",
        R"([{"t": 1, "type": "tap", "x": 1, "y": 1}])",
        R"([{"t": 1, "type": "down", "x": "a", "y": 1}])",
        R"([{"t": 1, "type": "down", "y": 1}])",
        R"([3])",
        // Found by fuzzing: a position beyond float range was read as infinity and could not be written back.
        R"([{"t": 0.5, "type": "down", "x": 270, "y": 66666666777777777777777777777777777777777666300}])",
        R"([{"t": 1, "type": "down", "x": -1e39, "y": 1}])",
        R"([{"t": 1e400, "type": "down", "x": 1, "y": 1}])",
        "[{\"t\": 1, \"type\": \"down\", \"x\": 1, \"y\": 1, \"note\": \"caf\xe9\"}]", // not UTF-8
        // A seed only as the first element, and only a whole number that fits.
        R"([{"seed": -1}])",
        R"([{"seed": 4294967296}])",
        R"([{"seed": 1.5}])",
        R"([{"t": 1, "type": "down", "x": 1, "y": 1}, {"seed": 3}])",
    };
    for (const char* text : cases) {
        // A capture for each text, so that an error line from an earlier case cannot satisfy this
        // one.
        test::LogCapture log;
        EXPECT_FALSE(ScriptedInput::parse(text, "bad.json")) << text;
        EXPECT_TRUE(log.hasError("bad.json")) << text;
    }
}

TEST(ScriptedInput, FormattedEventsParseBackTheSame) {
    // The events stand in time order because parse sorts them and the loop below compares index by
    // index. The times are exact in binary, so plain equality is enough.
    std::vector<PointerEvent> events = {{0.25, PointerEvent::Type::Down, {1, 2}},
                                        {0.5, PointerEvent::Type::Move, {3, 4}},
                                        {0.75, PointerEvent::Type::Up, {5, 6}}};
    auto back = ScriptedInput::parse(formatScriptedInput(events), "round trip");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed(), std::nullopt);
    // The largest 32-bit seed is still accepted; one more is among the refused texts above.
    auto seeded = ScriptedInput::parse(formatScriptedInput(events, 4294967295u), "seeded");
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->seed(), std::optional<std::uint32_t>(4294967295u));
    EXPECT_EQ(seeded->events().size(), 3u) << "the seed is no event";
    // Stops the test here if the count is wrong, as the loop indexes three events.
    ASSERT_EQ(back->events().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->events()[i].time, events[i].time);
        EXPECT_EQ(back->events()[i].type, events[i].type);
        EXPECT_EQ(back->events()[i].position, events[i].position);
    }
}

// Written without a JSON tree, the text is still the one nlohmann writes for the same events.
TEST(ScriptedInput, FormattedEventsAreTheTextNlohmannWrites) {
    const std::vector<std::vector<PointerEvent>> cases = {
        {},
        {{0.1, PointerEvent::Type::Down, {270, 300}}},
        {{1e-7, PointerEvent::Type::Move, {320.5f, 0.1f}}, {123456.789, PointerEvent::Type::Up, {-3, 1e6f}}},
    };
    for (const auto& events : cases) {
        // Starting from array() makes an empty event list come out as [] and not as null. The
        // ordered type writes keys as they are assigned below.
        nlohmann::ordered_json doc = nlohmann::ordered_json::array();
        for (const PointerEvent& e : events) {
            nlohmann::ordered_json item;
            item["t"] = e.time;
            item["type"] = e.type == PointerEvent::Type::Down ? "down"
                           : e.type == PointerEvent::Type::Up ? "up"
                                                              : "move";
            // The tree stores a double, so the float 0.1f is written as 0.10000000149011612, and
            // the formatter has to widen it the same way.
            item["x"] = e.position.x;
            item["y"] = e.position.y;
            doc.push_back(item);
        }
        EXPECT_EQ(formatScriptedInput(events), doc.dump(1));
    }
}

TEST(ScriptedInput, AKeyTwiceIsAnErrorLineAndTheLastOneCounts) {
    test::LogCapture log;
    // The repeated key is reported, yet a script still comes back: "down" is replaced by "up".
    auto script =
        ScriptedInput::parse(R"([{"t": 1, "type": "down", "type": "up", "x": 1, "y": 1}])", "twice.json");
    ASSERT_TRUE(script);
    EXPECT_TRUE(log.hasError("twice"));
    EXPECT_EQ(script->events().at(0).type, PointerEvent::Type::Up);
}

namespace {

// Builds the path only. The calling test writes the file and removes it.
std::string tempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("frogrun-input-") + name)).string();
}

} // namespace

TEST(ScriptedInput, AFileAboveTheCapIsRefused) {
    const std::string path = tempFile("huge.json");
    // Sparse: the size is there, the disk space is not.
    { std::ofstream(path) << "["; }
    // One byte over the cap is the smallest size refused. At one decimal that byte does not show,
    // so the expected message gives 268.4 MB twice.
    std::filesystem::resize_file(path, ScriptedInput::kMaxInputFileBytes + 1);
    PosixFileSystem fs;
    test::LogCapture log;
    EXPECT_FALSE(ScriptedInput::load(fs, path));
    EXPECT_TRUE(log.hasError("268.4 MB, more than the 268.4 MB such a file may hold; not read"));
    std::filesystem::remove(path);
}

TEST(ScriptedInput, AStopRequestEndsTheLoad) {
    const std::string path = tempFile("stopped.json");
    { std::ofstream(path) << R"([{"t": 1, "type": "down", "x": 1, "y": 1}])"; }
    PosixFileSystem fs;
    test::LogCapture log;
    requestStop();
    // EXPECT and not ASSERT: a failing ASSERT would return before the request is cleared and leave
    // it raised for later tests in the process.
    EXPECT_FALSE(ScriptedInput::load(fs, path));
    clearStopRequest();
    EXPECT_TRUE(log.hasError("stopped: the program is asked to stop"));
    // The same file loads once the request is cleared, so the request alone caused the refusal.
    EXPECT_TRUE(ScriptedInput::load(fs, path));
    std::filesystem::remove(path);
}
