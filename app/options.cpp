// Reading the command line of frogrun: every flag, its check and its help line.

#include "app/options.h"

#include "frog_version.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace app {

namespace {

// Turns the command line into an Options value or a single error text. One table holds each flag's
// value name, help text and check; makeParser feeds it to CLI11, and parseOptions then walks the
// parsed flags in the order typed and lets each table entry check and store its own value.
// Conflicts between flags are examined only after the whole line has been applied. The number
// helpers accept a text only when all of it is a number, and return nothing otherwise, which each
// entry turns into its own message.
std::optional<double> toNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    double value = 0;
    try {
        // stod stops quietly at the first character it cannot use and throws on text with no
        // number or one out of range. For "1.5s" it returns 1.5 with used = 3, and the length
        // check below refuses it because the text has 4 characters.
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // stod also reads "nan" and "inf". They must be stopped here, since a NaN makes comparisons
    // such as *n < 0 false and would slip through the range checks of the callers.
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> toWhole(const std::string& text) {
    long long value = 0;
    // from_chars takes no leading space and no plus sign, and reports empty text and overflow
    // through ec. Comparing end with the end of the text refuses leftovers, as in "12x".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

using ApplyFlag = std::function<std::string(Options&, const std::string&)>;

// A whole number from `lo` to `hi` into an optional int field; `error` otherwise.
ApplyFlag wholeInto(std::optional<int> Options::*field, long lo, long hi, std::string error) {
    // The lambda captures by value because it is stored in the table and runs long after wholeInto
    // has returned; a reference to a parameter would dangle.
    return [=](Options& o, const std::string& v) {
        auto n = toWhole(v);
        // The range is tested on the long long, before the cast, so a huge number is refused
        // rather than cut down. This relies on lo and hi themselves fitting an int, as the bounds
        // in the table do.
        if (!n || *n < lo || *n > hi) return error;
        o.*field = static_cast<int>(*n);
        return std::string();
    };
}

// One row of the flag table. Whether value is null decides three things: how makeParser registers
// the flag, which complaint explainRefusal gives, and whether parseOptions passes a text to apply
// or an empty string.
struct Flag {
    const char* value; // name of the value in the usage text, or nullptr for a switch
    const char* help;
    // Applies the value; returns an error text, empty when it was good.
    ApplyFlag apply;
};

// The table is built once, on the first call, and shared by the parser, the error texts and the
// apply step. Keys carry their leading dashes because parseOptions looks them up by the option
// name CLI11 returns. Being a map, it hands flags to the parser in alphabetical order, whatever
// their order here.
const std::map<std::string, Flag>& flags() {
    static const std::map<std::string, Flag> table = {
        {"--demo",
         {nullptr, "show the engine's demo scene (shapes, fog, sky, particles) instead of the game",
          [](Options& o, const std::string&) {
              o.demo = true;
              return std::string();
          }}},
        {"--verbose",
         {nullptr,
          "print trace lines on the terminal too (by default only warnings and errors; the log has all)",
          [](Options& o, const std::string&) {
              o.verbose = true;
              return std::string();
          }}},
        {"--offline",
         {nullptr, "report the network as unreachable",
          [](Options& o, const std::string&) {
              o.offline = true;
              return std::string();
          }}},
        {"--autoplay",
         {nullptr, "a bot plays as a person would (seeded by --seed); one line per run on stdout",
          [](Options& o, const std::string&) {
              o.autoplay = true;
              return std::string();
          }}},
        {"--runs",
         {"N", "stop after N results, printing one line per run on stdout",
          wholeInto(&Options::runs, 1, 1000000000L, std::string("--runs wants a whole number, 1 or more"))}},
        {"--stats-every",
         {"K",
          "every K results, one line on stdout: resident memory, scene objects, tweens, pooled objects "
          "(with --autoplay or --runs)",
          wholeInto(&Options::statsEvery, 1, 1000000000L,
                    std::string("--stats-every wants a whole number, 1 or more"))}},
        {"--headless",
         {nullptr, "no window and no audio device; a virtual 540 x 960 screen",
          [](Options& o, const std::string&) {
              o.headless = true;
              return std::string();
          }}},
        {"--seconds",
         {"S",
          "stop after S seconds of the game's unscaled clock (headless the frames' --dt, in a window the "
          "wall clock)",
          [](Options& o, const std::string& v) {
              auto n = toNumber(v);
              if (!n || *n < 0) return std::string("--seconds wants a number of seconds, 0 or more");
              o.seconds = *n;
              return std::string();
          }}},
        {"--frames",
         {"N", "stop after N frames",
          [](Options& o, const std::string& v) {
              auto n = toWhole(v);
              if (!n || *n < 0) return std::string("--frames wants a whole number, 0 or more");
              o.frames = *n;
              return std::string();
          }}},
        {"--dt",
         {"S", "frame time of headless runs in seconds (default 1/60)",
          [](Options& o, const std::string& v) {
              auto n = toNumber(v);
              // The bounds differ: 0 is refused while exactly 1 is accepted.
              if (!n || *n <= 0 || *n > 1) return std::string("--dt wants seconds above 0, at most 1");
              o.dt = *n;
              return std::string();
          }}},
        {"--ads",
         {"MODE",
          "what answers the ad gates: instant (success at once, the default), test (a test network: "
          "full-screen test ads and banner strips), nofill (failure at once), slow (never: the 15 s "
          "time-out ends the wait), off (ads switched off); default: the Project asset's AdNetwork",
          [](Options& o, const std::string& v) {
              // The match is exact and in lower case. An empty text fails it too, so an empty ads
              // field can only mean that the flag was not given.
              if (v != "instant" && v != "test" && v != "nofill" && v != "slow" && v != "off")
                  return std::string("--ads wants one of instant, test, nofill, slow, off");
              o.ads = v;
              return std::string();
          }}},
        {"--screen",
         {"WxH", "the screen's size in logical pixels (default 540x960), to see the game at another aspect",
          [](Options& o, const std::string& v) {
              // The text is split at the first lower-case x: "540x960" gives 540 and 960. With
              // "540x960x2" the height text is "960x2", which toWhole refuses, and without an x
              // both sides stay empty. Neither field is written until both numbers have passed.
              const auto x = v.find('x');
              auto w = x == std::string::npos ? std::nullopt : toWhole(v.substr(0, x));
              auto h = x == std::string::npos ? std::nullopt : toWhole(v.substr(x + 1));
              if (!w || !h || *w < 100 || *h < 100 || *w > 4000 || *h > 4000)
                  return std::string("--screen wants WIDTHxHEIGHT, each 100 .. 4000 pixels");
              o.screenWidth = double(*w);
              o.screenHeight = double(*h);
              return std::string();
          }}},
        {"--seed",
         {"N",
          "seed of the random generator (default: the seed of an --input recording, else 1 headless and "
          "the clock in a window; logged)",
          [](Options& o, const std::string& v) {
              auto n = toWhole(v);
              // 4294967295 is the largest 32-bit unsigned value, so the cast below cannot change
              // the number.
              if (!n || *n < 0 || *n > 4294967295L)
                  return std::string("--seed wants a whole number from 0 to 4294967295");
              o.seed = static_cast<std::uint32_t>(*n);
              // The default seed is 1 as well, so the value alone cannot tell "--seed 1" from no
              // flag; this records the difference.
              o.seedGiven = true;
              return std::string();
          }}},
        {"--data-dir",
         {"DIR",
          "folder for the saved record, log and analytics (default: the user's "
          "preference folder)",
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--data-dir wants a folder");
              o.dataDir = v;
              return std::string();
          }}},
        {"--assets",
         {"DIR", "overlay resource folder, searched before the packaged assets",
          [](Options& o, const std::string& v) {
              // An empty string in Options stands for a flag that was not given, and
              // checkStartupPaths skips such paths. An empty value is therefore refused here
              // instead of passing for an absent flag.
              if (v.empty()) return std::string("--assets wants a folder");
              o.assetsDir = v;
              return std::string();
          }}},
        {"--input",
         {"FILE", "scripted pointer events (JSON) to play instead of a person",
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--input wants a file");
              o.inputFile = v;
              return std::string();
          }}},
        {"--record",
         {"FILE", "write the session's pointer input to FILE at exit, for --input to replay",
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--record wants a file");
              o.recordFile = v;
              return std::string();
          }}},
        {"--log",
         {"FILE", "log file (default: frogrun.log in the data folder)",
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--log wants a file");
              o.logFile = v;
              return std::string();
          }}},
        {"--screenshot",
         {"FILE", "write a PNG of the screen at the time given by the next --at",
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--screenshot wants a file");
              // The time -1 marks a screenshot still waiting for its --at. It has to be negative
              // because 0 is a valid time; parseOptions refuses the line if any -1 is left at the
              // end.
              o.screenshots.push_back({v, -1});
              return std::string();
          }}},
        {"--reset-data",
         {nullptr, "developer: wipe the saved data (every stored preference) and start from level 1",
          [](Options& o, const std::string&) {
              o.resetData = true;
              return std::string();
          }}},
        {"--level",
         {"N", "developer: enter level N once the game has started (the saved level changes)",
          wholeInto(&Options::level, 1, INT_MAX,
                    "--level wants a whole number from 1 to " + std::to_string(INT_MAX))}},
        {"--money",
         {"M", "developer: set the saved diamonds to M on entering the level",
          wholeInto(&Options::money, 0, INT_MAX,
                    "--money wants a whole number from 0 to " + std::to_string(INT_MAX))}},
        {"--open",
         {"NAME", "developer: open the screen NAME once the game has started (an unknown name lists them)",
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--open wants a screen name");
              o.openScreen = v;
              return std::string();
          }}},
        {"--at",
         {"S", "game time in seconds of the --screenshot before it",
          [](Options& o, const std::string& v) {
              auto n = toNumber(v);
              if (!n || *n < 0) return std::string("--at wants a number of seconds, 0 or more");
              // --at fills in the latest screenshot only, and only once: in "--screenshot a.png
              // --at 2 --at 3" the second --at finds 2 already stored and is refused. This is why
              // the flags must be applied in the order typed.
              if (o.screenshots.empty() || o.screenshots.back().at >= 0)
                  return std::string("--at must follow a --screenshot");
              o.screenshots.back().at = *n;
              return std::string();
          }}},
    };
    return table;
}

} // namespace

std::string versionLine() {
    return std::string("frogrun ") + FROG_VERSION;
}

namespace {

// The parser: CLI11 splits the command line into flags and values (both "--flag value" and
// "--flag=value"), owns -h/--help and --version, and finds unknown options; each value is then checked by
// the table above, in the order given, so "--screenshot F --at S" pairs as written.
std::unique_ptr<CLI::App> makeParser() {
    auto parser = std::make_unique<CLI::App>(
        "Plays FrogRun in a portrait window; the mouse is the finger, the keyboard and a gamepad steer too.",
        "frogrun");
    parser->set_help_flag("-h,--help", "print this text and exit");
    parser->get_formatter()->label("Usage", "usage");
    parser->get_formatter()->label("Options", "options");
    parser->get_formatter()->label("Subcommands", "commands");
    parser->get_formatter()->column_width(24);
    parser->set_version_flag("--version", versionLine(), "print the version and exit");
    // With extras allowed, CLI11 collects what it does not recognise instead of throwing, and
    // parseOptions reads it back through remaining().
    parser->allow_extras(); // unknown options are ours to report, in our words
    for (const auto& [name, flag] : flags()) {
        // An option takes exactly one value each time it appears. A switch refuses an attached
        // one, so "--demo=false" is an error rather than a way to turn it off.
        CLI::Option* option = flag.value
                                  ? parser->add_option(name, flag.help)->type_name(flag.value)->expected(1)
                                  : parser->add_flag(name, flag.help)->disable_flag_override();
        // Keeps the values of repeated flags instead of refusing the repetition. Several
        // screenshots depend on it; for a plain field, as in "--seed 1 --seed 2", both values are
        // applied and the last one stays.
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    return parser;
}

// Why CLI11 refused the command line, in the words of the rest of our messages: a flag at the end
// without its value, an empty "--flag=", or a switch given a value; otherwise CLI11's own words.
std::string explainRefusal(const std::vector<std::string>& args, const CLI::ParseError& refusal) {
    // Scans the raw arguments again from the left and explains the first one that fits a known
    // mistake. Arguments that are not in the table are passed over.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        auto it = flags().find(name);
        if (it == flags().end()) continue;
        if (!it->second.value && eq != std::string::npos) return name + " takes no value";
        // For "--seed=" the equals sign is at 6 and the length is 7, so the value is empty.
        // Without an equals sign eq is npos and eq + 1 wraps to 0, which cannot equal the length
        // of a name found in the table, so only the last-argument test counts then.
        if (it->second.value && ((eq == std::string::npos && i + 1 == args.size()) || eq + 1 == arg.size()))
            return name + " wants a value (" + it->second.value + ")";
        if (it->second.value && eq == std::string::npos) ++i; // its value, whatever it looks like
    }
    return refusal.what();
}

} // namespace

// Stops at the first problem, so when error is set the options may be only partly filled and
// should not be used. Help and version return early with an empty error, before the table or the
// conflict checks run; callers have to look at those two flags themselves.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::unique_ptr<CLI::App> parser = makeParser();
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes the last argument first
    try {
        parser->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.options.help = true;
        return result;
    } catch (const CLI::CallForVersion&) {
        result.options.version = true;
        return result;
    } catch (const CLI::ParseError& refusal) {
        result.error = explainRefusal(args, refusal);
        return result;
    }
    // Unknown arguments are reported before any value is checked: "--dt 5 --foo" complains about
    // --foo, not about the 5.
    if (std::vector<std::string> rest = parser->remaining(); !rest.empty()) {
        result.error = "unknown option " + rest.front();
        return result;
    }
    // Each flag's values in the order they were given: the n-th time a flag appears takes its n-th value.
    std::map<std::string, std::size_t> seen;
    // parse_order names an option once per appearance, while results() holds all its values
    // together; the counter joins the two. For "--screenshot a --at 1 --screenshot b --at 2" the
    // counts run 0, 0, 1, 1 and the values applied are a, 1, b, 2.
    for (const CLI::Option* option : parser->parse_order()) {
        const std::string name = option->get_name();
        const Flag& flag = flags().at(name);
        std::size_t n = seen[name]++;
        // A switch gets an empty text, which its entry ignores. Should a value be lacking, the
        // empty text is refused by the entry's own check, so the index cannot run past the
        // results.
        std::string value = flag.value && n < option->results().size() ? option->results()[n] : std::string();
        if (std::string error = flag.apply(result.options, value); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    const Options& o = result.options;
    // From here on the rules concern combinations. They wait until all flags are applied, so the
    // order in which the conflicting flags were typed makes no difference.
    if (o.autoplay && !o.inputFile.empty()) {
        result.error = "--autoplay and --input both drive the pointer: give one of them";
        return result;
    }
    if (o.demo && (o.autoplay || o.runs)) {
        result.error = "--autoplay and --runs play the game, not the --demo scene";
        return result;
    }
    if (o.statsEvery && !o.autoplay && !o.runs) {
        result.error = "--stats-every counts results: give it with --autoplay or --runs";
        return result;
    }
    // level and money are tested for being present, not for their value, so "--money 0" conflicts
    // with --demo just as "--money 5" does.
    if (o.demo && (o.resetData || o.level || o.money || !o.openScreen.empty())) {
        result.error =
            "--demo shows no game, so --reset-data, --level, --money and --open cannot be used with it";
        return result;
    }
    // Finds screenshots that never got a time. In "--screenshot a --screenshot b --at 2" the time
    // goes to b, so a still holds -1 and is the one named.
    for (const auto& shot : result.options.screenshots) {
        if (shot.at < 0) {
            result.error = "--screenshot " + shot.file + " wants an --at S after it";
            return result;
        }
    }
    return result;
}

// Builds a new parser just for its help text, so the usage comes from the same table that checks
// the flags.
std::string usage() {
    return makeParser()->help();
}

} // namespace app
