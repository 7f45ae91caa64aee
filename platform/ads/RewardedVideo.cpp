/*
 * Connects a replaceable video backend to the game's handler through a locked queue. A backend's
 * Report goes to Post on the service that owns it, and BeginFrame later hands the queued events
 * on. The owner_ pointer, set and cleared by the service, decides whether a report gets through.
 */
#include "platform/ads/RewardedVideo.h"

#include "platform/ads/SimulatedVideo.h"

namespace tv {

std::string EventName(RewardedVideoEvent kind) {
    switch (kind) {
        case RewardedVideoEvent::Closed:
            return "Closed";
        case RewardedVideoEvent::Finished:
            return "Finished";
        case RewardedVideoEvent::Clicked:
            return "Clicked";
        case RewardedVideoEvent::Shown:
            return "Shown";
        case RewardedVideoEvent::ShowFailed:
            return "ShowFailed";
    }
    // A value outside the list, such as 7, gives "Event(7)".
    return "Event(" + std::to_string(static_cast<int>(kind)) + ")";
}

void RewardedVideoBackend::Report(RewardedVideoEvent kind, std::string error) {
    if (owner_) owner_->Post(kind, std::move(error));
}

RewardedVideo::RewardedVideo() {
    SetBackend(std::make_unique<SimulatedVideo>());
}

RewardedVideo::~RewardedVideo() {
    if (backend_) backend_->owner_ = nullptr;
}

RewardedVideo& RewardedVideo::Get() {
    return Engine::Current().GetSystem<RewardedVideo>();
}

void RewardedVideo::SetBackend(std::unique_ptr<RewardedVideoBackend> backend) {
    // Detached before it is destroyed, so a late report is dropped. The new backend must not be
    // null.
    if (backend_) backend_->owner_ = nullptr;
    backend_ = std::move(backend);
    backend_->owner_ = this;
}

void RewardedVideo::Post(RewardedVideoEvent kind, std::string error) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({kind, std::move(error)});
}

std::size_t RewardedVideo::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void RewardedVideo::BeginFrame() {
    // Ticked before the swap, so events reported during the tick go out this frame.
    Engine::Guard([&] { backend_->Tick(); });
    std::vector<Queued> events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events.swap(queue_);
    }
    // Handlers run without the lock and may call Post; such events wait for the next frame.
    for (const Queued& e : events) {
        // The handler is looked up for each event: one event's handling may replace it.
        if (RewardedVideoHandler handler = handler_) Engine::Guard([&] { handler(e.kind, e.error); });
    }
}

}  // namespace tv
