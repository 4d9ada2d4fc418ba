// Network reachability in the web build. A page asks the browser (`navigator.onLine`); interface
// listing does not exist there (getifaddrs fails). Under node, the same rule as the desktop build: some
// interface other than loopback is up with an address (node lists only those that are up).

#include "engine/platform/network.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, frogOnline, (), {
    if (typeof navigator === "object" && navigator && "onLine" in navigator) return navigator.onLine ? 1 : 0;
    if (typeof process === "object" && process.versions && process.versions.node) {
        var interfaces = require("os").networkInterfaces();
        for (var name in interfaces) {
            if (interfaces[name].some(function(a) { return !a.internal; })) return 1;
        }
        return 0;
    }
    return 1;
});
// clang-format on

} // namespace

bool NetworkReachability::reachable() const {
    if (m_forcedOffline) return false;
    return frogOnline() != 0;
}

} // namespace engine
