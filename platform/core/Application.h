#pragma once
// The running application: a quit request ends the run after the current frame.
namespace tv {
struct Application {
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void Reset() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};
}  // namespace tv
