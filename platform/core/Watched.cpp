/*
 * Holds the single change counter that all Watched<T> instantiations share.
 */
#include "platform/core/Watched.h"

namespace tv {

namespace detail {
std::uint64_t watchedChanges = 0;
}

std::uint64_t WatchedChanges() {
    return detail::watchedChanges;
}

}  // namespace tv
