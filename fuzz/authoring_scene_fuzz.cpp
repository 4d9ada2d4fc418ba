// Fuzzes the authoring-scene reader with the game's components and part templates: reading the tree
// (templates copied, fields set, children changed in place), then the export and its checks. A scene
// that loads must export a list whose text parses back as a level-group file with as many groups.

#include "fuzz/fuzz_support.h"
#include "game/authoring/authoring_engine.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/level_group_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    static engine::Engine& engine = *game::MakeAuthoringEngine(FROG_ASSETS_DIR, "").release();
    game::AuthoringScenes scenes(engine.scene());
    game::AuthoringFindings errors;
    if (!scenes.loadText(input, "fuzz.json", errors)) {
        fuzz::require(!errors.empty(), "a refused scene says why");
        fuzz::require(scenes.scenes().empty(), "a refused scene is not kept");
        return 0;
    }
    auto exported = scenes.exportAll();
    game::AuthoringFindings refusals = game::CheckExport(exported, engine.resources());
    if (refusals.empty()) {
        game::LevelGroupConfigList merged = game::MergeScenes(exported);
        auto back = game::LevelGroupConfigList::Parse(game::LevelGroupText(merged));
        fuzz::require(back && back->lst.size() == merged.lst.size(), "an accepted export reads back whole");
    }
    return 0;
}
