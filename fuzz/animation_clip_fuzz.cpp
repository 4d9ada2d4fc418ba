// Fuzzes animation clips: decoding, then sampling every curve across and beyond the clip.

#include "engine/motion/animation_clip.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    std::shared_ptr<const engine::AnimationClip> clip = engine::parseAnimationClip(input, "Anim/Fuzz");
    if (!clip) return 0;
    for (double t : {-1.0, 0.0, 0.37, 1.0, 1e9}) {
        for (bool loop : {false, true}) {
            float local = clip->localTime(t, loop);
            for (const auto& curve : clip->curves())
                curve.sample(local);
        }
    }
    return 0;
}
