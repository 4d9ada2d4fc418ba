#pragma once
// The exporter of an authoring scene: the component on the scene's root turns the tree below it into
// level-group records. Children of its object are folders; a folder's active children are groups (the
// object's name is the group's name, its LevelGroupLength its length); every active course part on or
// below a group becomes a record of that group, placed relative to the group.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/level/level_group_config.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

// Where one exported record came from, for error lines and the lint.
struct PartSource {
    std::string list;      // the group's list ("PartDiamondLst")
    std::size_t index = 0; // in that list
    std::string path;      // object path from the scene's root
};

struct GroupSource {
    std::string path;       // object path of the group from the scene's root
    bool hasLength = false; // the group object carries a LevelGroupLength
    std::vector<PartSource> parts;
    // Found while collecting: what makes a record wrong that the record itself cannot show.
    std::vector<std::pair<std::string, std::string>> problems; // (part path, message)
};

class ExportLevelGroupMono : public engine::Component {
public:
    // A part's placement relative to a group above it, composed through every object between them.
    struct Placement {
        engine::Vec3 position{0, 0, 0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec3 scale{1, 1, 1};
    };

    // The records of every group below this object, in hierarchy order: folders in child order
    // (an inactive folder, or one without children, is skipped whole), their groups in child order
    // (a group whose own active flag is off is skipped). With `sources`, one entry per group.
    LevelGroupConfigList Export(std::vector<GroupSource>* sources = nullptr) const;

    // One exporter per part kind (game/parts/part_kinds.h; Export walks that table): appends a record for
    // every active part of the kind on or below the group, in hierarchy order.
    static void Road(LevelGroupConfig& cfg, const engine::Transform& groupTF, GroupSource* source = nullptr);
    static void FixedObstacle(LevelGroupConfig& cfg, const engine::Transform& groupTF,
                              GroupSource* source = nullptr);
    static void GeneralGoods(LevelGroupConfig& cfg, const engine::Transform& groupTF,
                             GroupSource* source = nullptr);
    static void Diamond(LevelGroupConfig& cfg, const engine::Transform& groupTF,
                        GroupSource* source = nullptr);
    static void Wear(LevelGroupConfig& cfg, const engine::Transform& groupTF, GroupSource* source = nullptr);
    static void NPC(LevelGroupConfig& cfg, const engine::Transform& groupTF, GroupSource* source = nullptr);
    static void End(LevelGroupConfig& cfg, const engine::Transform& groupTF, GroupSource* source = nullptr);
    static void AdditionProp(LevelGroupConfig& cfg, const engine::Transform& groupTF,
                             GroupSource* source = nullptr);
    static void Lottery(LevelGroupConfig& cfg, const engine::Transform& groupTF,
                        GroupSource* source = nullptr);
    static void Move(LevelGroupConfig& cfg, const engine::Transform& groupTF, GroupSource* source = nullptr);
    static void Step(LevelGroupConfig& cfg, const engine::Transform& groupTF, GroupSource* source = nullptr);

    // The builder puts every record directly under its group, so a part nested below a child of the
    // group is exported where it stands relative to the group, not to its own parent.
    static Placement PlacementInGroup(const engine::Transform& part, const engine::Transform& group);
    // Where a point given in `object`'s space stands in the group's space.
    static engine::Vec3 PointInGroup(const engine::Transform& object, const engine::Vec3& point,
                                     const engine::Transform& group);
};

} // namespace game
