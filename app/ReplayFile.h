#pragma once
// The replay file: everything a session took in, so that playing it back reaches the same state.
// Text, one line an entry, every line ended by a line feed; words as in the automation commands
// (a word with blanks is a JSON string). Version 1:
//
//   tarnvale-replay 1                    the first line: the format and its version
//   option NAME VALUE                    zero or more, each name once, as on the command line:
//                                        seed (always written), scene, level, network,
//                                        device-class and ads shape the replay, width and height size its
//                                        window; headless and dt say how the session ran
//   device MEMORY GRAPHICS CORES         the figures the game measured the device by: system and
//                                        graphics memory in megabytes, processor cores
//   screen WIDTH HEIGHT                  the drawing surface in pixels at the start
//   save none                            the save the session started from: none in the folder,
//   save unreadable "REASON"             one that could not be read, or its seven values, each
//   save Lifes.Lifecount "2"  (…×7)      line a table's column and its decoded text, in the order
//                                        Lifecount, UnlockLevels, Rated, Image, Pistol, Rifle, Power
// then the events, in the order they happened:
//   frame N DT                           frames of DT seconds, run until N frames have run since
//                                        the start (N grows from line to line)
//   touch ID PHASE X Y                   input queued for the next frame, window events included
//   key NAME down|up                     (the mouse is touch 0)
//   click PATH                           automation commands that change the game between
//   call PATH Type.Op [ARG …]            frames, as they were given
//   set PATH Type.field JSON
//   setstatic Type.field JSON
//   request NAME                         a scene requested by the automation's load
//   screen WIDTH HEIGHT                  the drawing surface changed (a window resized)
//   focus true|false                     the window gained or lost focus (the game starts focused)
// and the end, written when the session ends:
//   final …                              the save it left, in the form of the save lines
//   end N DIGEST                         N frames in all; the scene's digest (SceneDigest.h)
//
// A file is read whole and checked before anything of it runs: a line cut short, a missing end
// (a truncated file), another version, an unknown or malformed line, frames out of order or an
// end that disagrees with them is refused with the file's name and the line.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DeviceFigures.h"
#include "app/Options.h"
#include "app/SaveState.h"

namespace tv {
enum class TouchPhase;
}

namespace app {

inline constexpr int kReplayVersion = 1;

struct ReplayEvent {
    enum class Kind { Frame, Command, Request, Screen, Focus };
    Kind kind = Kind::Frame;
    std::uint64_t frame = 0;  ///< Frame: frames run since the start once these are done
    double dt = 0;            ///< Frame: seconds of each frame
    std::string text;         ///< Command: the automation line; Request: the scene's name
    int width = 0;            ///< Screen, pixels
    int height = 0;
    bool focused = false;  ///< Focus
    int line = 0;          ///< where it stands in the file (0 for events not read from one)

    bool operator==(const ReplayEvent& o) const {
        return kind == o.kind && frame == o.frame && dt == o.dt && text == o.text && width == o.width &&
               height == o.height && focused == o.focused;
    }
};

struct Replay {
    /// What shaped the run: seed (always set), headless, dt, scene, level, network, device class,
    /// width and height. Folders, scripts, recording and screenshots are not part of it.
    Options options;
    DeviceFigures device;
    int screenWidth = 1280;
    int screenHeight = 720;
    SaveState start;
    std::vector<ReplayEvent> events;
    SaveState final;
    std::uint64_t frames = 0;  ///< frames in all
    std::string digest;        ///< the scene's digest at the end, sixteen hexadecimal digits
};

/// A replay file that cannot be played: "FILE:LINE: what is wrong" ("FILE: …" when no line is to blame).
class ReplayError : public std::runtime_error {
  public:
    ReplayError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
          line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

/// Reads and checks a whole replay; `name` names it in errors. Throws ReplayError.
Replay ReadReplay(std::istream& in, const std::string& name);
/// The same from a file; a file that cannot be opened is a ReplayError at line 0.
Replay ReadReplayFile(const std::string& path);

/// Writes a replay's lines as a session goes. Frames are written as given: merging runs of
/// frames is the caller's choice.
class ReplayWriter {
  public:
    explicit ReplayWriter(std::ostream& out) : out_(out) {}
    void Header(const Options& options, const DeviceFigures& device, int screenWidth, int screenHeight,
                const SaveState& start);
    void Event(const ReplayEvent& event);
    void End(const SaveState& final, std::uint64_t frames, const std::string& digest);

  private:
    std::ostream& out_;
};

/// A whole replay at once (the recorder writes it line by line instead).
void WriteReplay(std::ostream& out, const Replay& replay);

/// The shortest text that reads back as exactly this number.
std::string ExactNumber(double value);
/// The automation's name of a touch phase ("began" …).
const char* PhaseName(tv::TouchPhase phase);

}  // namespace app
