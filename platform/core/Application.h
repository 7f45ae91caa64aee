#pragma once
// The running application: a quit request ends the run after the current frame; focus tells
// whether the player is looking at the game (a window that lost focus or was minimised is a
// phone app sent to the background).
#include <cstdint>

namespace tv {
struct Application {
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }

    /// Fed by the loop from the platform's window events; every loss is counted, so a loss and
    /// a regain between two frames is still seen.
    static void SetFocused(bool focused) {
        if (focused_ && !focused) ++focusLosses_;
        focused_ = focused;
    }
    static bool isFocused() { return focused_; }
    /// Losses of focus since the start; compare with an earlier reading to see a new one.
    static std::uint64_t focusLosses() { return focusLosses_; }

    static void Reset() {
        quitRequested_ = false;
        focused_ = true;
        focusLosses_ = 0;
    }

private:
    static inline bool quitRequested_ = false;
    static inline bool focused_ = true;
    static inline std::uint64_t focusLosses_ = 0;
};
}  // namespace tv
