#pragma once
// Where the programs find the game's files: relative to the program itself, so that an installed, a
// packaged or a moved build runs.
//   installed   <prefix>/bin/frogrun with <prefix>/share/frogrun/assets (the packaged and the generated
//               assets in one tree) and <prefix>/share/frogrun/levels;
//   build tree  build/<preset>/app/frogrun with the checkout's assets/ and levels/ and the build's
//               generated assets, at the paths from the program's folder that the build recorded (so a
//               checkout moved with its build still runs).

#include <optional>
#include <string>

namespace app {

struct GameFolders {
    std::string assets;    // packaged assets
    std::string generated; // assets made by the build (the same folder when installed)
    std::string levels;    // the authoring scenes (frogrun-author)
};

// The folder of the running program (from /proc/self/exe, else `argv0`), absolute; empty if unknown.
std::string programFolder(const char* argv0);

// The first layout around `programFolder` that holds the game's assets (its "Project.json"); none when
// neither does, with `searched` naming the folders looked in.
std::optional<GameFolders> locateGameFolders(const std::string& programFolder, std::string& searched);

} // namespace app
