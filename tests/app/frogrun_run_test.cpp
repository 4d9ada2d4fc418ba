// The program itself: every bad path or value is refused before anything is written, and --record
// writes a session that --input replays event for event.

// The native program as a process; the web build has none to start (scripts/web compares its runs).
#ifndef __EMSCRIPTEN__

#include "engine/io/preferences.h"
#include "engine/platform/scripted_input.h"
#include "tests/engine/io/io_test_support.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the built program as a child process and judges it from outside, by its exit status, its
// output and the files it leaves. runFrogrun starts the child, sends a signal if asked, waits for
// the end and returns an Outcome; the helpers beside it list a folder, read the saved record and
// pick out the run lines. Each test works in temporary folders of its own. Launches inside one
// test share a data folder when saved state should carry over, and get separate ones when they
// must start fresh.
struct Outcome {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string messages;
};

// Runs the program to its end; with `stopAfter`, sends it SIGTERM after that long instead.
// With `stopAfter`, SIGTERM goes that long after `startedFile` appears (the program's log opens once its
// signal handlers are in place), so a slow start under the sanitizers does not meet the default action.
Outcome runFrogrun(const std::vector<std::string>& args, const std::string& messagesFile,
                   std::optional<std::chrono::milliseconds> stopAfter = std::nullopt,
                   const std::string& startedFile = {}, int stopSignal = SIGTERM) {
    // The child's output goes to a file and not to a pipe, so the parent can simply wait: there is
    // no pipe buffer that could fill up and block the child.
    pid_t child = ::fork();
    if (child == 0) {
        // O_TRUNC lets several launches reuse one messages file, each leaving only its own output.
        // Both streams share this one descriptor and so one file offset, which keeps them from
        // writing over each other.
        int out = ::open(messagesFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        // By convention argv[0] is the program's own path. execv takes pointers to non-const char,
        // hence the casts; the strings belong to args, which outlives the call.
        std::vector<char*> argv{const_cast<char*>(FROGRUN_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv reads the array up to a null pointer. It returns only when it fails, and then
        // _exit(127) ends the child at once, without running the exit handlers it inherited from
        // the test process.
        argv.push_back(nullptr);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execv(FROGRUN_BINARY, argv.data());
        ::_exit(127);
    }
    // Polls for at most 600 x 50 ms, which is 30 seconds, and sends the signal even if the file
    // never appeared. An empty startedFile skips the polling.
    if (stopAfter) {
        for (int i = 0; i < 600 && !startedFile.empty() && !std::filesystem::exists(startedFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The extra delay counts from the moment the log exists, so it is time the session has for
        // its own work.
        std::this_thread::sleep_for(*stopAfter);
        ::kill(child, stopSignal);
    }
    // Waiting comes before reading the messages file: once the child has ended, its output is
    // complete.
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    // A child killed by a signal has no exit status and keeps -1, which is how the fatal signal
    // test tells a crash from a refusal.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A child that printed nothing gives an empty string: inserting an empty buffer sets the fail
    // bit of the stream, but str() still works.
    std::ifstream in(messagesFile);
    std::ostringstream text;
    text << in.rdbuf();
    outcome.messages = text.str();
    return outcome;
}

// Directory iteration has no fixed order, so the paths are sorted to make two listings comparable.
// Only paths are compared, so this notices entries added or removed, not changed contents.
std::vector<std::string> entriesUnder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The saved record in a data folder, as the next launch reads it; empty when none is stored.
std::string savedRecord(const std::string& dataFolder) {
    engine::PosixFileSystem files;
    return engine::Preferences(files, dataFolder).getString("FrogRun_SAVE_DATA");
}

} // namespace

TEST(FrogrunRun, BadFlagsAreRefusedClearlyAndWriteNothing) {
    test::TempFolder root;
    // The captured output lives in a folder of its own; inside root it would show up in the
    // listing and break the "nothing written" comparison.
    test::TempFolder messages;
    root.write("bad_input.json", R"([{"t": -1, "type": "down", "x": 1, "y": 1}])");
    root.write("a_file", "not a folder");
    // The folder is given mode 0555, which allows listing and entering it but not creating
    // anything inside, so locked/data cannot be made.
    std::filesystem::create_directories(root.file("locked"));
    ::chmod(root.file("locked").c_str(), 0555);
    const std::string data = root.file("data");
    struct Case {
        std::vector<std::string> args;
        std::string message;
        bool needsPermissions = false; // a locked folder is no obstacle to root
    };
    // The messages are fragments to be found somewhere in the output. Some hold full paths built
    // from root, since the temporary folder's name is known only at run time.
    const std::vector<Case> cases = {
        {{"--seconds", "-1"}, "--seconds wants a number of seconds, 0 or more"},
        {{"--dt", "-0.5"}, "--dt wants seconds above 0"},
        {{"--input", root.file("missing.json")}, "missing.json: no such file"},
        {{"--input", root.file("bad_input.json")}, "cannot be used"},
        {{"--data-dir", root.file("a_file/data")}, "is a file, not a folder"},
        {{"--data-dir", root.file("locked/data")}, "cannot be written", true},
        {{"--record", root.file("no_folder/session.json")},
         "the folder \"" + root.file("no_folder") + "\" does not exist"},
        {{"--record", root.path()}, "is a folder, not a file"},
        {{"--log", root.file("no_folder/frogrun.log")}, "does not exist"},
        {{"--screenshot", root.file("no_folder/a.png"), "--at", "0"}, "does not exist"},
    };
    // Taken after the fixtures exist and before the first launch. Each case is compared with this
    // same list, so a file left by one case would fail the later ones as well.
    const std::vector<std::string> before = entriesUnder(root.path());
    for (const Case& c : cases) {
        // Permission bits do not stop root, so under root the launch would succeed and the case
        // would prove nothing.
        if (c.needsPermissions && ::geteuid() == 0) continue;
        // Two frames keep the launch short even if a bad value were accepted, so the test would
        // fail instead of running on.
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end()); // a later --data-dir wins
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        Outcome outcome = runFrogrun(args, messages.file("out.txt"));
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.messages.find(c.message), std::string::npos) << outcome.messages;
        EXPECT_EQ(entriesUnder(root.path()), before) << "nothing written";
    }
    ::chmod(root.file("locked").c_str(), 0755);
}

TEST(FrogrunRun, ARecordedSessionReplaysTheSameEvents) {
    test::TempFolder root;
    root.write("script.json", R"([
        {"t": 0.1, "type": "down", "x": 270, "y": 300},
        {"t": 0.25, "type": "move", "x": 320.5, "y": 310},
        {"t": 0.4, "type": "move", "x": 200, "y": 330},
        {"t": 0.55, "type": "up", "x": 200, "y": 330},
        {"t": 0.7, "type": "down", "x": 100, "y": 900}])");
    // Both launches use the same data folder and differ only in the input they play and the file
    // they record to. One second is enough for all the events, the last of which is at 0.7.
    auto run = [&](const std::string& input, const std::string& record) {
        return runFrogrun({"--headless", "--seconds", "1", "--data-dir", root.file("data"), "--input",
                           root.file(input), "--record", root.file(record)},
                          root.file("messages.txt"));
    };
    Outcome first = run("script.json", "first.json");
    ASSERT_EQ(first.status, 0) << first.messages;
    engine::PosixFileSystem files;
    // Both files go through the same loader, so the comparison is between events and not between
    // ways of writing the JSON.
    auto script = engine::ScriptedInput::load(files, root.file("script.json"));
    auto recorded = engine::ScriptedInput::load(files, root.file("first.json"));
    ASSERT_TRUE(script && recorded);
    // Must stop the test when the counts differ, as the loop indexes both lists by the script's
    // size.
    ASSERT_EQ(recorded->events().size(), script->events().size());
    for (std::size_t i = 0; i < script->events().size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        // The recorded time has to be the script's own, within rounding of the last few bits: an
        // event at 0.55 may not come back as a time shortened for printing.
        EXPECT_DOUBLE_EQ(recorded->events()[i].time, script->events()[i].time);
        EXPECT_EQ(recorded->events()[i].type, script->events()[i].type);
        EXPECT_EQ(recorded->events()[i].position, script->events()[i].position);
    }
    Outcome replay = run("first.json", "replay.json");
    ASSERT_EQ(replay.status, 0) << replay.messages;
    // Compares the text of the two files, so a recording of a recording has to be identical and
    // not merely equivalent.
    EXPECT_EQ(root.read("replay.json"), root.read("first.json")) << "the replay applies the same events";
    // No temporary file may remain beside the finished recording.
    EXPECT_FALSE(root.exists("replay.json.tmp"));
}

TEST(FrogrunRun, ARunStoppedBySigtermStillWritesItsRecording) {
    test::TempFolder root;
    root.write("script.json", R"([{"t": 0.0, "type": "down", "x": 10, "y": 20}])");
    // Neither --seconds nor --frames is given, so the signal is what ends this session. It is sent
    // 300 ms after the log appears, by which time the event at 0.0 should have been applied.
    Outcome outcome =
        runFrogrun({"--headless", "--data-dir", root.file("data"), "--input", root.file("script.json"),
                    "--record", root.file("session.json")},
                   root.file("messages.txt"), std::chrono::milliseconds(300), root.file("data/frogrun.log"));
    // Status 0 means that SIGTERM was handled as an ordinary end; the default action would have
    // killed the process and given -1.
    EXPECT_EQ(outcome.status, 0) << outcome.messages;
    engine::PosixFileSystem files;
    auto recorded = engine::ScriptedInput::load(files, root.file("session.json"));
    ASSERT_TRUE(recorded) << outcome.messages;
    EXPECT_EQ(recorded->events().size(), 1u);
}

TEST(FrogrunRun, AFatalSignalLeavesAReportWithABacktraceInTheLogAndTheRecordWhole) {
    test::TempFolder root;
    const std::string data = root.file("data");
    // The signal is sent from outside, so no real memory fault is needed. The 2.5 seconds give the
    // bot time to enter a level and have a record saved, which the end of the test reads back.
    Outcome outcome = runFrogrun({"--headless", "--autoplay", "--data-dir", data}, root.file("messages.txt"),
                                 std::chrono::milliseconds(2500), root.file("data/frogrun.log"), SIGSEGV);
    EXPECT_EQ(outcome.status, -1) << "the signal ends the process as it would have: " << outcome.messages;
    std::ifstream in(root.file("data/frogrun.log"));
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t report = log.find("E fatal signal: SIGSEGV");
    // Stops here when there is no report, because the searches below start from its position. The
    // failure prints at most the last 2000 characters of the log.
    ASSERT_NE(report, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    // Both searches start at the report, so earlier log text cannot match. A missing backtrace
    // gives npos, the largest value of its type, and fails the comparison too.
    EXPECT_LT(log.find("Backtrace:", report), log.find("E end of the crash report", report));
    EXPECT_EQ(log.back(), '\n') << "no line cut short";
    EXPECT_NE(outcome.messages.find("fatal signal: SIGSEGV"), std::string::npos) << "on stderr too";
    // The record the bot's level entries saved reads back whole.
    EXPECT_NE(savedRecord(data).find("\"level\":"), std::string::npos);
    engine::PosixFileSystem files;
    EXPECT_FALSE(engine::Preferences(files, data).hasKey("FrogRun_SAVE_DATA_CORRUPT_1"));
}

namespace {

// The lines of the program's output that report a run.
std::vector<std::string> runLines(const std::string& messages) {
    // Static, so the pattern is compiled once although the tests call this function many times.
    static const std::regex line(
        R"(run=\d+ level=\d+ result=(won|lost) multiplier=\d+ diamonds=\d+ total=\d+)");
    std::vector<std::string> lines;
    std::istringstream in(messages);
    for (std::string text; std::getline(in, text);)
        if (text.rfind("run=", 0) == 0) {
            // regex_match has to cover the whole line, so an added field or trailing text fails as
            // much as a missing one. The failure is reported without ending the function.
            EXPECT_TRUE(std::regex_match(text, line)) << text;
            // A malformed line is kept as well, so that counts and comparisons see what was really
            // printed.
            lines.push_back(text);
        }
    return lines;
}

} // namespace

TEST(FrogrunRun, AutoplayEndsAfterItsRunsWithALinePerRunAndItsRecordingReplaysThem) {
    test::TempFolder root;
    // Two bot runs from seed 3 in an empty data folder are the reference; the later launches are
    // compared with the lines this one prints.
    Outcome bot = runFrogrun({"--headless", "--autoplay", "--runs", "2", "--seed", "3", "--data-dir",
                              root.file("bot"), "--record", root.file("session.json")},
                             root.file("bot.txt"));
    ASSERT_EQ(bot.status, 0) << bot.messages;
    std::vector<std::string> lines = runLines(bot.messages);
    // The count has to be certain before lines[0] is read.
    ASSERT_EQ(lines.size(), 2u) << bot.messages;
    // rfind with position 0 only matches at the start, so this tests a prefix: a fresh folder
    // begins at level 1.
    EXPECT_EQ(lines[0].rfind("run=1 level=1 ", 0), 0u) << lines[0];
    // A headless session leaves its scene to the operating system at exit: what it wrote is all there,
    // the log to its last line, the record saved at the finish, an analytics line per event.
    std::string log = root.read("bot/frogrun.log");
    EXPECT_NE(log.find("frogrun stopping after"), std::string::npos) << log;
    EXPECT_NE(savedRecord(root.file("bot")), "");
    std::string analytics = root.read("bot/analytics.jsonl");
    EXPECT_FALSE(analytics.empty());
    // A final newline shows that the last analytics line was written to its end.
    EXPECT_EQ(analytics.back(), '\n');

    // The recording carries its seed: the replay needs no --seed to be the same session.
    engine::PosixFileSystem files;
    auto recorded = engine::ScriptedInput::load(files, root.file("session.json"));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->seed(), std::optional<std::uint32_t>(3));
    // Given its own data folder, so the replay starts without progress, as the bot did.
    Outcome replay = runFrogrun({"--headless", "--input", root.file("session.json"), "--runs", "2",
                                 "--data-dir", root.file("replay")},
                                root.file("replay.txt"));
    ASSERT_EQ(replay.status, 0) << replay.messages;
    // Whole lines are compared, so the result, the multiplier and the diamonds and total of each
    // run must agree, not just who won.
    EXPECT_EQ(runLines(replay.messages), lines);

    // The game steps 1/60 s whatever the frame time: the bot and the replay play the same runs at other
    // frame rates.
    for (const char* dt : {"0.03333333333333333", "0.008333333333333333", "0.02"}) {
        // The three frame times are 2 steps, half a step and 1.2 steps of 1/60 s. The last does
        // not divide evenly, so some frames must take one step and others two.
        SCOPED_TRACE(dt);
        // The frame time is part of the folder name, as in bot0.02 and r0.02, so no launch finds
        // progress saved by another.
        Outcome other = runFrogrun({"--headless", "--autoplay", "--runs", "2", "--seed", "3", "--dt", dt,
                                    "--data-dir", root.file(std::string("bot") + dt)},
                                   root.file("other.txt"));
        ASSERT_EQ(other.status, 0) << other.messages;
        EXPECT_EQ(runLines(other.messages), lines);
        Outcome replayed =
            runFrogrun({"--headless", "--input", root.file("session.json"), "--runs", "2", "--seed", "3",
                        "--dt", dt, "--data-dir", root.file(std::string("r") + dt)},
                       root.file("other.txt"));
        ASSERT_EQ(replayed.status, 0) << replayed.messages;
        EXPECT_EQ(runLines(replayed.messages), lines);
    }

    // Asked for more runs than the recording holds, the replay ends once its events are spent.
    Outcome more = runFrogrun({"--headless", "--input", root.file("session.json"), "--runs", "3", "--seed",
                               "3", "--data-dir", root.file("more")},
                              root.file("more.txt"));
    // The two recorded runs are still played and printed as before; it is the missing third that
    // turns the status into 1.
    EXPECT_EQ(more.status, 1);
    EXPECT_EQ(runLines(more.messages), lines);
    EXPECT_NE(more.messages.find("the --input events ran out after 2 of the 3 runs asked for"),
              std::string::npos)
        << more.messages;
}

TEST(FrogrunRun, ASessionThatEndsBeforeItsRunsSaysSoAndFails) {
    test::TempFolder root;
    // Three seconds are too few for the bot to finish even one run, so the time limit ends the
    // session with 0 of 2 done.
    Outcome outcome = runFrogrun(
        {"--headless", "--autoplay", "--runs", "2", "--seconds", "3", "--data-dir", root.file("data")},
        root.file("messages.txt"));
    // Status 1 stands for a session that ran but fell short; a bad option gives 2 in the tests
    // below.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.messages.find("the session ended after 0 of the 2 runs asked for"), std::string::npos)
        << outcome.messages;
}

TEST(FrogrunRun, BadDeveloperRequestsGiveTheUsageOrTheScreensAndWriteNothing) {
    test::TempFolder root;
    const std::string data = root.file("data");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--level", "-1"}, "usage: frogrun"},    {{"--level", "ten"}, "usage: frogrun"},
        {{"--level"}, "usage: frogrun"},          {{"--money", "-5"}, "usage: frogrun"},
        {{"--money", "1e3"}, "usage: frogrun"},   {{"--open"}, "usage: frogrun"},
        {{"--open", "nosuch"}, "no such screen"},
    };
    for (const Case& c : cases) {
        // Only the data folder is checked for being absent, so the captured output can stay in
        // root here.
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        Outcome outcome = runFrogrun(args, root.file("out.txt"));
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.messages.find(c.message), std::string::npos) << outcome.messages;
        EXPECT_FALSE(root.exists("data")) << "nothing written";
    }
}

TEST(FrogrunRun, TheLevelJumpAndTheWipeLastAcrossRestarts) {
    test::TempFolder root;
    const std::string data = root.file("data");
    // Numbers the log files, run1.log, run2.log and so on. Each launch has its own, so a search in
    // the log cannot match a line from an earlier launch.
    int runs = 0;
    std::string log; // of the last run
    auto run = [&](std::vector<std::string> extra) {
        std::string logFile = root.file("run" + std::to_string(++runs) + ".log");
        std::vector<std::string> args = {"--headless", "--seconds", "1.5",  "--data-dir",
                                         data,         "--log",     logFile};
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome outcome = runFrogrun(args, root.file("out.txt"));
        log = root.read("run" + std::to_string(runs) + ".log");
        return outcome;
    };
    Outcome jump = run({"--level", "7", "--money", "300"});
    ASSERT_EQ(jump.status, 0) << jump.messages;
    // This searches the stored text itself, so the order of the fields and the lack of spaces
    // count: money has to come directly before level.
    EXPECT_NE(savedRecord(data).find(R"("money":300,"level":7)"), std::string::npos) << savedRecord(data);
    EXPECT_NE(log.find("levelID  7"), std::string::npos) << "course 7 was built";

    // No --level this time, so a 7 in the log can only come from the saved record.
    Outcome again = run({});
    ASSERT_EQ(again.status, 0) << again.messages;
    EXPECT_NE(log.find("levelID  7"), std::string::npos) << "the next launch resumes there";

    Outcome wipe = run({"--reset-data"});
    ASSERT_EQ(wipe.status, 0) << wipe.messages;
    EXPECT_NE(savedRecord(data).find(R"("money":0,"level":1)"), std::string::npos) << savedRecord(data);

    // Launched without flags after the wipe, to show that the reset record was stored and that no
    // later save brings the old progress back.
    Outcome after = run({});
    ASSERT_EQ(after.status, 0) << after.messages;
    EXPECT_NE(log.find("levelID  1"), std::string::npos);
    EXPECT_EQ(log.find("levelID  7"), std::string::npos) << "the wiped progress never comes back";
    EXPECT_NE(savedRecord(data).find(R"("money":0,"level":1)"), std::string::npos) << savedRecord(data);
}

// What survived a wipe made once the game was up: the boot's build of the saved level, in the random
// generator's state, so every course after it differed from a fresh folder's.
TEST(FrogrunRun, AWipedFolderPlaysAsAFreshOne) {
    test::TempFolder root;
    // Seed, level and number of runs are the same in each call, so only the state of the data
    // folder and the extra flags can change the returned lines.
    auto runLine = [&](const std::string& data, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--autoplay", "--runs", "1",          "--seed",
                                         "1",          "--level",    "20",     "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome outcome = runFrogrun(args, root.file("messages.txt"));
        EXPECT_EQ(outcome.status, 0) << outcome.messages;
        std::istringstream lines(outcome.messages);
        std::string runs;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("run=", 0) == 0) runs += line + "\n";
        return runs;
    };
    const std::string fresh = runLine(root.file("fresh"), {});
    // Without this check two launches that printed no runs would return equal empty strings, and
    // the final comparison would pass.
    ASSERT_NE(fresh.find("run=1 level=20"), std::string::npos) << fresh;
    const std::string used = root.file("used");
    // The results of these two launches are not compared; they only fill the folder, so they have
    // to come before the wipe.
    runLine(used, {});                // leaves level 20 saved, so the next boot builds it
    runLine(used, {"--level", "20"}); // and one more, for good measure
    // The fixed --level 20 is given along with --reset-data. Equal lines therefore also show that
    // the requested level holds after the wipe, which alone would leave level 1.
    EXPECT_EQ(runLine(used, {"--reset-data"}), fresh);
}

TEST(FrogrunRun, LevelZeroIsRefusedWithTheRangeAndLeavesNothing) {
    test::TempFolder root;
    const std::string data = root.file("data");
    // 0 is the value just below the allowed range, which ends at the largest signed 32-bit number.
    Outcome outcome = runFrogrun({"--headless", "--seconds", "1.5", "--data-dir", data, "--level", "0"},
                                 root.file("out.txt"));
    EXPECT_EQ(outcome.status, 2) << "a bad option";
    EXPECT_NE(outcome.messages.find("--level wants a whole number from 1 to 2147483647"), std::string::npos)
        << outcome.messages;
    EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is written for a bad option";
}

#endif // __EMSCRIPTEN__
