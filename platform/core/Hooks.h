#pragma once
// The hooks a component class may define, as bits of ComponentType::hooks.
#include <cstdint>

namespace tv {

/// Which per-frame hooks a component class defines; only those are scheduled. Each trigger
/// callback reaches only the classes that define it (an overlap lasting many steps calls no
/// empty OnTriggerStay on a class that only listens for the enter and the exit).
enum Hook : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookTriggerExit = 1u << 5,
    kHookTrigger = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,  ///< any of the three
};

}  // namespace tv
