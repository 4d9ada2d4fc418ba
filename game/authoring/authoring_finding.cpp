// The one-line form of a level tool's finding.

#include "game/authoring/authoring_finding.h"

namespace game {

std::string AuthoringFinding::line() const {
    std::string out = file.empty() ? std::string("(no file)") : file;
    if (!group.empty()) out += ": group \"" + group + "\"";
    if (!part.empty()) out += ": part " + part;
    return out + ": " + message;
}

} // namespace game
