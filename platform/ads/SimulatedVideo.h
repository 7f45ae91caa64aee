#pragma once
// The built-in stand-in for an advertising network; nothing is fetched from anywhere. A video
// is "loaded" kLoadSeconds of real time after initialising, and again after each video, and is
// offered only while the device sees a network. Showing one covers the screen with a video
// overlay (VideoOverlay.h: a countdown and a close button) and reports Shown; then, by mode:
//   Ready    Finished when the kVideoSeconds countdown ends, Closed when closed before;
//   Unready  never ready;
//   Fail     ShowFailed at once, with no overlay;
//   Close    Closed kCloseAfterSeconds after Shown, as a viewer who gives up.
// A tap on the video itself reports Clicked; a video whose scene goes ends with no event. Its
// clock is unscaled time, so a video plays to its end while the game's time stands. Headless runs
// keep the same overlay and timing; it is only not drawn there.
#include <string_view>

#include "platform/ads/RewardedVideo.h"
#include "platform/ads/VideoOverlay.h"

namespace tv {

enum class SimulatedVideoMode { Ready, Unready, Fail, Close };

/// "ready", "unready", "fail" or "close" (the --ads option); throws std::invalid_argument otherwise.
SimulatedVideoMode ParseSimulatedVideoMode(std::string_view text);

class SimulatedVideo : public RewardedVideoBackend {
  public:
    static constexpr double kLoadSeconds = 1.0;   ///< real time from initialising (or a video's end) to ready
    static constexpr double kVideoSeconds = 3.0;  ///< length of a video, real time
    static constexpr double kCloseAfterSeconds = 1.0;  ///< the Close mode's viewer gives up after this

    explicit SimulatedVideo(SimulatedVideoMode mode = SimulatedVideoMode::Ready) : mode_(mode) {}
    /// A video still on the screen goes (its buttons call back into this backend).
    ~SimulatedVideo() override { overlay_.Close(); }

    /// Starts loading the first video; later calls change nothing.
    void Initialize() override;
    bool IsReady() const override;
    void Show() override;
    void Tick() override;
    void SceneChanged() override;

    SimulatedVideoMode mode() const { return mode_; }
    bool showing() const { return showing_; }
    /// Seconds of the video still to play (0 when none shows).
    double remaining() const;
    /// The viewer closes the video before its end (the overlay's close button).
    void CloseEarly();

  private:
    void End(RewardedVideoEvent kind);
    /// The video's scene is gone: it ends without an event.
    void Abandon();

    SimulatedVideoMode mode_;
    bool initialized_ = false;
    double readyAt_ = 0;  ///< unscaled time at which the next video is loaded
    bool showing_ = false;
    double shownAt_ = 0;  ///< unscaled time the video started
    VideoOverlay overlay_;
};

}  // namespace tv
