#pragma once
// Weak references to objects and components: an index into a slot table plus a generation,
// so a reference to something destroyed reads as null instead of dangling.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tv {

class Object;
class Component;

/// Raised when code calls through a reference whose target is missing or destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SlotRef {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live slot
    bool operator==(const SlotRef&) const = default;
};

namespace detail {

class SlotTable {
public:
    SlotRef Add(void* target);
    void Remove(SlotRef ref);
    void* Get(SlotRef ref) const {
        if (ref.generation == 0 || ref.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[ref.index];
        return s.generation == ref.generation ? s.target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Inline: every Handle::get reads one (one table each, shared by the engine and the game).
inline SlotTable& ObjectSlots() {
    static SlotTable table;
    return table;
}
inline SlotTable& ComponentSlots() {
    static SlotTable table;
    return table;
}
[[noreturn]] void ThrowMissing(const char* what);
/// "<field> is not set" or "<field> refers to an object that has been destroyed".
[[noreturn]] void ThrowUnset(std::string_view field, bool destroyed);

}  // namespace detail

template <class T>
class Handle {
    static constexpr bool kIsObject = std::is_same_v<std::remove_cv_t<T>, Object>;

public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) ref_ = target->slotRef();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Handle(const Handle<U>& other) : ref_(other.slotRef()) {}

    /// The target, or null once it is destroyed.
    T* get() const {
        if constexpr (kIsObject) {
            return static_cast<T*>(detail::ObjectSlots().Get(ref_));
        } else {
            return static_cast<T*>(static_cast<Component*>(detail::ComponentSlots().Get(ref_)));
        }
    }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (!p) detail::ThrowMissing(ref_.generation ? "destroyed" : "unassigned");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { ref_ = {}; }
    SlotRef slotRef() const { return ref_; }
    static Handle FromSlot(SlotRef ref) {
        Handle h;
        h.ref_ = ref;
        return h;
    }

private:
    SlotRef ref_;
};

/// The target of a reference that the scene must set, `field` naming it ("Player.CapsuleCol"),
/// or a MissingReferenceError that says which one is unset or destroyed.
template <class T>
T& Need(const Handle<T>& h, std::string_view field) {
    T* p = h.get();
    if (!p) detail::ThrowUnset(field, h.slotRef().generation != 0);
    return *p;
}

}  // namespace tv
