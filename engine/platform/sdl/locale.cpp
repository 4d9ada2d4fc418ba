// The preferred locale. On a phone SDL asks the system's settings. On the desktop SDL only reads the
// environment, and so do we, in the same way, so that a headless run need not load SDL for it: the
// SDL_PREFERRED_LOCALES list ("en_GB,de") if it is set, else LANG, then the entries of LANGUAGE
// ("de:fr_CA"), each without its encoding or modifier ("de_DE.UTF-8@euro" is "de_DE"), "C" left out;
// the first entry that remains is split at its last underscore into language and country.

#include "engine/platform/locale.h"

#include "engine/platform/sdl/sdl_library.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {

std::string sdlPreferredLocale() {
    if (!openSdl()) return {};
    SDL_Locale* locales = sdl().GetPreferredLocales();
    if (!locales) return {};
    std::string result;
    if (locales[0].language) {
        result = locales[0].language;
        if (locales[0].country) result += std::string("_") + locales[0].country;
    }
    sdl().free(locales);
    return result;
}

#ifdef __ANDROID__
std::string preferredLocale() {
    return sdlPreferredLocale();
}
#else
namespace {
// SDL keeps the list in 128 bytes, its terminator included: what lies beyond is cut off.
constexpr std::size_t kListBytes = 127;

void appendCut(std::string& to, std::string_view text) {
    if (to.size() < kListBytes) to.append(text.substr(0, kListBytes - to.size()));
}

// LANG and LANGUAGE as a comma-separated list of locales.
std::string listFromEnvironment() {
    std::string joined;
    if (const char* lang = std::getenv("LANG")) appendCut(joined, lang);
    if (const char* language = std::getenv("LANGUAGE")) {
        if (!joined.empty()) appendCut(joined, ":");
        appendCut(joined, language);
    }
    std::string list;
    std::string_view rest = joined;
    for (;;) {
        std::size_t colon = rest.find(':');
        std::string_view entry = rest.substr(0, colon);
        entry = entry.substr(0, entry.find('.')); // the encoding
        entry = entry.substr(0, entry.find('@')); // the modifier
        if (!entry.empty() && entry != "C") {
            if (!list.empty()) appendCut(list, ",");
            appendCut(list, entry);
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return list;
}

} // namespace

std::string preferredLocale() {
    std::string list;
    if (const char* asked = std::getenv("SDL_PREFERRED_LOCALES"))
        appendCut(list, asked);
    else
        list = listFromEnvironment();
    // The first entry: past the spaces before it, its first character whatever it is, to the next comma.
    std::string_view first = list;
    first.remove_prefix(std::min(first.find_first_not_of(' '), first.size()));
    if (first.empty()) return {};
    first = first.substr(0, first.find(',', 1));
    // The language runs to the first underscore or space after its first letter; the country from the
    // last underscore to the next space.
    std::size_t languageEnd = first.find_first_of("_ ", 1);
    std::string result(first.substr(0, languageEnd));
    std::size_t underscore = first.find_last_of('_');
    if (underscore != std::string_view::npos && underscore >= 1) {
        std::string_view country = first.substr(underscore + 1);
        result.append("_").append(country.substr(0, country.find(' ')));
    }
    return result;
}
#endif

} // namespace engine
