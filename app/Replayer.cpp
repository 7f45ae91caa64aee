/*
 * Steps through a recording's events in file order, with next_ as the cursor and framesRun_
 * counting the frames handed out. Prepare comes before the game starts and settles the save, the
 * device figures and the screen. Each NextFrame then applies the events up to a frame entry and
 * returns that entry's time, and Finish compares where the run ended with the recording. An
 * automation must be attached before a Command event comes up.
 */
#include "app/Replayer.h"

#include <stdexcept>

#include "app/Automation.h"
#include "app/DeviceFigures.h"
#include "app/SaveState.h"
#include "app/SceneDigest.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "savedata/DbScript.h"

namespace app {

// The screen size is read from replay_, as the parameter has been moved from by then; this relies
// on replay_ being declared before the two sizes.
Replayer::Replayer(Replay replay, std::string name)
    : replay_(std::move(replay)),
      name_(std::move(name)),
      screenWidth_(replay_.screenWidth),
      screenHeight_(replay_.screenHeight) {}

Options Replayer::RunOptions(const Options& given) const {
    Options o = replay_.options;
    o.headless = given.headless;
    o.dataDir = given.dataDir;
    o.replay = given.replay;
    // Neither the given nor the recorded options may start a recording, a script or a screenshot
    // during a replay.
    o.record.clear();
    o.script.clear();
    o.screenshot.clear();
    return o;
}

void Replayer::Prepare() {
    const SaveState found = ReadSaveState();
    const SaveState& start = replay_.start;
    // An unreadable save cannot be made again from its reason, so this case only warns and
    // compares nothing.
    if (start.kind == SaveState::Kind::Unreadable) {
        tv::Log::Warning(name_ + ": the recording started from a save it could not read (" + start.reason +
                         "); the replay starts from the one in " + DbScript::SavePath());
    } else if (found.kind == SaveState::Kind::None && start.kind == SaveState::Kind::Values) {
        try {
            CreateSave(start);
        } catch (const std::exception& e) {
            throw std::runtime_error(name_ +
                                     ": cannot make the save the recording started from: " + e.what());
        }
    } else if (const std::string difference = SaveDifference(start, found); !difference.empty()) {
        throw std::runtime_error(name_ + ": the save in " + DbScript::SavePath() +
                                 " is not the one the recording started from (" + difference +
                                 "); replay into an empty --data-dir");
    }
    HoldDevice(replay_.device);
    HoldScreen();
}

void Replayer::HoldScreen() const {
    tv::Screen::width = screenWidth_;
    tv::Screen::height = screenHeight_;
}

void Replayer::Apply(const ReplayEvent& e) {
    switch (e.kind) {
        case ReplayEvent::Kind::Frame:
            return;
        case ReplayEvent::Kind::Request:
            tv::Engine::Current().RequestScene(e.text);
            return;
        case ReplayEvent::Kind::Screen:
            screenWidth_ = e.width;
            screenHeight_ = e.height;
            HoldScreen();
            return;
        case ReplayEvent::Kind::Focus:
            tv::Application::SetFocused(e.focused);
            return;
        case ReplayEvent::Kind::Command:
            break;
    }
    if (!automation_) throw std::logic_error("a replay runs commands only once attached to the automation");
    // A command that failed when it was recorded fails again here: worth a line, not a stop.
    const nlohmann::json answer = nlohmann::json::parse(automation_->Execute(e.text));
    // An answer without an "ok" field counts as failed.
    if (!answer.value("ok", false)) {
        tv::Log::Warning(name_ + ":" + std::to_string(e.line) + ": " +
                         answer.value("error", std::string("failed")));
    }
}

double Replayer::NextFrame() {
    const auto& events = replay_.events;
    while (next_ < events.size() && events[next_].kind != ReplayEvent::Kind::Frame) Apply(events[next_++]);
    if (next_ >= events.size())
        throw std::runtime_error(name_ + ": the game ran a frame the recording does not have");
    const ReplayEvent& frame = events[next_];
    // The entry's frame is a running total, so one entry can serve several calls. With "frame 3
    // 0.02" then "frame 5 0.01", calls one to three return 0.02, the third moves next_ on, and
    // calls four and five return 0.01.
    if (++framesRun_ == frame.frame) ++next_;
    HoldScreen();
    return frame.dt;
}

nlohmann::ordered_json Replayer::Finish() {
    const auto& events = replay_.events;
    // After an early stop the cursor stands in the middle of the recording, and the events left
    // there belong to frames that never ran, so they are not applied.
    if (!framesLeft()) {
        while (next_ < events.size()) Apply(events[next_++]);
    }
    const SceneDigest digest = DigestScene();
    nlohmann::ordered_json answer = {{"ok", true}, {"frames", framesRun_}, {"digest", digest.hex()}};
    std::string error;
    // The frame count is compared first, since a run cut short could make the digest and the save
    // differ for that reason alone.
    if (framesRun_ != replay_.frames) {
        error = "stopped after " + std::to_string(framesRun_) + " of the " + std::to_string(replay_.frames) +
                " frames recorded";
    } else if (digest.hex() != replay_.digest) {
        error = "the scene's digest is " + digest.hex() + ", the recording ended with " + replay_.digest;
    } else if (const std::string save = SaveDifference(replay_.final, ReadSaveState()); !save.empty()) {
        error = "the save is not the one the recording ended with: " + save;
    }
    if (!error.empty()) {
        answer["ok"] = false;
        answer["error"] = name_ + ": " + error;
    }
    return answer;
}

}  // namespace app
