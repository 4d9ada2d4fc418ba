#pragma once
// Easing curves for tweens: the shape of progress over a tween's duration. The curves come from
// the tweeny library; this header only names them and maps a linear progress onto a curve.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::InOutBounce) + 1;

// The ease a tween gets unless it asks for another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for a linear progress t in [0, 1]: exactly 0 at t <= 0 and exactly 1 at t >= 1;
// back and elastic curves leave [0, 1] in between.
float evaluateEase(Ease ease, float t);
// The same curve as a plain function, for code that eases many steps with one curve.
using EaseFunction = float (*)(float t);
EaseFunction easeFunction(Ease ease);

// "OutQuad" and the like, for eases named in data. easeFromName leaves `out` alone for an unknown name.
const char* easeName(Ease ease);
bool easeFromName(std::string_view name, Ease& out);

} // namespace engine
