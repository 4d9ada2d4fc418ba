// Fuzzes object and UI templates with the real component registries (the engine's and the game's): decoding,
// then a copy in a bare scene (fields assigned, references resolved, components woken and destroyed).

#include "engine/audio/audio_components.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/object_template.h"
#include "engine/motion/animation_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"
#include "fuzz/fuzz_support.h"
#include "game/flow/game_components.h"
#include "game/ui/game_ui_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    static const engine::ComponentRegistry& registry = *[] {
        auto* r = new engine::ComponentRegistry();
        engine::registerAnimationComponents(*r);
        engine::registerPhysicsComponents(*r);
        engine::registerRenderComponents(*r);
        engine::registerUiComponents(*r);
        engine::registerAudioComponents(*r);
        game::registerGameComponents(*r);
        game::registerGameUiComponents(*r);
        return r;
    }();
    std::shared_ptr<const engine::ObjectTemplate> found =
        engine::parseObjectTemplate(input, "fuzz", registry);
    if (!found) return 0;
    engine::Scene scene;
    if (engine::Object* copy = found->instantiate(scene)) {
        scene.runPendingStarts();
        scene.runUpdates();
        scene.runLateUpdates();
        scene.destroy(copy);
        scene.destroyPending();
    }
    return 0;
}
