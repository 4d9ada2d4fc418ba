#pragma once
// The language the person using the machine prefers, as the platform reports it.

#include <string>

namespace engine {

// The first preferred locale as "language" or "language_COUNTRY" ("zh_CN", "en_GB", "de"); empty when
// the platform reports none (LANG=C, for one).
std::string preferredLocale();

} // namespace engine
