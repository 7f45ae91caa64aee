/*
 * Plays pretend rewarded videos against the unscaled clock and reports what becomes of each.
 * Initialize sets the time at which the first video counts as loaded, Show opens the overlay when
 * IsReady agrees, and Tick then refreshes the countdown or ends the video. End and Abandon both
 * clear showing_ and start the next load, but only End reports an event.
 */
#include "platform/ads/SimulatedVideo.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Time.h"
#include "platform/device/Device.h"

namespace tv {
namespace {
constexpr double kTimeEpsilon = 1e-9;  // sums of frame times must not miss the end by round-off
}

SimulatedVideoMode ParseSimulatedVideoMode(std::string_view text) {
    if (text == "ready") return SimulatedVideoMode::Ready;
    if (text == "unready") return SimulatedVideoMode::Unready;
    if (text == "fail") return SimulatedVideoMode::Fail;
    if (text == "close") return SimulatedVideoMode::Close;
    throw std::invalid_argument("unknown ads mode \"" + std::string(text) +
                                "\" (expected ready, unready, fail or close)");
}

void SimulatedVideo::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    readyAt_ = Time::unscaledTime + kLoadSeconds;
}

bool SimulatedVideo::IsReady() const {
    // Worked out afresh on each call, so a loaded video stops being ready while the network is
    // away. Initialised at 10.0 s, it is ready from 11.0 s.
    return initialized_ && mode_ != SimulatedVideoMode::Unready && !showing_ &&
           Device::internetReachability() != NetworkReachability::NotReachable &&
           Time::unscaledTime + kTimeEpsilon >= readyAt_;
}

void SimulatedVideo::Show() {
    if (!IsReady()) {
        Report(RewardedVideoEvent::ShowFailed, showing_ ? "a video is showing already" : "no video is ready");
        return;
    }
    if (mode_ == SimulatedVideoMode::Fail) {
        // A failed show spends the loaded video, as networks do.
        readyAt_ = Time::unscaledTime + kLoadSeconds;
        Report(RewardedVideoEvent::ShowFailed, "the simulated network could not play the video");
        return;
    }
    showing_ = true;
    shownAt_ = Time::unscaledTime;
    overlay_.Open([this] { CloseEarly(); }, [this] { Report(RewardedVideoEvent::Clicked, ""); });
    overlay_.ShowRemaining(kVideoSeconds, kVideoSeconds);
    // Reported last, so a listener finds showing() true and the overlay already up.
    Report(RewardedVideoEvent::Shown, "");
}

double SimulatedVideo::remaining() const {
    // A late frame can pass the end: 3.2 s after the start this gives 0, not -0.2.
    return showing_ ? std::max(0.0, kVideoSeconds - (Time::unscaledTime - shownAt_)) : 0.0;
}

void SimulatedVideo::Tick() {
    if (!showing_) return;
    // Tested before the times, or a video that went with its scene could still report Finished.
    if (!overlay_.open()) {
        Abandon();
        return;
    }
    const double played = Time::unscaledTime - shownAt_;
    if (mode_ == SimulatedVideoMode::Close && played + kTimeEpsilon >= kCloseAfterSeconds) {
        End(RewardedVideoEvent::Closed);
    } else if (played + kTimeEpsilon >= kVideoSeconds) {
        End(RewardedVideoEvent::Finished);
    } else {
        overlay_.ShowRemaining(remaining(), kVideoSeconds);
    }
}

void SimulatedVideo::CloseEarly() {
    // Once the video has ended, a further call neither reports Closed again nor restarts the load.
    if (showing_) End(RewardedVideoEvent::Closed);
}

void SimulatedVideo::End(RewardedVideoEvent kind) {
    // All state is settled before the report, so a listener that calls Show at once meets a
    // backend that is loading, not one still showing.
    showing_ = false;
    overlay_.Close();
    readyAt_ = Time::unscaledTime + kLoadSeconds;
    Report(kind, "");
}

void SimulatedVideo::SceneChanged() {
    if (showing_ && !overlay_.open()) Abandon();
}

void SimulatedVideo::Abandon() {
    // The overlay went with its scene, and so did whoever asked for the video: it ends without
    // an event, and without a reward.
    showing_ = false;
    overlay_.Forget();
    readyAt_ = Time::unscaledTime + kLoadSeconds;
}

}  // namespace tv
