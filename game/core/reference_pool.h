#pragma once
// Pools of plain records by type, so hot paths (game messages, playing sounds) reuse records instead of
// allocating them. The pool owns every record it makes: Acquire lends one out, Release takes it back.

#include "game/core/type_name.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

class ReferencePool;

// A record that can live in the reference pool. Clear() resets it on its way back in.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferencePool;
    enum class PoolState : unsigned char { NotPooled, Lent, Idle };
    PoolState m_poolState = PoolState::NotPooled;
};

// Idle elements, most recently released first out.
template <class T>
class PoolCore {
public:
    using ReleaseCallback = void (*)(T&);
    explicit PoolCore(ReleaseCallback onRelease = nullptr) : m_onRelease(onRelease) {}

    std::size_t Count() const { return m_stack.size(); }
    // The most recently released element, or none when empty.
    T* Get() {
        if (m_stack.empty()) return nullptr;
        T* element = m_stack.back();
        m_stack.pop_back();
        return element;
    }
    // False for none; otherwise runs the release callback and keeps the element.
    bool Release(T* element) {
        if (!element) return false;
        if (m_onRelease) m_onRelease(*element);
        m_stack.push_back(element);
        return true;
    }
    // Forgets every idle element without callbacks.
    void Clear() { m_stack.clear(); }
    // Room for this many idle elements, so that releasing up to that many allocates nothing.
    void Reserve(std::size_t count) { m_stack.reserve(count); }

private:
    std::vector<T*> m_stack; // capacity is kept, so a release after a get does not allocate
    ReleaseCallback m_onRelease;
};

class ReferencePool {
public:
    static constexpr std::size_t warningCount = 20;

    // An idle record of type T, or a new one when none is idle. Not cleared here: it was cleared on release,
    // so it holds whatever Clear() left in it.
    template <class T>
    static T& Acquire() {
        static_assert(std::is_base_of_v<IReference, T> && std::is_default_constructible_v<T>);
        TypePool& pool = poolOf(typeid(T));
        if (IReference* idle = pool.idle.Get()) {
            idle->m_poolState = IReference::PoolState::Lent;
            return static_cast<T&>(*idle);
        }
        auto made = std::make_unique<T>();
        T& record = *made;
        adopt(pool, std::move(made));
        return record;
    }

    // Makes records of type T until `count` are idle, so that a hot path lending up to that many at a time
    // never makes one.
    template <class T>
    static void Reserve(std::size_t count) {
        static_assert(std::is_base_of_v<IReference, T> && std::is_default_constructible_v<T>);
        TypePool& pool = poolOf(typeid(T));
        while (pool.idle.Count() < count) {
            auto made = std::make_unique<T>();
            T& record = *made;
            adopt(pool, std::move(made));
            Release(record);
        }
    }

    // Gives a record back to the pool of its concrete type, clearing it. A record that is already idle, or
    // that the pool did not make, is refused with an error line, so no record is ever lent out twice.
    static void Release(IReference& reference);

    // Idle records of type T.
    template <class T>
    static std::size_t Count() {
        return poolOf(typeid(T)).idle.Count();
    }
    // Frees every idle record of every type (records lent out stay valid). For tests and shutdown.
    static void ClearIdle();

private:
    struct TypePool {
        PoolCore<IReference> idle{[](IReference& r) { r.Clear(); }};
        std::vector<std::unique_ptr<IReference>> owned;
    };
    using PoolMap = std::unordered_map<std::type_index, std::unique_ptr<TypePool>>;
    static PoolMap& pools();
    static TypePool& poolOf(const std::type_info& type);
    static void adopt(TypePool& pool, std::unique_ptr<IReference> record);
};

} // namespace game
