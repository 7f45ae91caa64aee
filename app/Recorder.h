#pragma once
// Writes the replay (ReplayFile.h) of a session as it runs: the loops report each frame and what
// the window queued, the automation each command that changes the game between frames. Runs of
// frames of one frame time with nothing between them take one line.
#include <cstdint>
#include <fstream>
#include <string>

#include <glm/glm.hpp>

#include "app/Options.h"
#include "app/ReplayFile.h"
#include "platform/input/Input.h"

namespace app {

class Recorder {
  public:
    /// Opens FILE, replacing what it held; throws std::runtime_error when it cannot be written.
    explicit Recorder(const std::string& path);

    /// Once, when the game is set up (its window open) and before its start-up: the options with
    /// the seed in use, the device figures (measured now and held for the session), the screen
    /// and the save as found.
    void Begin(const Options& options, std::uint64_t seed);
    /// An automation command that changes the game between frames (click, call, set, setstatic).
    void Command(const std::string& line);
    void Touch(int fingerId, tv::TouchPhase phase, glm::vec2 position);
    void Key(const std::string& key, bool down);
    /// A touch or key the window queued.
    void Queued(const tv::Input::Event& event);
    /// A scene the automation requested.
    void Request(const std::string& scene);
    /// Before each frame, with its frame time (a changed screen or focus is written first).
    void Frame(double dt);
    /// The end line, with the save and the scene's digest as they are now (the engine still
    /// runs). Once; throws std::runtime_error when the file could not be written whole.
    void End();
    bool ended() const { return ended_; }

  private:
    void FlushFrames();
    void Write(const ReplayEvent& e);
    void WriteFocus(bool focused);

    std::string path_;
    std::ofstream file_;
    ReplayWriter writer_;
    std::uint64_t frames_ = 0;   ///< frames written
    std::uint64_t pending_ = 0;  ///< frames run since, of pendingDt_ each, not written yet
    double pendingDt_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool focused_ = true;            ///< as last written
    std::uint64_t focusLosses_ = 0;  ///< as last written
    bool ended_ = false;
};

}  // namespace app
