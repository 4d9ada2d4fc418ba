// The preferred locale in the web build: in a page the browser's first language ("en-GB" read as
// "en_GB"); under node the environment the desktop build reads too (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// without encoding or modifier ("de_DE.UTF-8@euro" is "de_DE"); "C" and "POSIX" name no language.

#include "engine/platform/locale.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, frogLocale, (char* out, int size), {
    var name = "";
    if (typeof navigator === "object" && navigator && navigator.language) {
        name = navigator.language;
    } else if (typeof process === "object" && process.env) {
        var env = process.env;
        name = ((env.LANGUAGE || "").split(":")[0]) || env.LC_ALL || env.LC_MESSAGES || env.LANG || "";
    }
    name = name.split(".")[0].split("@")[0].replace("-", "_");
    if (name === "C" || name === "POSIX") name = "";
    if (lengthBytesUTF8(name) >= size) return 0;
    stringToUTF8(name, out, size);
    return 1;
});
// clang-format on

} // namespace

std::string preferredLocale() {
    char name[64];
    return frogLocale(name, sizeof name) ? std::string(name) : std::string();
}

} // namespace engine
