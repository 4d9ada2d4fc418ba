#pragma once
// A callable kept in room of its own, like std::function but never on the heap: std::function takes the
// heap for anything bigger than two pointers, so a lambda capturing a handle allocates each time it is
// made. Here a callable whose captures fit `Capacity` bytes is stored inside the object, and a bigger one
// does not compile (capture less, or a pointer to what it needs). Copies copy the callable; an empty
// one (default, nullptr, a null function pointer or an empty std::function) reads as false, and calling
// it does nothing and returns a value-initialised result.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F, class Stored = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Stored, InplaceFunction> &&
                                       std::is_invocable_r_v<R, Stored&, Args...>>>
    InplaceFunction(F&& callable) {
        static_assert(sizeof(Stored) <= Capacity, "the callable's captures do not fit: capture less");
        static_assert(alignof(Stored) <= alignof(std::max_align_t));
        static_assert(std::is_copy_constructible_v<Stored>, "the callable must be copyable");
        if (isNull(callable)) return;
        ::new (static_cast<void*>(m_storage)) Stored(std::forward<F>(callable));
        m_ops = &kOps<Stored>;
    }

    InplaceFunction(const InplaceFunction& other) : m_ops(other.m_ops) {
        if (m_ops) m_ops->copy(m_storage, other.m_storage);
    }
    InplaceFunction(InplaceFunction&& other) noexcept : m_ops(other.m_ops) {
        if (m_ops) m_ops->move(m_storage, other.m_storage);
        other.m_ops = nullptr; // the move destroyed its callable
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            reset();
            if (other.m_ops) other.m_ops->copy(m_storage, other.m_storage);
            m_ops = other.m_ops;
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            reset();
            if (other.m_ops) other.m_ops->move(m_storage, other.m_storage);
            m_ops = other.m_ops;
            other.m_ops = nullptr; // the move destroyed its callable
        }
        return *this;
    }
    ~InplaceFunction() { reset(); }

    explicit operator bool() const { return m_ops != nullptr; }

    // The callable kept, if it is an F (as std::function::target), for code that knows the type it
    // stored and calls it directly, where the compiler can see into it.
    template <class F>
    F* target() const {
        return m_ops == &kOps<F> ? &stored<F>() : nullptr;
    }
    // The same where the caller knows it stored an F (one that cannot be null, such as a lambda).
    template <class F>
    F& stored() const {
        return *std::launder(static_cast<F*>(static_cast<void*>(m_storage)));
    }

    R operator()(Args... args) const {
        if (!m_ops) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R();
        }
        return m_ops->call(m_storage, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* self, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from); // leaves `from` destroyed
        void (*destroy)(void* self);
    };
    template <class F>
    static constexpr Ops kOps = {
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<F*>(self), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) F(*static_cast<const F*>(from)); },
        [](void* to, void* from) {
            ::new (to) F(std::move(*static_cast<F*>(from)));
            static_cast<F*>(from)->~F();
        },
        [](void* self) { static_cast<F*>(self)->~F(); },
    };

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class F>
    static bool isNull(const F& callable) {
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>)
            return callable == nullptr;
        else if constexpr (IsStdFunction<F>::value)
            return !callable;
        else
            return false;
    }

    void reset() {
        if (m_ops) m_ops->destroy(m_storage);
        m_ops = nullptr;
    }

    const Ops* m_ops = nullptr;
    alignas(std::max_align_t) mutable unsigned char m_storage[Capacity];
};

} // namespace engine
