// Parsing the command line of frogrun-author.

#include "app/author_options.h"

#include <charconv>

namespace app {
namespace {

template <class T>
bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string authorUsage() {
    return "usage: frogrun-author COMMAND ...\n"
           "  export SCENE... --out FILE       write the level-group file from authoring scenes\n"
           "  import FILE --out SCENE          write an authoring scene from a level-group file\n"
           "  lint [SCENE...] [--table FILE] [--strict]\n"
           "                                   check the levels (default: the game's scenes and level "
           "table);\n"
           "                                   --strict: warnings (unused groups) fail it too\n"
           "  preview LEVEL --out FILE.png [--seed N] [--table FILE] [SCENE...]\n"
           "                                   draw a level's course from above as the builder lays it out\n"
           "  balance [--levels A-B] [--runs N] [--jobs N] [--json]\n"
           "                                   the autoplay bot plays each level N times (seeds 1..N, "
           "default 20,\n"
           "                                   levels 1-20, 6 processes) and prints win rate, multiplier,\n"
           "                                   diamonds and deaths by cause\n"
           "  --help                           this text\n"
           "Exit status: 0 done, 1 findings or a refused export, 2 a bad command line.\n";
}

AuthorParseResult parseAuthorOptions(const std::vector<std::string>& args) {
    AuthorParseResult result;
    AuthorOptions& o = result.options;
    auto fail = [&](std::string error) {
        result.error = std::move(error);
        return result;
    };
    if (args.empty()) return fail("no command");
    const std::string& command = args[0];
    using C = AuthorOptions::Command;
    if (command == "--help" || command == "-h" || command == "help") return result;
    if (command == "export")
        o.command = C::Export;
    else if (command == "import")
        o.command = C::Import;
    else if (command == "lint")
        o.command = C::Lint;
    else if (command == "preview")
        o.command = C::Preview;
    else if (command == "balance")
        o.command = C::Balance;
    else
        return fail("unknown command \"" + command + "\"");

    std::vector<std::string> operands;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.command = C::Help;
            return result;
        } else if (a == "--out") {
            if (!value(o.out)) return fail("--out needs a file");
        } else if (a == "--table" && (o.command == C::Lint || o.command == C::Preview)) {
            if (!value(o.table)) return fail("--table needs a file");
        } else if (a == "--levels" && o.command == C::Balance) {
            std::string text;
            std::size_t dash = 0;
            if (!value(text) || (dash = text.find('-')) == std::string::npos ||
                !number(text.substr(0, dash), o.firstLevel) || !number(text.substr(dash + 1), o.lastLevel) ||
                o.firstLevel < 1 || o.lastLevel < o.firstLevel)
                return fail("--levels needs a range A-B of level numbers, 1 <= A <= B");
        } else if ((a == "--runs" || a == "--jobs") && o.command == C::Balance) {
            std::string text;
            int& target = a == "--runs" ? o.runs : o.jobs;
            if (!value(text) || !number(text, target) || target < 1 || target > 1000)
                return fail(a + " needs a number from 1 to 1000");
        } else if (a == "--json" && o.command == C::Balance) {
            o.json = true;
        } else if (a == "--strict" && o.command == C::Lint) {
            o.strict = true;
        } else if (a == "--seed" && o.command == C::Preview) {
            std::string text;
            if (!value(text) || !number(text, o.seed))
                return fail("--seed needs a number from 0 to 4294967295");
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option \"" + a + "\" for " + command);
        } else {
            operands.push_back(a);
        }
    }
    switch (o.command) {
    case C::Export:
        if (operands.empty()) return fail("export needs at least one authoring scene");
        if (o.out.empty()) return fail("export needs --out FILE");
        o.scenes = operands;
        break;
    case C::Import:
        if (operands.size() != 1) return fail("import needs exactly one level-group file");
        if (o.out.empty()) return fail("import needs --out SCENE");
        o.input = operands[0];
        break;
    case C::Lint:
        if (!o.out.empty()) return fail("lint writes nothing; --out is not for it");
        o.scenes = operands;
        break;
    case C::Preview:
        if (operands.empty() || !number(operands[0], o.level) || o.level < 1)
            return fail("preview needs a level number (1 or more)");
        if (o.out.empty()) return fail("preview needs --out FILE.png");
        o.scenes.assign(operands.begin() + 1, operands.end());
        break;
    case C::Balance:
        if (!operands.empty())
            return fail("balance takes no operands, only --levels, --runs, --jobs and --json");
        if (!o.out.empty()) return fail("balance prints its table; --out is not for it");
        break;
    case C::Help:
        break;
    }
    return result;
}

} // namespace app
