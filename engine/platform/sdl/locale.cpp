// The preferred locale from SDL, which reads the desktop's environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG) and the phone's system settings alike.

#include "engine/platform/locale.h"

#include <SDL.h>

namespace engine {

std::string preferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string result;
    if (locales[0].language) {
        result = locales[0].language;
        if (locales[0].country) result += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return result;
}

} // namespace engine
