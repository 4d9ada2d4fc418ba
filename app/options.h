#pragma once
// The command line of `frogrun`: every flag, its value and its check, and the usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Screenshot {
    std::string file;
    double at = 0; // game seconds
};

struct Options {
    bool help = false;    // -h or --help: print the usage and exit
    bool version = false; // --version: print the version and exit
    bool headless = false;
    bool demo = false;             // the engine's demo scene instead of the game
    bool offline = false;          // the network is reported unreachable
    bool verbose = false;          // trace lines on the terminal too, not only in the log
    bool autoplay = false;         // a bot plays through the pointer
    std::optional<int> runs;       // stop after this many results, with one line per run on stdout
    std::optional<int> statsEvery; // a line of memory and object figures every this many results
    std::optional<double> seconds; // stop after this much real time since launch
    std::optional<long> frames;    // stop after this many frames
    double dt = 1.0 / 60.0;        // fixed frame time of headless runs
    double screenWidth = 540;      // the logical screen, in pixels (--screen)
    double screenHeight = 960;
    std::uint32_t seed = 1;
    bool seedGiven = false; // --seed was given; else a recording's seed, headless 1, a window the clock
    std::string ads;        // what answers the ad gates; empty: the Project asset decides
    std::string dataDir;
    std::string assetsDir;
    std::string inputFile;
    std::string recordFile; // the session's pointer input, written at exit
    std::string logFile;
    std::vector<Screenshot> screenshots;
    // Developer requests, carried out once the game has entered its first level.
    bool resetData = false;   // wipe the saved data first
    std::optional<int> level; // jump to this level (0 is refused by the tool, with an error line)
    std::optional<int> money; // with this many diamonds
    std::string openScreen;   // then open this screen by name
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was good
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();
// "frogrun 1.2.3": what --version prints, and the first line of the log.
std::string versionLine();

} // namespace app
