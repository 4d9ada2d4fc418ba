#include "engine/motion/ease.h"

#include <array>
#include <tweeny/easing.h>
#include <type_traits>

namespace engine {

namespace {

using E = tweeny::easing;

// One function a curve, so that a tween picks its curve once and each step is a plain call.
template <class Curve>
float eased(float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    return Curve::run(t, 0.0f, 1.0f);
}

template <const auto& Curve>
constexpr EaseFunction curve = &eased<std::decay_t<decltype(Curve)>>;

struct EaseEntry {
    Ease ease;
    const char* name;
    EaseFunction function;
};

// In the order of the enumerators, so an ease is its own index.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "Linear", curve<E::linear>},
    {Ease::InSine, "InSine", curve<E::sinusoidalIn>},
    {Ease::OutSine, "OutSine", curve<E::sinusoidalOut>},
    {Ease::InOutSine, "InOutSine", curve<E::sinusoidalInOut>},
    {Ease::InQuad, "InQuad", curve<E::quadraticIn>},
    {Ease::OutQuad, "OutQuad", curve<E::quadraticOut>},
    {Ease::InOutQuad, "InOutQuad", curve<E::quadraticInOut>},
    {Ease::InCubic, "InCubic", curve<E::cubicIn>},
    {Ease::OutCubic, "OutCubic", curve<E::cubicOut>},
    {Ease::InOutCubic, "InOutCubic", curve<E::cubicInOut>},
    {Ease::InQuart, "InQuart", curve<E::quarticIn>},
    {Ease::OutQuart, "OutQuart", curve<E::quarticOut>},
    {Ease::InOutQuart, "InOutQuart", curve<E::quarticInOut>},
    {Ease::InQuint, "InQuint", curve<E::quinticIn>},
    {Ease::OutQuint, "OutQuint", curve<E::quinticOut>},
    {Ease::InOutQuint, "InOutQuint", curve<E::quinticInOut>},
    {Ease::InExpo, "InExpo", curve<E::exponentialIn>},
    {Ease::OutExpo, "OutExpo", curve<E::exponentialOut>},
    {Ease::InOutExpo, "InOutExpo", curve<E::exponentialInOut>},
    {Ease::InCirc, "InCirc", curve<E::circularIn>},
    {Ease::OutCirc, "OutCirc", curve<E::circularOut>},
    {Ease::InOutCirc, "InOutCirc", curve<E::circularInOut>},
    {Ease::InBack, "InBack", curve<E::backIn>},
    {Ease::OutBack, "OutBack", curve<E::backOut>},
    {Ease::InOutBack, "InOutBack", curve<E::backInOut>},
    {Ease::InElastic, "InElastic", curve<E::elasticIn>},
    {Ease::OutElastic, "OutElastic", curve<E::elasticOut>},
    {Ease::InOutElastic, "InOutElastic", curve<E::elasticInOut>},
    {Ease::InBounce, "InBounce", curve<E::bounceIn>},
    {Ease::OutBounce, "OutBounce", curve<E::bounceOut>},
    {Ease::InOutBounce, "InOutBounce", curve<E::bounceInOut>},
}};

constexpr bool inEnumeratorOrder() {
    for (std::size_t i = 0; i < kEases.size(); ++i)
        if (static_cast<std::size_t>(kEases[i].ease) != i) return false;
    return true;
}
static_assert(inEnumeratorOrder());

} // namespace

EaseFunction easeFunction(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return kEases[i < kEases.size() ? i : 0].function; // Linear for a value outside the enumeration
}

float evaluateEase(Ease ease, float t) {
    return easeFunction(ease)(t);
}

const char* easeName(Ease ease) {
    for (const EaseEntry& e : kEases)
        if (e.ease == ease) return e.name;
    return "Linear";
}

bool easeFromName(std::string_view name, Ease& out) {
    for (const EaseEntry& e : kEases)
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    return false;
}

} // namespace engine
