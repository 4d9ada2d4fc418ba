// Fuzzes animator controllers: states, transitions and triggers, with clip paths resolved to a clip.

#include "engine/motion/animation_clip.h"
#include "engine/motion/animator_controller.h"
#include "fuzz/fuzz_support.h"

// Parses the input into a controller and, when one comes back, aborts unless the indices its
// transitions hold stay inside its own state and trigger lists.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    // Just one path yields a clip and any other yields null, so an input can name either kind.
    auto resolve = [](std::string_view path) {
        return path == "Anim/Known" ? engine::parseAnimationClip(R"({"loop": true, "length": 1})", path)
                                    : nullptr;
    };
    auto controller = engine::parseAnimatorController(input, "Anim/Fuzz", resolve);
    if (!controller) return 0;
    const auto states = controller->states().size();
    for (const auto& transition : controller->transitions()) {
        // With two states, 0 and 1 pass while -1 and 2 abort.
        fuzz::require(transition.to >= 0 && static_cast<std::size_t>(transition.to) < states,
                      "a transition leads to a state");
        // A negative trigger is accepted as it stands, before the cast could turn it into a huge
        // index.
        fuzz::require(transition.trigger < 0 ||
                          static_cast<std::size_t>(transition.trigger) < controller->triggers().size(),
                      "a transition's trigger is listed");
    }
    return 0;
}
