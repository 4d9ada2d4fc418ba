// The list of screens opened by name for designers and testers.

#include "game/core/dev_screens.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

void DevScreens::add(std::string name, Opener opener) {
    auto same =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
    if (same != m_entries.end()) {
        // Replacing in place keeps the entry's position, so re-registering a screen does not move
        // it in names(). It also keeps each name in the list at most once.
        same->opener = std::move(opener);
        return;
    }
    m_entries.push_back({std::move(name), std::move(opener)});
}

bool DevScreens::has(std::string_view name) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
}

bool DevScreens::open(engine::Scene& scene, std::string_view name) const {
    for (const Entry& entry : m_entries) {
        if (entry.name != name) continue;
        // An empty std::function would throw when called, so such an entry leaves the loop and
        // ends in the same error line as an unknown name. Since add() keeps names unique, no later
        // entry could match.
        if (!entry.opener) break;
        return entry.opener(scene);
    }
    std::string known;
    for (const Entry& entry : m_entries)
        known += (known.empty() ? "" : ", ") + entry.name;
    engine::log::errorf("no screen called \"", std::string(name),
                        "\" can be opened; known: ", known.empty() ? std::string("none") : known);
    return false;
}

std::vector<std::string> DevScreens::names() const {
    std::vector<std::string> out;
    for (const Entry& entry : m_entries)
        out.push_back(entry.name);
    return out;
}

} // namespace game
