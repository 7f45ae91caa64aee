#pragma once
// A public field whose changes are counted. Systems that mirror such fields elsewhere (the
// physics world keeps shapes, layers and body settings in Bullet) look at them again only after
// one of them changed, instead of comparing every field of every object every step.
#include <cstdint>

namespace tv {

/// How many times any watched field has changed value since start-up.
std::uint64_t WatchedChanges();

namespace detail {
extern std::uint64_t watchedChanges;
}

template <class T>
class Watched {
public:
    Watched() = default;
    Watched(const T& v) : value_(v) {}
    Watched(const Watched&) = default;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(const T& v) {
        if (!(value_ == v)) ++detail::watchedChanges;  // NaN counts as a change every time
        value_ = v;
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }
    friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }

private:
    T value_{};
};

}  // namespace tv
