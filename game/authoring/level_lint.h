#pragma once
// The lint of the levels: the authoring scenes (loaded and checked as an export would check them) held
// against the level table. A finding is a fault (the export or the game would go wrong); a warning is a
// design note that does not fail the lint (unless it is run strict).

#include "game/authoring/authoring_finding.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

struct LintReport {
    AuthoringFindings findings;
    AuthoringFindings warnings;
    std::size_t levels = 0;
    std::size_t groups = 0;
};

// Half the road's width between its barriers (the road is 6 wide), and where the finish section stands.
constexpr float kLintRoadHalfWidth = 3.0f;
constexpr float kLintFinishZ = 150.0f;
// The top of the finish multiplier: transformation level 7 (six kisses) and four garment slots.
constexpr int kTopMultiplier = 11;

// Findings: a scene that does not load; whatever stops an export; a level row's group that no scene
// holds; a part whose template is missing or is not of its list's kind; a gate whose AddType is not
// 1..4 or whose Value is not 0..99; a garment, goods or layer value outside its enumeration; a part
// beyond the road's edges or, in some level's layout, beyond the finish; a level that cannot reach the
// top multiplier on paper (six kisses and all four garment slots, taking each slot's best choice).
// Warnings: a group that no level row names.
// `scene` supplies the templates, the registry and the resources, as for AuthoringScenes.
LintReport LintLevels(const std::vector<std::string>& sceneFiles, const std::string& levelTableFile,
                      engine::Scene& scene);

} // namespace game
