// The pointer-event relay: one listener per object, each event to its own callback with the listener's
// object, unset callbacks do nothing.

#include "engine/core/scene.h"
#include "game/screens/event_trigger_listener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using game::EventTriggerListener;

// Compares addresses to show that a second Get returns the same listener, then counts the
// components, since equal addresses alone would not reveal an extra one.
TEST(EventTriggerListener, GetAddsOneListenerAndThenReturnsIt) {
    engine::Scene scene;
    engine::Object& go = scene.createObject("StartGo");
    EventTriggerListener& first = EventTriggerListener::Get(go);
    EXPECT_EQ(&EventTriggerListener::Get(go), &first);
    std::vector<EventTriggerListener*> all;
    go.getComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);

    EventTriggerListener::Remove(go);
    EXPECT_EQ(go.getComponent<EventTriggerListener>(), nullptr);
    EventTriggerListener::Remove(go); // nothing left: nothing happens
}

// Each callback appends its name to one shared list, so the list's content and order show which
// events were relayed.
TEST(EventTriggerListener, EachEventReachesItsOwnCallbackWithTheListenersObject) {
    engine::Scene scene;
    engine::Object& go = scene.createObject("StartGo");
    EventTriggerListener& listener = EventTriggerListener::Get(go);
    std::vector<std::string> calls;
    auto record = [&](const char* name) {
        // The name is captured by value because record's parameter is gone once it returns.
        // Another object would add "?", as in "down?", and fail the comparison below.
        return [&calls, name, &go](engine::Object& who) {
            calls.push_back(std::string(name) + (&who == &go ? "" : "?"));
        };
    };
    listener.onDown = record("down");
    listener.onUp = record("up");
    listener.onClick = record("click");
    engine::PointerEventData data;
    // Unset callbacks first: nothing happens.
    listener.onPointerEnter(data);
    listener.onPointerExit(data);
    listener.OnDrag(data);
    listener.onPointerDown(data);
    listener.onPointerUp(data);
    listener.onPointerClick(data);
    // Six events were sent but only three had callbacks, so exactly three entries are expected.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click"}));

    listener.onDrag = record("drag");
    listener.onScroll = record("scroll");
    listener.OnDrag(data);
    listener.OnScroll(data);
    EXPECT_EQ(calls.back(), "scroll");
    // Three earlier entries plus one drag and one scroll make five.
    EXPECT_EQ(calls.size(), 5u);
}

// The first press runs the original callback, which installs the replacement; the second press
// reaches only the replacement. Both counters end at 1; running the replacement within the first
// press would make second 2.
TEST(EventTriggerListener, ACallbackMayReplaceItselfWhileItRuns) {
    engine::Scene scene;
    engine::Object& go = scene.createObject("StartGo");
    EventTriggerListener& listener = EventTriggerListener::Get(go);
    int first = 0, second = 0;
    listener.onDown = [&](engine::Object&) {
        ++first;
        // This replaces the callable that is still executing, so the counter is raised beforehand
        // and no capture is used afterwards.
        listener.onDown = [&](engine::Object&) { ++second; };
    };
    listener.onPointerDown({});
    listener.onPointerDown({});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}
