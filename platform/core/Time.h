#pragma once
#include <cstdint>

namespace tv {

/// Frame and step timing, global like the engine it mirrors. Times are seconds, kept in double.
struct Time {
    static inline double deltaTime = 0;          ///< scaled frame time; fixedDeltaTime inside a fixed step
    static inline double unscaledDeltaTime = 0;  ///< real frame time
    static inline double time = 0;               ///< scaled game time since start; fixed time inside a step
    static inline double unscaledTime = 0;       ///< real time since start
    static inline double fixedTime = 0;          ///< game time of the last fixed step
    static inline double timeScale = 1;          ///< 0 holds game time, fixed steps and sequences
    static inline double fixedDeltaTime = 0.02;  ///< length of one fixed step, in game time
    static inline double maximumDeltaTime = 0.3333;  ///< game time simulated per frame at most; the rest is dropped
    static inline std::uint64_t frameCount = 0;  ///< frames completed since start
    static inline bool inFixedStep = false;

    static void Reset();
};

}  // namespace tv
