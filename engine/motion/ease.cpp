#include "engine/motion/ease.h"

#include <array>
#include <tweeny/easing.h>

namespace engine {

namespace {

using E = tweeny::easing;

template <class Curve>
float run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

struct EaseEntry {
    Ease ease;
    const char* name;
};

constexpr std::array<EaseEntry, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

} // namespace

float evaluateEase(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return run(E::linear, t);
    case Ease::InSine:
        return run(E::sinusoidalIn, t);
    case Ease::OutSine:
        return run(E::sinusoidalOut, t);
    case Ease::InOutSine:
        return run(E::sinusoidalInOut, t);
    case Ease::InQuad:
        return run(E::quadraticIn, t);
    case Ease::OutQuad:
        return run(E::quadraticOut, t);
    case Ease::InOutQuad:
        return run(E::quadraticInOut, t);
    case Ease::InCubic:
        return run(E::cubicIn, t);
    case Ease::OutCubic:
        return run(E::cubicOut, t);
    case Ease::InOutCubic:
        return run(E::cubicInOut, t);
    case Ease::InQuart:
        return run(E::quarticIn, t);
    case Ease::OutQuart:
        return run(E::quarticOut, t);
    case Ease::InOutQuart:
        return run(E::quarticInOut, t);
    case Ease::InQuint:
        return run(E::quinticIn, t);
    case Ease::OutQuint:
        return run(E::quinticOut, t);
    case Ease::InOutQuint:
        return run(E::quinticInOut, t);
    case Ease::InExpo:
        return run(E::exponentialIn, t);
    case Ease::OutExpo:
        return run(E::exponentialOut, t);
    case Ease::InOutExpo:
        return run(E::exponentialInOut, t);
    case Ease::InCirc:
        return run(E::circularIn, t);
    case Ease::OutCirc:
        return run(E::circularOut, t);
    case Ease::InOutCirc:
        return run(E::circularInOut, t);
    case Ease::InBack:
        return run(E::backIn, t);
    case Ease::OutBack:
        return run(E::backOut, t);
    case Ease::InOutBack:
        return run(E::backInOut, t);
    case Ease::InElastic:
        return run(E::elasticIn, t);
    case Ease::OutElastic:
        return run(E::elasticOut, t);
    case Ease::InOutElastic:
        return run(E::elasticInOut, t);
    case Ease::InBounce:
        return run(E::bounceIn, t);
    case Ease::OutBounce:
        return run(E::bounceOut, t);
    case Ease::InOutBounce:
        return run(E::bounceInOut, t);
    }
    return t;
}

const char* easeName(Ease ease) {
    for (const EaseEntry& e : kNames)
        if (e.ease == ease) return e.name;
    return "Linear";
}

bool easeFromName(std::string_view name, Ease& out) {
    for (const EaseEntry& e : kNames)
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    return false;
}

} // namespace engine
