#pragma once
// Figures that engine systems publish for the automation interface's "stats" command.
#include <cstdint>

namespace tv {
struct Stats {
    static inline std::uint32_t bodies = 0;      ///< physics bodies and colliders in the world
    static inline std::uint32_t voices = 0;      ///< audio voices playing
    static inline std::uint32_t drawCalls = 0;   ///< of the last drawn frame
    static inline std::uint32_t triangles = 0;   ///< of the last drawn frame
    static inline double frameMs = 0;            ///< time of the last whole frame, in milliseconds
};
}  // namespace tv
