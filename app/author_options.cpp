// Reading the command line of frogrun-author: CLI11 finds the command and splits its flags and
// operands; each command's operands and values are then checked here, in the tools' own words.

#include "app/author_options.h"

#include "frog_version.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <memory>

namespace app {
namespace {

using C = AuthorOptions::Command;

// Turns the argument list of frogrun-author into an AuthorOptions or one error text.
// parseAuthorOptions builds a fresh Parser, lets CLI11 store the raw strings in its Given, then
// has check turn the strings of the chosen command into typed values. CLI11 judges only the shape
// of the line; ranges, missing operands and refused flags are judged in check, so their messages
// keep the tools' wording. An early return with an empty error leaves the command at Help, or at
// Version when that was asked for.
template <class T>
bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no leading plus, and a value too large for T is an
    // error, so the range of T is checked here too.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12x" stops at the x and is refused, though `out` then
    // already holds 12. An empty text is refused as well.
    return ec == std::errc() && ptr == end;
}

// The values of one command's flags and operands as given, before they are checked.
struct Given {
    std::vector<std::string> operands;
    std::string out, table, levels, runs, jobs, seed;
    bool strict = false, json = false;
};

// Keeps the CLI11 objects together with the strings they write to. The options hold references
// into `given`, and `commands` points at subcommands that `app` owns, so a Parser must stay at one
// address; makeParser therefore hands it out on the heap.
struct Parser {
    std::unique_ptr<CLI::App> app;
    std::vector<std::pair<C, CLI::App*>> commands;
    Given given;
};

// `into` is bound by reference and filled during the parse, so it must live as long as the
// command. `value` is only the placeholder in the help text; expected(1) makes the flag take
// exactly one value.
CLI::Option* valueFlag(CLI::App& command, const std::string& name, std::string& into, const char* value,
                       const char* help) {
    return command.add_option(name, into, help)->type_name(value)->expected(1);
}

std::unique_ptr<Parser> makeParser() {
    auto p = std::make_unique<Parser>();
    p->app =
        std::make_unique<CLI::App>("The level tools of FrogRun: export, import, lint, preview and balance "
                                   "the levels (docs/levels.md).",
                                   "frogrun-author");
    CLI::App& app = *p->app;
    app.set_help_flag("-h,--help", "print this text and exit");
    app.get_formatter()->label("Usage", "usage");
    app.get_formatter()->label("Options", "options");
    app.get_formatter()->label("Subcommands", "commands");
    app.get_formatter()->column_width(24);
    app.set_version_flag("--version", authorVersionLine(), "print the version and exit");
    app.footer("Exit status: 0 done, 1 findings or a refused export, 2 a bad command line.");
    app.allow_extras(); // an unknown command is ours to report
    Given& g = p->given;
    // Each command made here is also listed in `commands`, which is how parseAuthorOptions gets
    // from a parsed subcommand back to its Command.
    auto command = [&](C which, const char* name, const char* help) {
        CLI::App* sub = app.add_subcommand(name, help);
        sub->allow_extras(); // unknown flags are reported with the command's name
        p->commands.emplace_back(which, sub);
        return sub;
    };

    CLI::App* exp = command(C::Export, "export", "write the level-group file from authoring scenes");
    exp->add_option("SCENE", g.operands, "authoring scenes");
    valueFlag(*exp, "--out", g.out, "FILE", "the level-group file to write");

    CLI::App* imp = command(C::Import, "import", "write an authoring scene from a level-group file");
    imp->add_option("FILE", g.operands, "the level-group file");
    valueFlag(*imp, "--out", g.out, "SCENE", "the authoring scene to write");

    CLI::App* lint =
        command(C::Lint, "lint",
                "check the levels (default: the game's scenes and level table); exit status 1 on "
                "a finding");
    lint->add_option("SCENE", g.operands, "authoring scenes (default: the game's)");
    valueFlag(*lint, "--table", g.table, "FILE", "the level table (default: the game's)");
    lint->add_flag("--strict", g.strict, "warnings (unused groups) fail it too");
    // The empty group keeps the flag out of the help while it is still parsed. Without it, --out
    // would be reported as an unknown option instead of with the reason check gives.
    valueFlag(*lint, "--out", g.out, "FILE", "(refused: lint writes nothing)")->group("");

    CLI::App* preview =
        command(C::Preview, "preview", "draw a level's course from above as the builder lays it out");
    preview->add_option("LEVEL SCENE", g.operands,
                        "the level number, then authoring scenes (default: the game's)");
    valueFlag(*preview, "--out", g.out, "FILE.png", "the picture to write");
    valueFlag(*preview, "--seed", g.seed, "N", "seed of the course's random choices (default 1)");
    valueFlag(*preview, "--table", g.table, "FILE", "the level table (default: the game's)");

    CLI::App* balance = command(C::Balance, "balance",
                                "the autoplay bot plays each level N times and prints win rate, multiplier, "
                                "diamonds and deaths by cause");
    // Collects stray operands so that check can refuse them. Left as extras they would pass
    // unnoticed, since check reports only extras that look like flags.
    balance->add_option("OPERAND", g.operands, "(refused: balance takes none)")->group("");
    valueFlag(*balance, "--levels", g.levels, "A-B", "the levels to play (default 1-20)");
    valueFlag(*balance, "--runs", g.runs, "N", "runs per level, seeds 1..N (default 20)");
    valueFlag(*balance, "--jobs", g.jobs, "N", "worker processes (default 6)");
    balance->add_flag("--json", g.json, "the table as JSON");
    valueFlag(*balance, "--out", g.out, "FILE", "(refused: balance prints its table)")->group("");
    return p;
}

// Why CLI11 refused the command line, in the tools' words: a flag at the end without its value;
// otherwise CLI11's own words.
std::string explainRefusal(const std::vector<std::string>& args, const CLI::ParseError& refusal) {
    // Looked up by the last argument as typed, so "lint --table" and "lint --table=" both give
    // "--table needs a file".
    static const std::pair<const char*, const char*> wants[] = {
        {"--out", "--out needs a file"},
        {"--table", "--table needs a file"},
        {"--seed", "--seed needs a number from 0 to 4294967295"},
        {"--levels", "--levels needs a range A-B of level numbers, 1 <= A <= B"},
        {"--runs", "--runs needs a number from 1 to 1000"},
        {"--jobs", "--jobs needs a number from 1 to 1000"},
    };
    if (!args.empty())
        for (const auto& [flag, message] : wants)
            if (args.back() == flag || args.back() == std::string(flag) + "=") return message;
    return refusal.what();
}

// Checks the values the command was given and moves them into `o`; the error, or empty.
std::string check(const CLI::App& sub, const Given& g, AuthorOptions& o) {
    // Extras are what CLI11 could not place. A lone "-" does not count as a flag, hence the size
    // test.
    if (std::vector<std::string> rest = sub.remaining(); !rest.empty()) {
        const std::string& first = rest.front();
        if (first.size() > 1 && first[0] == '-')
            return "unknown option \"" + first + "\" for " + sub.get_name();
    }
    // get_option throws for a flag the command does not define. --out and --table are therefore
    // looked up with get_option_no_throw first, while the other flags are asked for only under the
    // command that has them.
    auto given = [&](const char* flag) { return sub.get_option(flag)->count() > 0; };
    // Tells a flag given with an empty value from one not given at all; after this, an empty o.out
    // means that --out was absent.
    if (sub.get_option_no_throw("--out") && given("--out") && g.out.empty()) return "--out needs a file";
    o.out = g.out;
    if (sub.get_option_no_throw("--table") && given("--table") && g.table.empty())
        return "--table needs a file";
    o.table = g.table;
    // Relies on the caller having set o.command already.
    switch (o.command) {
    case C::Export:
        if (g.operands.empty()) return "export needs at least one authoring scene";
        if (o.out.empty()) return "export needs --out FILE";
        o.scenes = g.operands;
        break;
    case C::Import:
        if (g.operands.size() != 1) return "import needs exactly one level-group file";
        if (o.out.empty()) return "import needs --out SCENE";
        o.input = g.operands[0];
        break;
    case C::Lint:
        if (!o.out.empty()) return "lint writes nothing; --out is not for it";
        o.strict = g.strict;
        o.scenes = g.operands;
        break;
    case C::Preview:
        // The seed is a 32-bit unsigned number, so number itself refuses "-1" and "4294967296".
        // Without the flag the default of 1 stays.
        if (given("--seed") && !number(g.seed, o.seed)) return "--seed needs a number from 0 to 4294967295";
        // The empty test must come first, as operands[0] is read next. "0" is a number but fails
        // the last test.
        if (g.operands.empty() || !number(g.operands[0], o.level) || o.level < 1)
            return "preview needs a level number (1 or more)";
        if (o.out.empty()) return "preview needs --out FILE.png";
        // "preview 3 a.json b.json" gives level 3 and two scenes; "preview 3" leaves the scenes
        // empty, which later selects the game's own.
        o.scenes.assign(g.operands.begin() + 1, g.operands.end());
        break;
    case C::Balance: {
        if (given("--levels")) {
            // Splits at the first dash: "5-12" gives 5 and 12. "7" has no dash, "5-" and "-3"
            // leave one side empty, and "9-4" runs backwards, so all four are refused.
            std::size_t dash = g.levels.find('-');
            if (dash == std::string::npos || !number(g.levels.substr(0, dash), o.firstLevel) ||
                !number(g.levels.substr(dash + 1), o.lastLevel) || o.firstLevel < 1 ||
                o.lastLevel < o.firstLevel)
                return "--levels needs a range A-B of level numbers, 1 <= A <= B";
        }
        // Both flags share one rule and differ only in text and target. The number is written
        // straight into the option, whose default survives when the flag is absent.
        for (auto [flag, text, target] :
             {std::tuple{"--runs", &g.runs, &o.runs}, std::tuple{"--jobs", &g.jobs, &o.jobs}})
            if (given(flag) && (!number(*text, *target) || *target < 1 || *target > 1000))
                return std::string(flag) + " needs a number from 1 to 1000";
        if (!g.operands.empty()) return "balance takes no operands, only --levels, --runs, --jobs and --json";
        if (!o.out.empty()) return "balance prints its table; --out is not for it";
        o.json = g.json;
        break;
    }
    // Neither is in the Parser's command list, so parseAuthorOptions returns for them without
    // calling check.
    case C::Help:
    case C::Version:
        break;
    }
    return "";
}

} // namespace

std::string authorVersionLine() {
    return std::string("frogrun-author ") + FROG_VERSION;
}

std::string authorUsage() {
    // The All mode spells out the options of every command, not just the command names.
    return makeParser()->app->help("", CLI::AppFormatMode::All);
}

// Exactly one outcome is reported: a non-empty error, or options ready to use. On an error the
// options may be half filled and must not be used.
AuthorParseResult parseAuthorOptions(const std::vector<std::string>& args) {
    AuthorParseResult result;
    AuthorOptions& o = result.options;
    if (args.empty()) {
        result.error = "no command";
        return result;
    }
    if (args[0] == "help") return result; // as --help
    std::unique_ptr<Parser> parser = makeParser();
    // The original order is still needed afterwards, because explainRefusal looks at the last
    // argument typed.
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes the last argument first
    try {
        // CLI11 reports help and version requests as exceptions too. They derive from ParseError,
        // so their handlers must stand before the general one or --help would end as an error.
        parser->app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return result;
    } catch (const CLI::CallForAllHelp&) {
        return result;
    } catch (const CLI::CallForVersion&) {
        o.command = C::Version;
        return result;
    } catch (const CLI::ParseError& refusal) {
        result.error = explainRefusal(args, refusal);
        return result;
    }
    for (const auto& [which, sub] : parser->commands) {
        if (sub->parsed()) {
            o.command = which;
            // The command is set first because check switches on it.
            result.error = check(*sub, parser->given, o);
            return result;
        }
    }
    // No subcommand matched, so the words were kept as extras of the app itself: "lnt a.json"
    // gives unknown command "lnt".
    std::vector<std::string> rest = parser->app->remaining();
    result.error = rest.empty() ? "no command" : "unknown command \"" + rest.front() + "\"";
    return result;
}

} // namespace app
