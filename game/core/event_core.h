#pragma once
// A synchronous message bus: callbacks keyed by an integer message id, called in registration order.
// A payload names its own id and goes back to the reference pool once every callback has seen it.
// Callback lists are values: a delivery under way calls exactly the callbacks registered when it began.

#include "game/core/reference_pool.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace game {

// A callback with an identity, so it can be unregistered: an object and one of its methods, or a callable
// that outlives its registration. Holds no allocation of its own.
template <class T>
class EventHandler {
public:
    template <auto Method, class C>
    static EventHandler Bind(C* instance) {
        return EventHandler(instance, [](void* self, T* args) { (static_cast<C*>(self)->*Method)(args); });
    }
    template <class F>
    static EventHandler Of(F& callable) {
        return EventHandler(&callable, [](void* self, T* args) { (*static_cast<F*>(self))(args); });
    }

    void operator()(T* args) const { m_call(m_target, args); }
    bool operator==(const EventHandler& other) const = default;

private:
    using Call = void (*)(void*, T*);
    EventHandler(void* target, Call call) : m_target(target), m_call(call) {}
    void* m_target;
    Call m_call;
};

// The payload contract: the id the payload is sent under; Clear() comes from IReference.
class BaseEventArgs : public IReference {
public:
    virtual int ID() const = 0;
};

template <class T>
class EventCore {
public:
    using Handler = EventHandler<T>;

    // Appends the handler (the same one twice is called twice). Always true.
    bool Register(int eventID, Handler handler) {
        auto list = std::make_shared<HandlerList>();
        if (auto it = m_eventList.find(eventID); it != m_eventList.end()) *list = *it->second;
        list->push_back(handler);
        m_eventList[eventID] = std::move(list);
        return true;
    }

    // Removes the most recent registration of the handler. False when the id has no callbacks at all.
    bool Unregister(int eventID, Handler handler) {
        auto it = m_eventList.find(eventID);
        if (it == m_eventList.end()) return false;
        auto list = std::make_shared<HandlerList>(*it->second);
        for (auto h = list->rbegin(); h != list->rend(); ++h) {
            if (*h == handler) {
                list->erase(std::next(h).base());
                break;
            }
        }
        if (list->empty())
            m_eventList.erase(it);
        else
            it->second = std::move(list);
        return true;
    }

    // Delivers the payload under its own id, then gives it back to the reference pool.
    void Fire(T& eventArgs) {
        deliver(eventArgs.ID(), &eventArgs);
        ReferencePool::Release(eventArgs);
    }

    // Delivers a message without payload: every callback receives none.
    void Fire(int eventID) { deliver(eventID, nullptr); }

    bool HasHandlers(int eventID) const { return m_eventList.count(eventID) != 0; }

private:
    using HandlerList = std::vector<Handler>;

    void deliver(int eventID, T* args) {
        auto it = m_eventList.find(eventID);
        if (it == m_eventList.end()) return;
        std::shared_ptr<const HandlerList> snapshot = it->second; // survives changes made by callbacks
        for (const Handler& handler : *snapshot)
            handler(args);
    }

    std::unordered_map<int, std::shared_ptr<const HandlerList>> m_eventList;
};

} // namespace game
