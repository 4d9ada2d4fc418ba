#pragma once
// The level tools' engine: headless, without a window or audio device, with the game's components and
// the authoring ones, reading the part templates from the packaged assets.

#include "engine/runtime/engine.h"

#include <memory>
#include <string>

namespace game {

std::unique_ptr<engine::Engine> MakeAuthoringEngine(const std::string& assetsFolder,
                                                    const std::string& generatedFolder);

} // namespace game
