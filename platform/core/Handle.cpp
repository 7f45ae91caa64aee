/*
 * Hands out and retires the slots behind weak references, and throws the errors for using one
 * without a target. Freed indices are reused, and the generation tells the old reference from the
 * new.
 */
#include "platform/core/Handle.h"

namespace tv::detail {

SlotRef SlotTable::Add(void* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void SlotTable::Remove(SlotRef ref) {
    if (ref.index >= slots_.size() || slots_[ref.index].generation != ref.generation) return;
    Slot& s = slots_[ref.index];
    s.target = nullptr;
    // A kept reference {4, 1} stops matching once slot 4 reaches generation 2. Wrapping skips 0,
    // which marks an unset reference.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(ref.index);
}

void ThrowMissing(const char* what) {
    throw MissingReferenceError(std::string("The referenced object is ") + what +
                                " but the game is still trying to access it.");
}

void ThrowUnset(std::string_view field, bool destroyed) {
    throw MissingReferenceError(std::string(field) +
                                (destroyed ? " refers to an object that has been destroyed" : " is not set"));
}

}  // namespace tv::detail
