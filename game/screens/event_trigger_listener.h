#pragma once
// Relays pointer events from the UI event system to callbacks: each callback receives the object that
// carries the listener. The event system delivers down, up, click, enter and exit; the select, scroll and
// drag relays exist for callers that forward those events themselves.

#include "engine/core/component.h"
#include "engine/core/inplace_function.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Object;
}

namespace game {

class EventTriggerListener : public engine::Component,
                             public engine::PointerClickHandler,
                             public engine::PointerDownHandler,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler,
                             public engine::PointerUpHandler {
public:
    // Kept in place: the relay copies the callback before calling it, and a press must not allocate.
    using VoidDelegate = engine::InplaceFunction<void(engine::Object&)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;
    VoidDelegate onScroll;
    VoidDelegate onDrag;

    // The listener on `go`, added when it has none.
    static EventTriggerListener& Get(engine::Object& go);
    // Destroys the listener on `go`, if any.
    static void Remove(engine::Object& go);

    void OnPointerClick(const engine::PointerEventData& eventData);
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerEnter(const engine::PointerEventData& eventData);
    void OnPointerExit(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
    void OnSelect(const engine::PointerEventData& eventData);
    void OnUpdateSelected(const engine::PointerEventData& eventData);
    void OnScroll(const engine::PointerEventData& eventData);
    void OnDrag(const engine::PointerEventData& eventData);

    // The engine's pointer interfaces.
    void onPointerClick(const engine::PointerEventData& e) override { OnPointerClick(e); }
    void onPointerDown(const engine::PointerEventData& e) override { OnPointerDown(e); }
    void onPointerEnter(const engine::PointerEventData& e) override { OnPointerEnter(e); }
    void onPointerExit(const engine::PointerEventData& e) override { OnPointerExit(e); }
    void onPointerUp(const engine::PointerEventData& e) override { OnPointerUp(e); }

private:
    void relay(const VoidDelegate& callback);
};

} // namespace game
