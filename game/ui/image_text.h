#pragma once
// A label in an image font: the font's glyphs keep their picture's size, so the label scales its own object
// to show them at the requested font size. With best fit on, a text wider than the rectangle it was made
// with is laid out at its full width and shrunk until it fits that first width again.

#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <string>

namespace game {

class ImageText : public engine::Text {
public:
    // Width of the rectangle when the label was created: the room best fit keeps the text in. A widened
    // rectangle never becomes the new room, so hiding and showing a label does not let it grow.
    float originWidth = 0;
    engine::Handle<engine::RectTransform> rect;

    // Shows the glyphs at `value` (a font size): scale = value / the font's line height, times
    // min(1, originWidth / need) with best fit, where need = code points x font size x 0.5; a text that needs
    // more room than originWidth gets a rectangle `need` wide. Sizes of 1 or less, and a label without
    // a font of its own, leave the scale as it is.
    void NFontSize(int value);

    // Stores the text and applies the font size again, so a longer text shrinks at once.
    void setText(std::string text) override;

    void awake() override;
    void onEnable() override;
};

} // namespace game
