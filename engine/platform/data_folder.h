#pragma once
// The per-user folder where the game keeps its preferences, log and analytics.

#include <string>

namespace engine {

// The platform's per-user preference folder for this game (created if needed); empty when the
// platform offers none.
std::string defaultDataFolder(const std::string& organisation, const std::string& application);

} // namespace engine
