#pragma once
// A top-down picture of a level's course as the builder lays it out for a seed: the road, every part by
// kind in its own colour and shape, the group boundaries with the groups' names, the runner's start and
// the finish. For designers; written as a PNG.

#include "game/authoring/authoring_finding.h"
#include "game/level/level_group_config.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Font;
class Scene;
struct Texture;
} // namespace engine

namespace game {

struct LevelTable;

// The picture of the groups `chosen` (in slot order, found in `groups`) laid end to end. A name that
// `groups` lacks leaves its slot out, as in the game. The legend is lettered in `font` (none: unlettered).
engine::Texture DrawCoursePreview(const LevelGroupConfigList& groups, const std::vector<std::string>& chosen,
                                  const std::string& title, std::shared_ptr<engine::Font> font);

// Loads the scenes and the level table, draws level `levelID` as the builder would choose its groups
// with a generator seeded `seed`, and writes the PNG to `out`. False with findings when a scene does not
// load, the level has no row or the file cannot be written.
bool PreviewLevel(const std::vector<std::string>& sceneFiles, const std::string& levelTableFile, int levelID,
                  std::uint32_t seed, const std::string& out, engine::Scene& scene,
                  AuthoringFindings& errors);

} // namespace game
