#pragma once
// The command line of `frogrun-author`: the command, its operands and flags, their checks, and the
// usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AuthorOptions {
    enum class Command { Help, Version, Export, Import, Lint, Preview, Balance };
    Command command = Command::Help;
    std::vector<std::string> scenes;    // export, lint and preview: authoring scenes (default: the game's)
    std::string input;                  // import: the level-group file
    std::string out;                    // export, import, preview
    std::string table;                  // lint, preview: the level table (default: the game's)
    int level = 0;                      // preview
    std::uint32_t seed = 1;             // preview
    bool strict = false;                // lint: warnings fail too
    int firstLevel = 1, lastLevel = 20; // balance
    int runs = 20;                      // balance: runs per level
    int jobs = 6;                       // balance: worker processes
    bool json = false;                  // balance: the table as JSON
};

struct AuthorParseResult {
    AuthorOptions options;
    std::string error; // empty when the command line was good
};

AuthorParseResult parseAuthorOptions(const std::vector<std::string>& args);
std::string authorUsage();
// "frogrun-author 1.2.3": what --version prints (the same version as frogrun's).
std::string authorVersionLine();

} // namespace app
