/*
 * Opens an SDL window with an OpenGL context, turns SDL's events into queued key and touch input,
 * and swaps or reads back frames. Open has to succeed before the GL calls here, since they act on
 * the context it creates and makes current. The drawable size is shared through Screen: Open sets
 * it, PollEvents updates it on a resize, and touch positions and ReadPixels are worked out from
 * it.
 */
#include "platform/render/Window.h"

#include <stdexcept>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/core/Screen.h"
#include "platform/render/GpuContext.h"
#include "platform/input/Input.h"

namespace tv {
namespace {
// Set at the end of a successful Open and cleared by that window's destructor; not an owning
// pointer.
Window* gCurrent = nullptr;

// Keycodes follow the keyboard layout, not the key's physical place. Null means the key has no
// name here, and PollEvents then drops the event.
const char* KeyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_w: return "w";
        case SDLK_a: return "a";
        case SDLK_s: return "s";
        case SDLK_d: return "d";
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        default: return nullptr;
    }
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool mouseDown = false;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

// The order matters: GpuContext hears of the loss before the context goes, and the context goes
// before its window. Another window that has since become current stays current.
Window::~Window() {
    if (impl_->gl) {
        GpuContext::Destroyed();
        SDL_GL_DeleteContext(impl_->gl);
    }
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (gCurrent == this) gCurrent = nullptr;
}

Window* Window::Current() { return gCurrent; }
std::uint64_t Window::contextSerial() { return GpuContext::generation(); }

void Window::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    impl_->gl = SDL_GL_CreateContext(impl_->window);
    if (!impl_->gl) throw std::runtime_error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    // Present does not wait for the display until SetVsync(true) is called.
    SDL_GL_SetSwapInterval(0);
    GpuContext::Created();
    int w = 0, h = 0;
    // On a high-DPI display the drawable can be larger than the size asked for, such as 2560
    // pixels for a width of 1280, so Screen takes the real pixel count.
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    Screen::width = w;
    Screen::height = h;
    gCurrent = this;
}

// Stays true after PollEvents has returned false, because a quit event does not destroy the
// window.
bool Window::isOpen() const { return impl_->window != nullptr; }
int Window::width() const { return Screen::width; }
int Window::height() const { return Screen::height; }

// Empties the whole queue even after a quit event. Only the call that meets the quit returns
// false; the next one starts from true again, so the caller must act on the result at once.
bool Window::PollEvents() {
    SDL_Event e;
    bool open = true;
    // SDL counts y downwards from the top, while touches are queued with y counted upwards: at
    // height 720, y = 20 becomes 700.
    auto toScreen = [](float x, float y) { return glm::vec2(x, static_cast<float>(Screen::height) - y); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
                    Screen::width = w;
                    Screen::height = h;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key queues one press and one release.
                if (e.key.repeat) break;
                if (const char* k = KeyName(e.key.keysym.sym)) Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports a finger as a made-up mouse; without this test one finger would
                // arrive both as touch 0 and under its own id.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                impl_->mouseDown = true;
                Input::QueueTouch(0, TouchPhase::Began, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Moving the mouse with no button held is not a touch, so it queues nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                Input::QueueTouch(0, TouchPhase::Moved, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                impl_->mouseDown = false;
                Input::QueueTouch(0, TouchPhase::Ended, toScreen(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // Finger ids start at 1: 0 is the mouse.
                int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
                // Finger positions run from 0 to 1 across the window, so they are scaled to pixels
                // as well as flipped: y = 0.25 at height 720 gives 540.
                Input::QueueTouch(id, phase, {e.tfinger.x * Screen::width, (1.0f - e.tfinger.y) * Screen::height});
                break;
            }
            default: break;
        }
    }
    return open;
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::Finish() { glFinish(); }

std::vector<unsigned char> Window::ReadPixels() const {
    int w = Screen::width, h = Screen::height;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    // Rows must be packed without gaps for the row arithmetic below; an alignment of 8 would pad a
    // 3-pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom.
    std::vector<unsigned char> flipped(pixels.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    return flipped;
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) const {
    std::vector<unsigned char> pixels = ReadPixels();
    // Alpha left in the frame by blending would make parts of the PNG see-through, so every pixel
    // is made opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), Screen::width, Screen::height, 4, pixels.data(), Screen::width * 4)) {
        if (error) *error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace tv
