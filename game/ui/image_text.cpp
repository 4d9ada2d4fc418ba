// Image-font labels scaled to their font size.

#include "game/ui/image_text.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/font.h"

#include <algorithm>

namespace game {

void ImageText::NFontSize(int value) {
    const engine::Font* f = font().get();
    if (value <= 1 || !f) return;
    float lineHeight = f->lineHeight(float(fontSize()));
    if (!(lineHeight > 0)) return;
    float scale = float(value) / lineHeight;
    if (bestFit()) {
        // Code points, not bytes: a "+" and a "−" are one glyph each however UTF-8 spells them.
        float need = float(characterCount()) * float(fontSize()) * 0.5f;
        if (need > originWidth && need > 0) {
            scale *= std::max(originWidth, 0.0f) / need;
            if (engine::RectTransform* r = rect.get()) r->setSize({need, lineHeight});
        } else if (engine::RectTransform* r = rect.get()) {
            // A shorter text gets its first room back, so the rectangle never stays wider than it.
            r->setSize({originWidth, r->rect().height});
        }
    }
    transform().setLocalScale({scale, scale, 1});
}

void ImageText::setText(std::string value) {
    engine::Text::setText(std::move(value));
    NFontSize(fontSize());
}

void ImageText::awake() {
    reserveText(16); // the head labels' "+1", "x2", "-3" and the counters change all through a run
    rect = object().getComponent<engine::RectTransform>();
    if (engine::RectTransform* r = rect.get()) originWidth = r->rect().width;
    NFontSize(fontSize());
}

void ImageText::onEnable() {
    // The room stays what it was at creation: the width now may be one best fit widened.
    NFontSize(fontSize());
}

} // namespace game
