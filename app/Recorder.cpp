#include "app/Recorder.h"

#include <stdexcept>

#include "app/DeviceFigures.h"
#include "app/SaveState.h"
#include "app/SceneDigest.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"

namespace app {

Recorder::Recorder(const std::string& path)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc), writer_(file_) {
    if (!file_) throw std::runtime_error("cannot write the recording \"" + path + "\"");
}

void Recorder::Begin(const Options& options, std::uint64_t seed) {
    Options shaping = options;
    shaping.seed = seed;
    const DeviceFigures device = MeasureDevice();
    HoldDevice(device);
    screenWidth_ = tv::Screen::width;
    screenHeight_ = tv::Screen::height;
    // A replay starts focused, as the game does; a difference is written before the first frame.
    focused_ = true;
    focusLosses_ = tv::Application::focusLosses();
    writer_.Header(shaping, device, screenWidth_, screenHeight_, ReadSaveState());
}

void Recorder::Write(const ReplayEvent& e) {
    FlushFrames();
    writer_.Event(e);
}

void Recorder::Command(const std::string& line) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Command;
    e.text = line;
    Write(e);
}

void Recorder::Touch(int fingerId, tv::TouchPhase phase, glm::vec2 position) {
    // Each coordinate as the double it widens to, so that it reads back as the same float.
    Command("touch " + std::to_string(fingerId) + " " + PhaseName(phase) + " " + ExactNumber(position.x) +
            " " + ExactNumber(position.y));
}

void Recorder::Key(const std::string& key, bool down) {
    Command("key " + key + (down ? " down" : " up"));
}

void Recorder::Queued(const tv::Input::Event& e) {
    if (e.isTouch) {
        Touch(e.finger, e.phase, e.position);
    } else {
        Key(e.key, e.keyDown);
    }
}

void Recorder::Request(const std::string& scene) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Request;
    e.text = scene;
    Write(e);
}

void Recorder::WriteFocus(bool focused) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Focus;
    e.focused = focused;
    Write(e);
    if (focused_ && !focused) ++focusLosses_;
    focused_ = focused;
}

void Recorder::Frame(double dt) {
    // The window's focus changes between frames; a loss and a regain before the next frame
    // still count as a loss, so each loss is written, then the state now.
    while (focusLosses_ < tv::Application::focusLosses()) {
        if (!focused_) WriteFocus(true);
        WriteFocus(false);
    }
    if (focused_ != tv::Application::isFocused()) WriteFocus(tv::Application::isFocused());
    if (tv::Screen::width != screenWidth_ || tv::Screen::height != screenHeight_) {
        screenWidth_ = tv::Screen::width;
        screenHeight_ = tv::Screen::height;
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Screen;
        e.width = screenWidth_;
        e.height = screenHeight_;
        Write(e);
    }
    if (pending_ > 0 && dt != pendingDt_) FlushFrames();
    pendingDt_ = dt;
    ++pending_;
}

void Recorder::FlushFrames() {
    if (pending_ == 0) return;
    frames_ += pending_;
    pending_ = 0;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Frame;
    e.frame = frames_;
    e.dt = pendingDt_;
    writer_.Event(e);
}

void Recorder::End() {
    if (ended_) return;
    ended_ = true;
    FlushFrames();
    writer_.End(ReadSaveState(), frames_, DigestScene().hex());
    file_.close();
    if (file_.fail()) throw std::runtime_error("the recording \"" + path_ + "\" could not be written whole");
}

}  // namespace app
