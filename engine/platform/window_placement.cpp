// The window's remembered placement and the first window's fit.

#include "engine/platform/window_placement.h"

#include "engine/core/log.h"
#include "engine/io/json.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kTitleBar = 40; // room left above a window for its decorations
// Parsing applies kMaxSide to x and y as well, in both directions, so a window at -1500 on a
// display to the left is still accepted.
constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 16384;
} // namespace

std::string formatWindowPlacement(const WindowPlacement& p) {
    OrderedJson j;
    j["x"] = p.x;
    j["y"] = p.y;
    j["width"] = p.width;
    j["height"] = p.height;
    j["fullscreen"] = p.fullscreen;
    return j.dump() + "\n";
}

std::optional<WindowPlacement> parseWindowPlacement(std::string_view text, std::string_view source) {
    std::optional<Json> parsed = parseJson(text, source);
    if (!parsed) return std::nullopt;
    WindowPlacement p;
    // Copies one whole number into `out`. A missing key, text or a number such as 5.0 gives false.
    // The range is tested while the value is still a long long, because a huge number could wrap
    // into the range once narrowed to int.
    auto whole = [&](const char* key, int& out) {
        auto it = parsed->find(key);
        if (it == parsed->end() || !it->is_number_integer()) return false;
        long long v = it->get<long long>();
        if (v < -kMaxSide || v > kMaxSide) return false;
        out = int(v);
        return true;
    };
    bool good = parsed->is_object() && whole("x", p.x) && whole("y", p.y) && whole("width", p.width) &&
                whole("height", p.height);
    // "fullscreen" may be missing, which leaves it false, but a value of another type rejects the
    // whole placement.
    if (good) {
        auto it = parsed->find("fullscreen");
        if (it != parsed->end() && !it->is_boolean()) good = false;
        if (it != parsed->end() && it->is_boolean()) p.fullscreen = it->get<bool>();
    }
    if (good && (p.width < kMinWidth || p.height < kMinHeight)) good = false;
    if (!good) {
        log::errorf(source, ": not a window placement (x, y, width, height, fullscreen); the default window "
                            "opens");
        return std::nullopt;
    }
    return p;
}

// The tighter side decides the height and the width follows from it. With 540 x 960 (aspect
// 0.5625) on a 1920 x 1080 area, the height is min(1040, 3413) = 1040 and the width 585, placed at
// x = 667, y = 40.
WindowPlacement fittingWindow(Vec2 logicalSize, ScreenRect usable) {
    float aspect = logicalSize.x / logicalSize.y;
    float height = std::min(float(usable.height - kTitleBar), float(usable.width) / aspect);
    // The minimum wins over the fit, so on a tiny area the window may reach past its edges.
    height = std::max(height, float(kMinHeight));
    WindowPlacement p;
    p.height = int(std::floor(height));
    p.width = int(std::floor(height * aspect));
    p.x = usable.x + (usable.width - p.width) / 2;
    p.y = usable.y + kTitleBar + (usable.height - kTitleBar - p.height) / 2;
    return p;
}

std::optional<WindowPlacement> placementOnScreen(const WindowPlacement& placement, const ScreenRect* usable,
                                                 int count) {
    // The first area that holds the title bar wins, so the order of `usable` matters where areas
    // overlap.
    for (int i = 0; i < count; ++i) {
        const ScreenRect& r = usable[i];
        // Its title bar (the strip above the client area) must be reachable on this display.
        int barY = placement.y - kTitleBar / 2;
        bool onIt = barY >= r.y && barY < r.y + r.height && placement.x + placement.width > r.x + 20 &&
                    placement.x < r.x + r.width - 20;
        if (!onIt) continue;
        WindowPlacement p = placement;
        // The size is cut before the position, because std::clamp needs its lower bound not above
        // its upper one. With the height at most r.height - 40, the largest y is at least r.y +
        // 40, above the smallest, r.y + 20.
        p.width = std::min(p.width, r.width);
        p.height = std::min(p.height, r.height - kTitleBar);
        p.x = std::clamp(p.x, r.x, r.x + r.width - p.width);
        p.y = std::clamp(p.y, r.y + kTitleBar / 2, r.y + r.height - p.height);
        return p;
    }
    return std::nullopt;
}

} // namespace engine
