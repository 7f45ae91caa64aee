/*
 * Owns a hidden window for drawing tests and compares the pixels read from it. A test gets its
 * window from Open, which replaces the object's own, or from Shared, which hands out one for the
 * whole process. Both turn an exception into a text, so callers must check it before Read or Save,
 * which throw without a window.
 */
#include "support/OffscreenWindow.h"

#include <stdexcept>

#include "platform/render/Window.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tvtest {

OffscreenWindow::OffscreenWindow() = default;

OffscreenWindow::~OffscreenWindow() {
    // Closed while leak checking is still paused, so what the teardown allocates is not tracked
    // either.
    window_.reset();
#ifdef __SANITIZE_ADDRESS__
    if (leakCheckPaused_) __lsan_enable();
#endif
}

std::string OffscreenWindow::Open(int width, int height) {
#ifdef __SANITIZE_ADDRESS__
    // The offscreen video driver and Mesa keep allocations for the life of the process (opening a
    // bare window shows them); the headless tests check our own memory.
    if (!leakCheckPaused_) __lsan_disable();
    leakCheckPaused_ = true;
#endif
    window_.reset();
    try {
        auto w = std::make_unique<tv::Window>();
        w->Open("test", width, height);
        // Kept only once opened; after a failure window_ stays empty.
        window_ = std::move(w);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

OffscreenWindow& OffscreenWindow::Shared(int width, int height, std::string* error) {
    static OffscreenWindow* shared = nullptr;  // never destroyed, see above
    static std::string why;
    // Only the first call opens, so later sizes are ignored and a failure is repeated, not
    // retried.
    if (!shared) {
        shared = new OffscreenWindow();
        shared->window_ = std::make_unique<tv::Window>();
        try {
            shared->window_->Open("test", width, height);
        } catch (const std::exception& e) {
            shared->window_.reset();
            why = e.what();
        }
    }
    if (error) *error = why;
    return *shared;
}

bool OffscreenWindow::isOpen() const { return window_ && window_->isOpen(); }

std::vector<unsigned char> OffscreenWindow::Read() const {
    if (!window_) throw std::logic_error("the offscreen window is not open");
    return window_->ReadPixels();
}

bool OffscreenWindow::Save(const std::string& path, std::string* error) const {
    if (!window_) throw std::logic_error("the offscreen window is not open");
    return window_->SaveScreenshot(path, error);
}

glm::ivec4 Frame::At(int x, int y) const {
    // In a 4 × 3 frame, At(1, 0) reads row 2, from byte (2 * 4 + 1) * 4 = 36.
    std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

int Frame::Differing(const Frame& other, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += At(x, y) != other.At(x, y);
    }
    return n;
}

}  // namespace tvtest
