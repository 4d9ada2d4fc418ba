// Registration of the authoring components, and the point-list asset.

#include "game/authoring/authoring_components.h"

#include "engine/core/log.h"
#include "engine/io/component_registry.h"
#include "engine/io/json_value.h"
#include "game/authoring/export_level_group_mono.h"

namespace game {

// Reads the point-list asset from JSON and gives the registry the names under which authoring
// scenes refer to these components. Parse tells a missing list, which is a valid empty asset, from
// a malformed one, which yields nothing.
std::optional<CustomPosAsset> CustomPosAsset::Parse(std::string_view text, std::string_view source) {
    std::optional<engine::Json> root = engine::parseJson(text, source);
    if (!root) return std::nullopt;
    CustomPosAsset asset;
    if (!root->is_object()) {
        engine::log::errorf(source, ": expected an object, got ", engine::describeJson(*root));
        return std::nullopt;
    }
    auto list = root->find("posLst");
    if (list == root->end()) return asset;
    std::string error;
    // A failed decode drops the whole asset, so no half-read list reaches the caller.
    if (!engine::decodeValue(*list, asset.posLst, error)) {
        engine::log::errorf(source, ": posLst: ", error);
        return std::nullopt;
    }
    return asset;
}

// These strings are the "type" values and field keys that scene files use, so changing one, even
// the spelling "Offest", makes existing files fail to load.
void registerAuthoringComponents(engine::ComponentRegistry& registry) {
    registry.define<ExportLevelGroupMono>("ExportLevelGroupMono");
    registry.define<LevelGroupLength>("LevelGroupLength").field("Length", &LevelGroupLength::Length);
    registry.define<CustomLevel>("CustomLevel")
        .field("ID", &CustomLevel::ID)
        .field("Offest", &CustomLevel::Offest);
}

} // namespace game
