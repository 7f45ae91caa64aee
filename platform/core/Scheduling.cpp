// Timed sequences: adopted from the component that starts them, resumed after Update, ended with
// their owner.
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/Time.h"

namespace tv {

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    // Both time and frame are recorded, so a wait of 0 seconds begun in frame 10 resumes in frame
    // 11 at the earliest.
    h.promise().resumeAt = Time::time + seconds;
    h.promise().waitFrame = Time::frameCount;
}

// Takes ownership of the handle: each path below either destroys it or stores it.
void Engine::AdoptSequence(Component& owner, Sequence::Handle h) {
    if (!h) return;
    if (h.done()) {
        // The error lives in the promise, so it is copied out before the frame is destroyed.
        std::exception_ptr error = h.promise().error;
        h.destroy();
        if (error) std::rethrow_exception(error);
        return;
    }
    if (owner.destroyed_ || !owner.object_->activeInHierarchy_) {
        h.destroy();
        throw std::logic_error("a sequence cannot start on the inactive object '" + owner.name() + "'");
    }
    sequences_.push_back({h, owner.ref_});
}

void Engine::KillSequences(const Component& owner) {
    if (sequences_.empty()) return;
    for (auto& s : sequences_) {
        if (s.dead || !(s.owner == owner.ref_)) continue;
        s.dead = true;
        // A coroutine cannot be destroyed while it runs, so one that ends its own owner is only
        // marked; ResumeSequences destroys it once it returns.
        if (!s.running) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void Engine::ResumeSequences() {
    // The count is fixed here, so sequences started during this pass wait for the next one.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (sequences_[i].dead) continue;
        Sequence::Handle h = sequences_[i].handle;
        auto& p = h.promise();
        if (p.waitFrame >= Time::frameCount || Time::time + kTimeEpsilon < p.resumeAt) continue;
        sequences_[i].running = true;
        h.resume();
        // The vector may have grown during the resume.
        SequenceEntry& e = sequences_[i];
        e.running = false;
        if (e.dead || h.done()) {
            // Reported before destroy, which would take the promise and its error with it.
            if (h.done() && h.promise().error) Guard([&] { std::rethrow_exception(h.promise().error); });
            h.destroy();
            e.handle = {};
            e.dead = true;
        }
    }
    // Dead entries are removed only after the loop, so its indices stay valid throughout.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const SequenceEntry& e) { return e.dead; }),
                     sequences_.end());
}

}  // namespace tv
