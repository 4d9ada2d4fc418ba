#pragma once
// The language the person using the machine prefers, as the platform reports it.

#include <string>

namespace engine {

// The first preferred locale as "language" or "language_COUNTRY" ("zh_CN", "en_GB", "de"); empty when
// the platform reports none (LANG=C, for one).
std::string preferredLocale();

#ifndef __EMSCRIPTEN__
// The same as SDL itself reports it (SDL loaded for it): what preferredLocale() answers without SDL on
// the desktop, and what it is on a phone.
std::string sdlPreferredLocale();
#endif

} // namespace engine
