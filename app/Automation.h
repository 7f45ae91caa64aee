#pragma once
// The automation interface: one command a line, one JSON answer a line ({"ok":true,…} or
// {"ok":false,"error":"…"}; the session goes on after an error). The same commands drive
// headless runs, windowed runs with --script and the test fixture. Blank lines (spaces, tabs)
// and lines starting with '#' get no answer; every other line, whatever its bytes, gets one.
//
// Words are separated by blanks; a word opening with a quote or a bracket is a JSON string,
// array or object and may hold blanks. JSON nested deeper than 256 levels is refused.
// PATH: an object path from the scene root (Canvas/MenuPanel/PlayButton), #Tag (the first
// active object with the tag) or @Type (the first object with a component of that type), any of
// them also as a JSON string ("Main Camera", "BarrelHeadGo/Barrel 3"). Among siblings of one
// name, "Name[N]" is the Nth (from 1): the form find and get answer for copies.
//
//   frames N                 runs N frames (a whole number, 0 to 1,000,000)   -> frame, scene
//   seconds S                runs frames until S seconds of unscaled time have passed (at most
//                            1,000,000 frames)                                -> frame, scene
//   scene                                                                     -> scene
//   load NAME                requests a scene as the game does and runs the frame that loads
//                            it; a NAME with "/", "\" or ".." is refused      -> scene
//   click PATH               presses the button (a pointer down and up on it)
//   call PATH Type.Op [ARG…] calls an operation of the field table; each ARG is a JSON value
//                            (number, string, boolean, vector, or an object, component or
//                            transform by PATH) matched to the operation's parameters
//                                                                       -> value, if it returns one
//   get PATH                 -> object (name, path, tag, layer, active, activeInHierarchy,
//                            position, rotation, scale, children, components)
//   get PATH Type            -> fields (every declared field and inspected state)
//   get PATH Type.field      -> value
//   set PATH Type.field JSON sets a field (a test set-up)
//   get/set PATH Transform.position|rotation|localScale   world position, world rotation in
//                            Euler degrees, local scale; a set moves a body as a game's set does
//   get/set PATH Object.active   the object's own active flag
//   static Type.field        -> value of a class static (also Time.timeScale, Time.fixedDeltaTime)
//   setstatic Type.field JSON
//   find TAG                 -> paths of every active object with the tag
//   touch ID PHASE X Y       queues a touch for the next frame (PHASE began, moved, stationary,
//                            ended or canceled; X and Y in pixels from the bottom left)
//   key NAME down|up         NAME is up, down, left, right, w, a, s, d, space or escape
//   log                      -> lines logged since the last log
//   stats                    -> objects, components, bodies, voices, drawCalls, triangles, frameMs
//   digest                   -> digest (sixteen hexadecimal digits standing for the scene's name,
//                            every object's name, active flag, world position and rotation and
//                            local scale, and every Text's text; app/SceneDigest.h), objects, texts
//   screenshot FILE          writes a PNG of the last drawn frame (windowed runs only)
//   quit                     ends the run
//
// A call or click whose operation raises an error answers that error (it is logged as well).
//
// With --record, the commands that change the game between frames (touch, key, click, call,
// set, setstatic, and the scene request of load) are written to the replay once their words
// are checked; frames are written by the loop that runs them (app/Recorder.h).
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tv {
class Object;
}

namespace app {

class Recorder;

/// What the automation needs from the loop it runs in.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    virtual void RunFrame() = 0;
    virtual double frameDt() const = 0;
    /// Writes a PNG of the last drawn frame; false with a reason when it cannot.
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
};

class Automation {
public:
    explicit Automation(AutomationHost& host) : host_(host) {}

    /// Runs one command line; never throws. Blank lines and lines starting with '#' give an
    /// empty string (no answer); everything else one line of JSON.
    std::string Execute(const std::string& line);
    bool quitRequested() const { return quit_; }
    /// Writes the commands that change the game to this recording (null: none).
    void SetRecorder(Recorder* recorder) { recorder_ = recorder; }

    /// PATH: an object path from the scene root, "#Tag" (first active object with the tag) or
    /// "@Type" (first object with a component of that type); null when nothing matches.
    static tv::Object* ResolvePath(const std::string& path);

private:
    nlohmann::ordered_json Run(const std::string& line);
    AutomationHost& host_;
    Recorder* recorder_ = nullptr;
    bool quit_ = false;
};

}  // namespace app
