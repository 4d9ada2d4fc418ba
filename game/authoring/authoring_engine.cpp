// A headless engine for the level tools.

#include "game/authoring/authoring_engine.h"

#include "game/authoring/authoring_components.h"
#include "game/play/play_components.h"

#include <filesystem>

namespace game {

std::unique_ptr<engine::Engine> MakeAuthoringEngine(const std::string& assetsFolder,
                                                    const std::string& generatedFolder) {
    engine::EngineOptions options;
    options.assetsFolder = assetsFolder;
    options.generatedFolder = generatedFolder;
    // The tools never save preferences; a folder that does not exist keeps them from reading any.
    std::error_code ignored;
    options.dataFolder = (std::filesystem::temp_directory_path(ignored) / "frogrun-author-no-data").string();
    auto made = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessDisplay>(), options);
    registerPlayComponents(made->registry());
    registerAuthoringComponents(made->registry());
    return made;
}

} // namespace game
