#pragma once
// Weak handles to scene objects and components: they read as empty once their target is destroyed,
// so "does it still exist" is a handle check rather than a dangling pointer.

#include "engine/core/small_blocks.h"

#include <memory>

namespace engine {

// Every object and component owns one of these for its whole life; handles watch it. Made in the
// thousands at a level load, so from the small-block pool.
using LifeToken = std::shared_ptr<const char>;
inline LifeToken makeLifeToken() {
    return std::allocate_shared<const char>(small_blocks::Allocator<char>{}, '\0');
}

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            m_target = target;
            m_life = target->lifeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return m_life.expired() ? nullptr : m_target; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        m_target = nullptr;
        m_life.reset();
    }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* m_target = nullptr;
    std::weak_ptr<const char> m_life;
};

} // namespace engine
