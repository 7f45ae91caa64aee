#pragma once
// The offscreen window that tests which draw use (the fixture selects SDL's offscreen driver),
// and the pixel reads they check. A fixture opens it in SetUp and skips the test when no window
// can be had; the frames it reads are RGBA rows, top row first.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tv {
class Window;
}

namespace tvtest {

class OffscreenWindow {
public:
    OffscreenWindow();
    /// Closes the window (the GL driver goes with the last one).
    ~OffscreenWindow();
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    /// Opens it, or opens it anew (a fresh GL context); the screen becomes `width` × `height`.
    /// Empty on success, else why there is no window.
    std::string Open(int width, int height);
    /// One window for the whole test program, opened on first use and never closed: closing
    /// unloads the GL driver, whose one-time allocations the leak checker would then report.
    static OffscreenWindow& Shared(int width, int height, std::string* error);

    bool isOpen() const;
    /// What was last drawn.
    std::vector<unsigned char> Read() const;
    /// Writes what was last drawn as a PNG file, to be looked at; false with the reason when it cannot.
    bool Save(const std::string& path, std::string* error) const;

private:
    std::unique_ptr<tv::Window> window_;
    bool leakCheckPaused_ = false;
};

/// A frame read from the window, with positions counted from the bottom left as the UI counts.
struct Frame {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;

    /// RGBA of pixel (x, y), origin bottom left.
    glm::ivec4 At(int x, int y) const;
    /// Pixels of [x0, x1) × [y0, y1) whose colour differs from `other`'s.
    int Differing(const Frame& other, int x0, int y0, int x1, int y1) const;
};

}  // namespace tvtest
