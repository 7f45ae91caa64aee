#pragma once
// Plays a replay (ReplayFile.h) back: the loop asks it for each frame's time, and before each
// frame it hands the recorded input and commands to the game as they came. At the end it
// compares the scene's digest and the save with the ones the recording ended with.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/ReplayFile.h"

namespace app {

class Automation;

class Replayer {
  public:
    /// A replay already read and checked whole; `name` (its file) names it in messages.
    Replayer(Replay replay, std::string name);

    /// The recorded run's options, with the data folder and the choice of a window from `given`.
    Options RunOptions(const Options& given) const;
    /// When the game is set up and before its start-up: the save checked against the one the
    /// recording started from (made from it in a folder that holds none), and the device figures
    /// and the screen as they were. Throws std::runtime_error, having changed nothing, when the
    /// folder holds another save.
    void Prepare();
    /// Runs the recorded commands; required before the first frame.
    void Attach(Automation& automation) { automation_ = &automation; }

    /// Applies what came before the next frame and returns that frame's time.
    double NextFrame();
    bool framesLeft() const { return framesRun_ < replay_.frames; }
    /// Keeps the recorded screen, whatever a window's own size says.
    void HoldScreen() const;
    /// After the last frame (or when stopped early): what followed it, then the end compared.
    /// {"ok":true,"frames":N,"digest":"…"}, or with "ok":false and an "error" saying what differs.
    nlohmann::ordered_json Finish();

  private:
    void Apply(const ReplayEvent& e);

    Replay replay_;
    std::string name_;
    Automation* automation_ = nullptr;
    std::size_t next_ = 0;  ///< the next event to apply
    std::uint64_t framesRun_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace app
