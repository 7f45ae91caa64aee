#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context. Turns platform events into
// input (the mouse acts as touch 0) and reads back frames for screenshots. Works with
// SDL_VIDEODRIVER=offscreen, where no display exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window; throws std::runtime_error with SDL's reason when it cannot.
    void Open(const std::string& title, int width, int height);
    bool isOpen() const;
    /// Feeds pending platform events to Input; false once the user closed the window.
    bool PollEvents();
    void Present();
    /// Waits for the display's refresh on each Present; false when the driver cannot.
    bool SetVsync(bool on);
    /// Waits until everything drawn so far is finished (benchmarks time whole frames).
    void Finish();
    int width() const;
    int height() const;
    /// RGBA rows, top row first, of what was last drawn.
    std::vector<unsigned char> ReadPixels() const;
    /// Writes the last drawn frame as a PNG; false with a reason.
    bool SaveScreenshot(const std::string& path, std::string* error) const;

    static Window* Current();
    /// Counts the GL contexts made so far: renderers that keep GL objects remake them when it
    /// changes, since a closed window's context took its objects with it (GpuContext::generation;
    /// 0 while no window is open).
    static std::uint64_t contextSerial();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
