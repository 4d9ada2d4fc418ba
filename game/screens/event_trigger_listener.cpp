// The pointer-event relay.

#include "game/screens/event_trigger_listener.h"

#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"

namespace game {

EventTriggerListener& EventTriggerListener::Get(engine::Object& go) {
    // Each event has one callback slot and repeated calls return the same listener, so assigning a
    // callback replaces what an earlier caller put there.
    return engine::getOrAddComponent<EventTriggerListener>(go);
}

void EventTriggerListener::Remove(engine::Object& go) {
    if (auto* listener = go.getComponent<EventTriggerListener>()) go.scene().destroy(listener);
}

// The shared end of the handlers below: an empty callback is skipped, and the event data goes no
// further. No member is read once the call has begun, which is what lets a callback remove its own
// listener.
void EventTriggerListener::relay(const VoidDelegate& callback) {
    // A copy: the callback may replace itself or remove the listener while it runs.
    if (VoidDelegate call = callback) call(object());
}

// Reached through the lowercase override in the header, or directly by code that wants to raise
// the event itself.
void EventTriggerListener::OnPointerClick(const engine::PointerEventData&) {
    relay(onClick);
}
void EventTriggerListener::OnPointerDown(const engine::PointerEventData&) {
    relay(onDown);
}
void EventTriggerListener::OnPointerEnter(const engine::PointerEventData&) {
    relay(onEnter);
}
void EventTriggerListener::OnPointerExit(const engine::PointerEventData&) {
    relay(onExit);
}
void EventTriggerListener::OnPointerUp(const engine::PointerEventData&) {
    relay(onUp);
}
void EventTriggerListener::OnSelect(const engine::PointerEventData&) {
    relay(onSelect);
}
void EventTriggerListener::OnUpdateSelected(const engine::PointerEventData&) {
    relay(onUpdateSelect);
}
void EventTriggerListener::OnScroll(const engine::PointerEventData&) {
    relay(onScroll);
}
void EventTriggerListener::OnDrag(const engine::PointerEventData&) {
    relay(onDrag);
}

} // namespace game
