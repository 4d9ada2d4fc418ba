// Finding the game's folders beside the program.

#include "app/install_paths.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

// Works out where the game's files lie, starting from the running program rather than the current
// directory. The folder found here is the starting point that locateGameFolders joins its
// candidate paths to, trying the installed layout before the build tree. The argv0 fallback hands
// the same error variable to fs::absolute, which clears it on success, so the test after it sees
// only the last attempt.
std::string programFolder(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error && argv0) self = fs::absolute(argv0, error);
    if (error || self.empty()) return {};
    return self.parent_path().lexically_normal().string();
}

std::optional<GameFolders> locateGameFolders(const std::string& programFolder, std::string& searched) {
    fs::path from(programFolder);
    auto holdsAssets = [](const fs::path& folder) {
        // The overload taking an error_code reports a missing or unreadable path as false instead
        // of throwing, so a failed probe simply moves on to the next layout.
        std::error_code error;
        return fs::is_regular_file(folder / "Project.json", error);
    };
    // Normalising is purely textual: from "/opt/x/bin" the installed assets become
    // "/opt/x/share/frogrun/assets", with no ".." left in results or messages.
    auto clean = [](const fs::path& p) { return p.lexically_normal().string(); };
    fs::path share = from / ".." / "share" / "frogrun";
    searched = clean(share / "assets");
    if (holdsAssets(share / "assets"))
        return GameFolders{clean(share / "assets"), clean(share / "assets"), clean(share / "levels")};
    fs::path assets = from / FROG_BUILD_ASSETS_FROM_PROGRAM;
    searched += ", " + clean(assets);
    if (holdsAssets(assets))
        return GameFolders{clean(assets), clean(from / FROG_BUILD_GENERATED_FROM_PROGRAM),
                           clean(from / FROG_BUILD_LEVELS_FROM_PROGRAM)};
    return std::nullopt;
}

} // namespace app
