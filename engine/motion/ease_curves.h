#pragma once
// Each ease's curve as a type, for code that evaluates a curve it knows at compile time (the tween
// steps inline the common ones) and for the table of curve functions behind easeFunction. Both
// evaluate the same expression, so a curve inlined gives exactly what its function gives.

#include "engine/motion/ease.h"

#include <tweeny/easing.h>
#include <type_traits>

namespace engine {

// A curve over [0, 1], held to exactly 0 and 1 at its ends as evaluateEase promises.
template <class Curve>
inline float easedBy(float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    return Curve::run(t, 0.0f, 1.0f);
}

namespace detail {
using E = tweeny::easing;
template <const auto& C>
using CurveType = std::decay_t<decltype(C)>;
} // namespace detail

template <Ease>
struct CurveOf;
#define FROG_EASE_CURVE(EASE, CURVE)                                                                         \
    template <>                                                                                              \
    struct CurveOf<Ease::EASE> {                                                                             \
        using type = detail::CurveType<detail::E::CURVE>;                                                    \
    };
FROG_EASE_CURVE(Linear, linear)
FROG_EASE_CURVE(InSine, sinusoidalIn)
FROG_EASE_CURVE(OutSine, sinusoidalOut)
FROG_EASE_CURVE(InOutSine, sinusoidalInOut)
FROG_EASE_CURVE(InQuad, quadraticIn)
FROG_EASE_CURVE(OutQuad, quadraticOut)
FROG_EASE_CURVE(InOutQuad, quadraticInOut)
FROG_EASE_CURVE(InCubic, cubicIn)
FROG_EASE_CURVE(OutCubic, cubicOut)
FROG_EASE_CURVE(InOutCubic, cubicInOut)
FROG_EASE_CURVE(InQuart, quarticIn)
FROG_EASE_CURVE(OutQuart, quarticOut)
FROG_EASE_CURVE(InOutQuart, quarticInOut)
FROG_EASE_CURVE(InQuint, quinticIn)
FROG_EASE_CURVE(OutQuint, quinticOut)
FROG_EASE_CURVE(InOutQuint, quinticInOut)
FROG_EASE_CURVE(InExpo, exponentialIn)
FROG_EASE_CURVE(OutExpo, exponentialOut)
FROG_EASE_CURVE(InOutExpo, exponentialInOut)
FROG_EASE_CURVE(InCirc, circularIn)
FROG_EASE_CURVE(OutCirc, circularOut)
FROG_EASE_CURVE(InOutCirc, circularInOut)
FROG_EASE_CURVE(InBack, backIn)
FROG_EASE_CURVE(OutBack, backOut)
FROG_EASE_CURVE(InOutBack, backInOut)
FROG_EASE_CURVE(InElastic, elasticIn)
FROG_EASE_CURVE(OutElastic, elasticOut)
FROG_EASE_CURVE(InOutElastic, elasticInOut)
FROG_EASE_CURVE(InBounce, bounceIn)
FROG_EASE_CURVE(OutBounce, bounceOut)
FROG_EASE_CURVE(InOutBounce, bounceInOut)
#undef FROG_EASE_CURVE

// A few arithmetic operations each: worth a step of their own, where the rest are a call to a
// function (their sines, powers and branches cost more than the call).
constexpr bool isInlinedEase(Ease ease) {
    switch (ease) {
    case Ease::Linear:
    case Ease::InQuad:
    case Ease::OutQuad:
    case Ease::InOutQuad:
    case Ease::InCubic:
    case Ease::OutCubic:
    case Ease::InOutCubic:
        return true;
    default:
        return false;
    }
}

} // namespace engine
