#pragma once
// The UI components as object templates name them, with their fields:
//   RectTransform  anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta ([x, y])
//   Canvas         sortingOrder, overrideSorting       CanvasScaler  referenceResolution, matchWidthOrHeight
//   CanvasGroup    alpha, blocksRaycasts, interactable
//   Image          color, raycastTarget, sprite (resource path), imageType ("Simple" | "Filled"),
//                  fillMethod ("Horizontal" | "Vertical" | "Radial360"), fillOrigin, fillAmount,
//                  fillClockwise, nativeSize (true: take the sprite's size)
//   RawImage       color, raycastTarget, texture (resource path), uvRect ([x, y, width, height])
//   Text           text, font ("DejaVuSans", "DejaVuSans-Bold"), fontSize, color, alignment ("UpperLeft" ...
//                  "LowerRight"), bestFit, minSize, maxSize, horizontalOverflow ("Wrap" | "Overflow"),
//                  verticalOverflow ("Truncate" | "Overflow"), lineSpacing, raycastTarget
//   Button         targetGraphic (reference), interactable, normalColor, highlightedColor, pressedColor,
//                  disabledColor
// A UI object's place comes from its RectTransform; the template's position sets only its depth.
// Sprites and fonts are found through the scene's UiSystem.

namespace engine {

class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);

} // namespace engine
