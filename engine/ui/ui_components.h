#pragma once
// The UI components as object templates name them, with their fields:
//   RectTransform  anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta ([x, y])
//   Canvas         sortingOrder, overrideSorting       CanvasScaler  referenceResolution, matchWidthOrHeight
//   CanvasGroup    alpha, blocksRaycasts, interactable
//   Image          color, raycastTarget, sprite (resource path), imageType ("Simple" | "Filled"),
//                  fillMethod ("Horizontal" | "Vertical" | "Radial360"), fillOrigin, fillAmount,
//                  fillClockwise, nativeSize (true: take the sprite's size)
//   RawImage       color, raycastTarget, texture (resource path), uvRect ([x, y, width, height])
//   Text           text, font ("DejaVuSans", "DejaVuSans-Bold", or an image font's path), fontSize, color,
//   alignment ("UpperLeft" ...
//                  "LowerRight"), bestFit, minSize, maxSize, horizontalOverflow ("Wrap" | "Overflow"),
//                  verticalOverflow ("Truncate" | "Overflow"), lineSpacing, raycastTarget
//   Button         targetGraphic (reference), interactable, normalColor, highlightedColor, pressedColor,
//                  disabledColor
// A UI object's place comes from its RectTransform; the template's position sets only its depth.
// Sprites and fonts are found through the scene's UiSystem.

#include "engine/io/component_registry.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <string>

namespace engine {

void registerUiComponents(ComponentRegistry& registry);

// The font of a text by name, through the scene's UiSystem (an error line without one).
void setTextFont(Text& text, const std::string& name);
// A template's "text": shown unless the text has a key whose string the table holds.
void setTemplateText(Text& text, const std::string& value);
// A template's "key": the text shows that string of the table, in the language shown, from now on.
void setTextKey(Text& text, const std::string& key);

// The fields of Text, for Text and for text components derived from it.
template <class T>
void textFields(ComponentDefinition<T>& d) {
    static_assert(std::is_base_of_v<Text, T>);
    d.template property<Color>("color", [](Text& t, Color c) { t.setColor(c); });
    d.template property<bool>("raycastTarget", [](Text& t, bool on) { t.setRaycastTarget(on); });
    d.template property<std::string>("text", [](Text& t, const std::string& v) { setTemplateText(t, v); });
    d.template property<std::string>("key", [](Text& t, const std::string& key) { setTextKey(t, key); });
    d.template property<std::string>("font", [](Text& t, const std::string& name) { setTextFont(t, name); });
    d.property("fontSize", &Text::setFontSize)
        .property("alignment", &Text::setAlignment)
        .property("bestFit", &Text::setBestFit)
        .template property<int>("minSize",
                                [](Text& t, int v) { t.setBestFitRange(v, std::max(v, t.maxSize())); })
        .template property<int>("maxSize",
                                [](Text& t, int v) { t.setBestFitRange(std::min(v, t.minSize()), v); })
        .property("horizontalOverflow", &Text::setHorizontalOverflow)
        .property("verticalOverflow", &Text::setVerticalOverflow)
        .property("lineSpacing", &Text::setLineSpacing);
}

} // namespace engine
