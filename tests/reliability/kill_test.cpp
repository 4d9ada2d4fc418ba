// The kill test: a program saving a record in a loop is killed with SIGKILL at seeded random moments;
// after each kill the file loads, holds one of the records written, and the round never goes back
// past the last save the program reported. Once through the stored preferences, once through the
// player's record (User.save()). FROG_KILL_ROUNDS sets the number of kills of each (scripts/kill-test).

#include "engine/io/preferences.h"
#include "game/core/game_data.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/reliability/save_loop/record_text.h"
#include "tests/support/log_capture.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct KilledRun {
    int lastReported = 0; // the last "saved n" read before the kill
    bool killed = false;  // false when the program ended by itself (a failure)
};

// Waits (at most a few seconds) for the first whole line the save loop prints, so the delay before a
// kill is counted from its first save, whatever the start-up costs on a loaded or instrumented machine.
void awaitFirstLine(int fd, std::string& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return; // the program ended
        output.append(buffer, static_cast<std::size_t>(n));
    }
}

// Starts the save loop, lets it run for `delay` (counted from its first save unless `duringStartUp`),
// kills it, and collects what it reported.
KilledRun runAndKill(const std::string& folder, const std::string& mode, unsigned seed,
                     std::chrono::microseconds delay, bool duringStartUp) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::string seedText = std::to_string(seed);
        ::execl(FROG_SAVE_LOOP, FROG_SAVE_LOOP, folder.c_str(), seedText.c_str(), mode.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    if (!duringStartUp) awaitFirstLine(pipeEnds[0], output);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    KilledRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    // Only whole lines count: a line cut by the kill was not yet reported.
    std::size_t end = output.rfind('\n');
    if (end != std::string::npos) {
        std::size_t start = output.rfind("saved ", end);
        if (start != std::string::npos) run.lastReported = std::atoi(output.c_str() + start + 6);
    }
    return run;
}

int rounds() {
    const char* text = std::getenv("FROG_KILL_ROUNDS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 30;
}

// The round a reloaded folder holds (0 for none yet); a test failure when the record is not one written.
using ReadRound = std::function<int(engine::Preferences&)>;

int preferencesRound(engine::Preferences& prefs) {
    int count = prefs.getInt("count", 0);
    if (count > 0) {
        EXPECT_EQ(prefs.getString("record"), test::recordText(count)) << "the record of round " << count;
    }
    return count;
}

int userRound(engine::Preferences& prefs) {
    if (!prefs.hasKey("FrogRun_SAVE_DATA")) return 0;
    game::GameDataReading reading = game::GameDataFromJson(prefs.getString("FrogRun_SAVE_DATA"));
    EXPECT_EQ(reading.outcome, game::GameDataReading::Outcome::Complete);
    game::GameData expected;
    test::fillRecord(expected, reading.data.money);
    EXPECT_EQ(reading.data, expected) << "the record of round " << reading.data.money;
    return reading.data.money;
}

void killAndReload(const std::string& mode, const ReadRound& readRound) {
    test::TempFolder dir;
    engine::PosixFileSystem fs;
    std::mt19937 random(20261223);
    // Up to 20 ms after the first save: a few dozen saves at most, so the run stays short. One kill in
    // eight lands during start-up instead (loading, the first save).
    std::uniform_int_distribution<int> delay(0, 20000);
    std::uniform_int_distribution<int> oneIn(0, 7);
    int durable = 0;
    int kills = 0;
    for (int round = 0; round < rounds(); ++round) {
        bool duringStartUp = oneIn(random) == 0;
        KilledRun run =
            runAndKill(dir.path(), mode, random(), std::chrono::microseconds(delay(random)), duringStartUp);
        SCOPED_TRACE(mode + " round " + std::to_string(round));
        ASSERT_TRUE(run.killed) << "the save loop stopped by itself";
        test::LogCapture log;
        engine::Preferences prefs(fs, dir.path());
        ASSERT_TRUE(log.errors().empty()) << log.errors().front();
        ASSERT_TRUE(prefs.setAsidePath().empty()) << "the file was torn";
        int reached = readRound(prefs);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_GE(reached, std::max(durable, run.lastReported)) << "a reported save was lost";
        kills += !duringStartUp;
        durable = reached;
    }
    std::printf(
        "kill test (%s): %d kills, %d of them while saving, the rest during start-up; %d rounds saved\n",
        mode.c_str(), rounds(), kills, durable);
    EXPECT_GE(durable, kills) << "each kill while saving follows at least one save";
}

} // namespace

TEST(KillTest, AKilledPreferencesSaveLeavesARecordWrittenAndNeverOlderThanReported) {
    killAndReload("prefs", preferencesRound);
}

TEST(KillTest, AKilledUserSaveLeavesARecordWrittenAndNeverOlderThanReported) {
    killAndReload("user", userRound);
}
