#pragma once
// The components and records of the authoring scenes that are not course parts: a group's length, and two
// hand-entered records that no game code reads (a level id with an offset, a list of 2D points).

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace game {

// On a group object: the group's extent along the course (+z, world units).
class LevelGroupLength : public engine::Component {
public:
    float Length = 0;
};

// A level id and an offset entered by hand; carried, read by nothing.
class CustomLevel : public engine::Component {
public:
    int ID = 0;
    engine::Vec3 Offest{0, 0, 0};
};

// A data asset of 2D points entered by hand; carried, read by nothing.
struct CustomPosAsset {
    std::vector<engine::Vec2> posLst;

    // {"posLst": [[x, y], ...]}; none with an error line naming `source` when it is not that.
    static std::optional<CustomPosAsset> Parse(std::string_view text, std::string_view source);
};

// ExportLevelGroupMono, LevelGroupLength and CustomLevel, by those names.
void registerAuthoringComponents(engine::ComponentRegistry& registry);

} // namespace game
