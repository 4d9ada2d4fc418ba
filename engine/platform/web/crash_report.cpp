// The web build has no fatal signals to catch: a trap or an abort in wasm ends the program with a
// JavaScript exception, whose message and stack the runtime prints (node's stderr, the page's console).
// The saved record is safe either way: it is replaced only whole.

#include "engine/platform/crash_report.h"

#include "engine/core/log.h"

namespace engine {

bool installCrashReport(const std::string&) {
    log::trace("crash report: none in the web build (the runtime prints a trap's stack)");
    return true;
}

} // namespace engine
