// The data folder of the web build. In a page it is "/data", the folder the page mounts on IndexedDB
// before the game starts (app/web/frogrun.js); under node, the per-user folder the desktop build uses
// ($XDG_DATA_HOME or ~/.local/share, then organisation/application), read from node's own environment
// because Emscripten's getenv sees only its defaults.

#include "engine/platform/data_folder.h"

#include <emscripten.h>

namespace engine {
namespace {

// The page answers "/data"; node answers the user's data home (empty when HOME is unset).
// clang-format off
EM_JS(int, frogDataHome, (char* out, int size), {
    var home = "";
    if (typeof process === "object" && process.versions && process.versions.node) {
        var env = process.env;
        home = env.XDG_DATA_HOME || (env.HOME ? env.HOME + "/.local/share" : "");
    } else {
        home = "/data";
    }
    if (lengthBytesUTF8(home) >= size) return 0;
    stringToUTF8(home, out, size);
    return 1;
});
// clang-format on

// clang-format off
EM_JS(int, frogInBrowser, (), { return (typeof window === "object") ? 1 : 0; });
// clang-format on

} // namespace

std::string defaultDataFolder(const std::string& organisation, const std::string& application) {
    char home[4096];
    std::string result = frogDataHome(home, sizeof home) ? home : "";
    if (result.empty() || frogInBrowser()) return result;
    return result + "/" + organisation + "/" + application;
}

} // namespace engine
