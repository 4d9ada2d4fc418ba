#pragma once
// Where the window was and how large, kept in a small JSON file in the data folder ("window.json") so
// that the next launch opens it there again; and the first window's size on a display.

#include "engine/core/math.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowPlacement {
    int x = 0, y = 0;          // top left, screen points
    int width = 0, height = 0; // the window's client area, screen points
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// {"x":..,"y":..,"width":..,"height":..,"fullscreen":..}
std::string formatWindowPlacement(const WindowPlacement& placement);
// None, with an error line naming `source`, for a text that is not such an object, or whose window would
// be smaller than 90 x 160 or larger than 16384 on a side.
std::optional<WindowPlacement> parseWindowPlacement(std::string_view text, std::string_view source);

// The largest window of the logical screen's shape (portrait) that fits `usable` (a display's area
// without panels) with room for a title bar above it, centred there.
WindowPlacement fittingWindow(Vec2 logicalSize, ScreenRect usable);
// `placement` when its title bar lies on one of the `usable` areas (so it can be grabbed), shrunk to fit
// that area; else none (the display it was on is gone).
std::optional<WindowPlacement> placementOnScreen(const WindowPlacement& placement, const ScreenRect* usable,
                                                 int count);

} // namespace engine
