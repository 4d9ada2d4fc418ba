// The command line: good flags, and a clear error for each bad one.

#include "app/options.h"

#include <gtest/gtest.h>

using app::parseOptions;

// Checks the game's command line without starting the game: parseOptions takes the arguments
// without a program name and returns an error text beside the options. Tests of good flags require
// an empty error first and then read the values. The table of bad flags looks for a fragment of
// the message, so its wording may grow around that fragment. The remaining tests cover the usage
// and version texts and what happens when flags repeat or look like values.
TEST(Options, GoodFlagsAreRead) {
    // Mixes the two spellings, --frames=30 and --seconds 2.5, in one line, and gives --screenshot
    // twice, each with its own --at.
    auto r = parseOptions({"--headless", "--seconds", "2.5",          "--frames=30", "--dt",         "0.02",
                           "--seed",     "7",         "--data-dir",   "/tmp/d",      "--assets",     "over",
                           "--input",    "in.json",   "--log",        "l.txt",       "--screenshot", "a.png",
                           "--at",       "1",         "--screenshot", "b.png",       "--at",         "3"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "over");
    EXPECT_EQ(o.inputFile, "in.json");
    EXPECT_EQ(o.logFile, "l.txt");
    // Must stop the test on a wrong count, since the second entry is read below.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_DOUBLE_EQ(o.screenshots[1].at, 3);
    // Flags that were not given stay off: no bot and no number of runs.
    EXPECT_FALSE(o.autoplay);
    EXPECT_FALSE(o.runs);
}

TEST(Options, AutoplayAndRunsAreRead) {
    auto bot = parseOptions({"--autoplay", "--runs", "20", "--seed", "4"});
    ASSERT_EQ(bot.error, "");
    EXPECT_TRUE(bot.options.autoplay);
    EXPECT_EQ(bot.options.runs, 20);
    // A replay counts its runs as well.
    auto replay = parseOptions({"--input", "in.json", "--runs=3"});
    ASSERT_EQ(replay.error, "");
    EXPECT_FALSE(replay.options.autoplay);
    EXPECT_EQ(replay.options.runs, 3);
}

// Seeds span the whole unsigned 32-bit range, also where `long` is 32 bits (the web build).
TEST(Options, TheLargestSeedIsRead) {
    // This is 2 to the power 32, minus 1. It lies above 2147483647, the largest value of a signed
    // 32-bit type, so parsing through one would lose it.
    auto r = parseOptions({"--seed", "4294967295"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 4294967295u);
}

TEST(Options, DeveloperRequestsAreRead) {
    auto r = parseOptions({"--reset-data", "--level", "7", "--money=300", "--open", "LotteryUI"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.resetData);
    EXPECT_EQ(r.options.level, 7);
    EXPECT_EQ(r.options.money, 300);
    EXPECT_EQ(r.options.openScreen, "LotteryUI");
    // The upper bound itself is accepted for both flags; one more, 2147483648, is refused for
    // --level in the table of bad flags.
    auto last = parseOptions({"--level", "2147483647", "--money", "2147483647"});
    ASSERT_EQ(last.error, "");
    EXPECT_EQ(last.options.level, 2147483647);
    EXPECT_EQ(last.options.money, 2147483647);
    // An empty command line is valid and asks for nothing, so a plain launch leaves the saved
    // progress alone.
    auto none = parseOptions({});
    EXPECT_FALSE(none.options.resetData || none.options.level || none.options.money);
}

TEST(Options, StatsEveryCountsResultsOfAPlayingSession) {
    auto r = parseOptions({"--headless", "--autoplay", "--runs", "300", "--stats-every=50"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.statsEvery, 50);
    // --runs is enough on its own here, without --autoplay. With neither of them --stats-every is
    // refused, as the last row of the bad flags shows.
    EXPECT_EQ(parseOptions({"--runs", "3", "--stats-every", "1"}).error, "");
    EXPECT_FALSE(parseOptions({"--autoplay"}).options.statsEvery);
}

TEST(Options, BadFlagsAreRefusedWithAReason) {
    // Each case holds arguments and a part of the expected message. The rows cover missing values,
    // text after a number such as 2x, numbers outside the range and flags that do not go together.
    // A number like 99999999999 has to be refused rather than cut down to 32 bits.
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seconds"}, "--seconds wants a value"},
        {{"--seconds", "-1"}, "--seconds wants a number"},
        {{"--seconds", "nan"}, "--seconds wants a number"},
        {{"--seconds", "2x"}, "--seconds wants a number"},
        {{"--frames", "1.5"}, "--frames wants a whole number"},
        {{"--dt", "0"}, "--dt wants seconds above 0"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--seed", "99999999999"}, "--seed wants a whole number"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--at", "2"}, "--at must follow a --screenshot"},
        {{"--screenshot", "x.png"}, "wants an --at S after it"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--runs", "0"}, "--runs wants a whole number, 1 or more"},
        {{"--runs", "2.5"}, "--runs wants a whole number"},
        {{"--runs", "99999999999"}, "--runs wants a whole number"},
        {{"--autoplay=1"}, "--autoplay takes no value"},
        {{"--autoplay", "--input", "a.json"}, "--autoplay and --input both drive the pointer"},
        {{"--demo", "--runs", "2"}, "play the game, not the --demo scene"},
        {{"--level"}, "--level wants a value"},
        {{"--level", "-1"}, "--level wants a whole number from 1 to 2147483647"},
        {{"--level", "0"}, "--level wants a whole number from 1 to 2147483647"},
        {{"--level", "seven"}, "--level wants a whole number"},
        {{"--level", "2.5"}, "--level wants a whole number"},
        {{"--level", "2147483648"}, "--level wants a whole number"},
        {{"--money", "-5"}, "--money wants a whole number from 0"},
        {{"--money", ""}, "--money wants a whole number"},
        {{"--money"}, "--money wants a value"},
        {{"--open"}, "--open wants a value"},
        {{"--open", ""}, "--open wants a screen name"},
        {{"--reset-data=1"}, "--reset-data takes no value"},
        {{"--demo", "--level", "3"}, "--demo shows no game"},
        {{"--autoplay", "--stats-every", "0"}, "--stats-every wants a whole number, 1 or more"},
        {{"--autoplay", "--stats-every", "ten"}, "--stats-every wants a whole number"},
        {{"--stats-every", "10"}, "--stats-every counts results: give it with --autoplay or --runs"},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        // Arguments that are wrongly accepted give an empty error, in which no fragment is found,
        // so they fail here too. Every row has at least one argument, which makes args[0] valid.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[0] << " gave: " << r.error;
    }
}

TEST(Options, UsageListsEveryFlag) {
    // The list below is kept by hand: a new flag is only covered once it is added here as well as
    // to the usage text.
    std::string text = app::usage();
    for (const char* flag :
         {"--headless", "--demo",        "--offline", "--seconds", "--frames", "--dt",
          "--seed",     "--data-dir",    "--assets",  "--input",   "--log",    "--screenshot",
          "--at",       "--reset-data",  "--level",   "--money",   "--open",   "--autoplay",
          "--runs",     "--stats-every", "--verbose", "--version"})
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
}

TEST(Options, HelpAndVersionStopBeforeAnythingElse) {
    // Help is asked for after another flag, to show that it does not have to come first.
    for (const char* flag : {"-h", "--help"})
        EXPECT_TRUE(parseOptions({"--headless", flag}).options.help) << flag;
    auto version = parseOptions({"--version"});
    ASSERT_EQ(version.error, "");
    EXPECT_TRUE(version.options.version);
    // Tests only the start of the line, so the version after the name can change freely.
    EXPECT_EQ(app::versionLine().rfind("frogrun ", 0), 0u);
    EXPECT_NE(app::usage().find("--version"), std::string::npos);
}

TEST(Options, ARepeatedFlagTakesItsLastValueAndScreenshotsPairInOrder) {
    // For --seed the later value replaces the earlier one, 3 and then 9, across both spellings.
    // Screenshots add up instead, and each --at belongs to the --screenshot before it: a.png gets
    // 1 and b.png gets 2.
    auto r = parseOptions(
        {"--seed=3", "--screenshot", "a.png", "--at=1", "--seed", "9", "--screenshot=b.png", "--at", "2"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 9u);
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    EXPECT_EQ(r.options.screenshots[0].file, "a.png");
    EXPECT_DOUBLE_EQ(r.options.screenshots[0].at, 1);
    EXPECT_DOUBLE_EQ(r.options.screenshots[1].at, 2);
    // A value that looks like a flag is still the value of the flag before it.
    EXPECT_NE(parseOptions({"--seconds", "--headless"}).error.find("--seconds wants a number"),
              std::string::npos);
    // Nothing after the equals sign counts as a missing value, not as a bad number. The whole
    // message is compared here, including the placeholder in brackets.
    EXPECT_EQ(parseOptions({"--seconds="}).error, "--seconds wants a value (S)");
    // The game takes no operands, so a bare word is reported as an unknown option.
    EXPECT_EQ(parseOptions({"stray"}).error, "unknown option stray");
}
