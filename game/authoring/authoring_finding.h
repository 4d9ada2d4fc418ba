#pragma once
// One finding of the level tools (an error that stops an export, a lint finding, a warning), with the
// file, the group and the part it concerns, printed as one line.

#include <string>
#include <vector>

namespace game {

struct AuthoringFinding {
    std::string file;
    std::string group; // empty when it concerns no group
    std::string part;  // object path of the part, or empty
    std::string message;

    // "FILE: group G: part P: message", leaving out what is empty.
    std::string line() const;
};

using AuthoringFindings = std::vector<AuthoringFinding>;

} // namespace game
