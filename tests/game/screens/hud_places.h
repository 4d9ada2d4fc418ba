#pragma once
// What the HUD tests share: a UI root template to load the HUD under, and where the HUD's buttons
// and start area lie in window pixels (540 x 960, origin bottom left).

#include "engine/core/math.h"

namespace test::hud {

constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"Canvas"},
    {"type":"CanvasScaler","referenceResolution":[750,1334]},{"type":"UIRoot"}]})";

constexpr engine::Vec2 kBottomCentre{270, 4};
constexpr engine::Vec2 kSkinButton{476, 584};
constexpr engine::Vec2 kSettingButton{58, 902};

} // namespace test::hud
