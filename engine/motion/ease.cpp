/*
 * Looks up easing curves by enumerator and by name, all from one table built at compile time.
 * easeFunction indexes the table directly, and evaluateEase goes through it for a single value;
 * easeName and easeFromName scan the rows instead. The direct indexing relies on row order, which
 * a static_assert checks.
 */
#include "engine/motion/ease.h"

#include "engine/motion/ease_curves.h"

#include <array>

namespace engine {

namespace {

// One function a curve, so that a tween picks its curve once and each step is a plain call.
template <Ease E>
constexpr EaseFunction curve = &easedBy<typename CurveOf<E>::type>;

struct EaseEntry {
    Ease ease;
    const char* name;
    EaseFunction function;
};

// In the order of the enumerators, so an ease is its own index.
constexpr std::array<EaseEntry, kEaseCount> kEases{{
    {Ease::Linear, "Linear", curve<Ease::Linear>},
    {Ease::InSine, "InSine", curve<Ease::InSine>},
    {Ease::OutSine, "OutSine", curve<Ease::OutSine>},
    {Ease::InOutSine, "InOutSine", curve<Ease::InOutSine>},
    {Ease::InQuad, "InQuad", curve<Ease::InQuad>},
    {Ease::OutQuad, "OutQuad", curve<Ease::OutQuad>},
    {Ease::InOutQuad, "InOutQuad", curve<Ease::InOutQuad>},
    {Ease::InCubic, "InCubic", curve<Ease::InCubic>},
    {Ease::OutCubic, "OutCubic", curve<Ease::OutCubic>},
    {Ease::InOutCubic, "InOutCubic", curve<Ease::InOutCubic>},
    {Ease::InQuart, "InQuart", curve<Ease::InQuart>},
    {Ease::OutQuart, "OutQuart", curve<Ease::OutQuart>},
    {Ease::InOutQuart, "InOutQuart", curve<Ease::InOutQuart>},
    {Ease::InQuint, "InQuint", curve<Ease::InQuint>},
    {Ease::OutQuint, "OutQuint", curve<Ease::OutQuint>},
    {Ease::InOutQuint, "InOutQuint", curve<Ease::InOutQuint>},
    {Ease::InExpo, "InExpo", curve<Ease::InExpo>},
    {Ease::OutExpo, "OutExpo", curve<Ease::OutExpo>},
    {Ease::InOutExpo, "InOutExpo", curve<Ease::InOutExpo>},
    {Ease::InCirc, "InCirc", curve<Ease::InCirc>},
    {Ease::OutCirc, "OutCirc", curve<Ease::OutCirc>},
    {Ease::InOutCirc, "InOutCirc", curve<Ease::InOutCirc>},
    {Ease::InBack, "InBack", curve<Ease::InBack>},
    {Ease::OutBack, "OutBack", curve<Ease::OutBack>},
    {Ease::InOutBack, "InOutBack", curve<Ease::InOutBack>},
    {Ease::InElastic, "InElastic", curve<Ease::InElastic>},
    {Ease::OutElastic, "OutElastic", curve<Ease::OutElastic>},
    {Ease::InOutElastic, "InOutElastic", curve<Ease::InOutElastic>},
    {Ease::InBounce, "InBounce", curve<Ease::InBounce>},
    {Ease::OutBounce, "OutBounce", curve<Ease::OutBounce>},
    {Ease::InOutBounce, "InOutBounce", curve<Ease::InOutBounce>},
}};

// Also catches a row left out: the array's tail would then be zero-initialised, and a zero ease is
// Linear, which matches only index 0.
constexpr bool inEnumeratorOrder() {
    for (std::size_t i = 0; i < kEases.size(); ++i)
        if (static_cast<std::size_t>(kEases[i].ease) != i) return false;
    return true;
}
static_assert(inEnumeratorOrder());

} // namespace

// Every Ease value yields a callable function: one cast from 200 is past the table and falls back
// to row 0.
EaseFunction easeFunction(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return kEases[i < kEases.size() ? i : 0].function; // Linear for a value outside the enumeration
}

float evaluateEase(Ease ease, float t) {
    return easeFunction(ease)(t);
}

// A value outside the enumeration matches no row and gets "Linear", the same fallback as
// easeFunction, so name and curve agree.
const char* easeName(Ease ease) {
    for (const EaseEntry& e : kEases)
        if (e.ease == ease) return e.name;
    return "Linear";
}

// The match is exact, including case: "OutQuad" is found, "outquad" is not. The result tells a
// caller whether `out` was set, as Linear is also a valid answer.
bool easeFromName(std::string_view name, Ease& out) {
    for (const EaseEntry& e : kEases)
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    return false;
}

} // namespace engine
