#pragma once
// The rewarded-video advertising service as the game sees it: initialise, ask whether a video is
// ready, show it, and one handler that receives every event (closed, finished, clicked, shown,
// show failed) with an error text.
//
// Events reach the handler on the main thread only. Whatever thread a backend reports on, its
// events wait in a queue that the frame's input phase empties, right after the UI's presses (so a
// press on the video's close button is answered in the same frame). The backend behind the
// service is the built-in stand-in of SimulatedVideo.h unless another one is set.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace tv {

/// The kind of a rewarded-video event. A newer backend may report kinds this list lacks; they
/// arrive as other values and read as "Event(<number>)".
enum class RewardedVideoEvent : int { Closed, Finished, Clicked, Shown, ShowFailed };

/// The event's name as the service gives it: "Closed", "Finished", "Clicked", "Shown",
/// "ShowFailed", or "Event(<number>)" for a kind this engine does not know.
std::string EventName(RewardedVideoEvent kind);

using RewardedVideoHandler = std::function<void(RewardedVideoEvent kind, const std::string& error)>;

class RewardedVideo;

/// What actually provides the videos: an advertising network's client, or the stand-in.
class RewardedVideoBackend {
  public:
    virtual ~RewardedVideoBackend() = default;
    virtual void Initialize() = 0;
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
    /// Once a frame, in the input phase, before the queued events are handed out.
    virtual void Tick() {}
    /// A new scene was built: whatever the backend had put into the old one is gone.
    virtual void SceneChanged() {}

  protected:
    /// Queues an event for the handler; safe from any thread. Dropped while no service owns
    /// this backend.
    void Report(RewardedVideoEvent kind, std::string error);

  private:
    friend class RewardedVideo;
    RewardedVideo* owner_ = nullptr;
};

class RewardedVideo : public EngineSystem {
  public:
    /// The service's tag, at the start of every log line about its events.
    static constexpr const char* kLogTag = "[RewardedVideo] ";

    RewardedVideo();
    ~RewardedVideo() override;

    /// The service of the current engine.
    static RewardedVideo& Get();

    /// Replaces the backend; events the old one queued are still handed out.
    void SetBackend(std::unique_ptr<RewardedVideoBackend> backend);
    RewardedVideoBackend& backend() { return *backend_; }

    void Initialize() { backend_->Initialize(); }
    bool IsReady() const { return backend_->IsReady(); }
    void Show() { backend_->Show(); }
    /// The one handler of every event, replacing any earlier one; an empty one drops them.
    void SetHandler(RewardedVideoHandler handler) { handler_ = std::move(handler); }

    /// Queues an event for the handler; safe from any thread (a backend's Report comes here).
    void Post(RewardedVideoEvent kind, std::string error);
    /// Events queued and not yet handed out.
    std::size_t pending() const;

    int order() const override { return -80; }  // after UiSystem (−90)
    void BeginFrame() override;
    void SceneChanged() override { backend_->SceneChanged(); }

  private:
    struct Queued {
        RewardedVideoEvent kind;
        std::string error;
    };
    std::unique_ptr<RewardedVideoBackend> backend_;
    RewardedVideoHandler handler_;
    mutable std::mutex mutex_;  // guards queue_ only
    std::vector<Queued> queue_;
};

}  // namespace tv
