#pragma once
// Timed sequences as C++20 coroutines:
//
//   tv::Sequence Beacon::Blink() {
//       for (int i = 0; i < 3; ++i) { Flash(); co_await tv::Wait(5); }
//   }
//   ...  StartSequence(Blink());
//
// Calling the function runs its body at once up to the first wait. Waits count scaled game
// time and resume in the first frame (after Update, before LateUpdate) by which that much time
// has passed; a time scale of 0 holds them. The engine owns the running frame; it is destroyed,
// never resumed, once its owner's object is destroyed or deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace tv {

class Sequence {
public:
    struct promise_type {
        double resumeAt = 0;           // game time at which the current wait ends
        std::uint64_t waitFrame = 0;   // frame in which the current wait began
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

/// Waits `seconds` of scaled game time (0: until the next frame).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace tv
