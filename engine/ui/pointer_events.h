#pragma once
// What components implement to hear the pointer. The UI system finds the topmost raycast target under the
// pointer and delivers each event to the nearest object, from the target up its parents, that has an active,
// enabled component implementing the event's interface (every such component on that object hears it).

#include "engine/core/math.h"

namespace engine {

struct PointerEventData {
    Vec2 position{0, 0};      // screen pixels, origin bottom left
    Vec2 pressPosition{0, 0}; // where the pointer went down
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& event) = 0;
};

// Down and up on the same handler object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& event) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEventData& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEventData& event) = 0;
};

} // namespace engine
