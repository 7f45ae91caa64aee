#include <chrono>
#include <memory>
#include <thread>
#include <cstdio>

#include <SDL2/SDL.h>

#include "app/Automation.h"
#include "app/Game.h"
#include "app/Loops.h"
#include "app/ScriptReader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"

namespace app {
namespace {

class WindowHost : public AutomationHost {
public:
    WindowHost(tv::Engine& engine, tv::Window& window, double fixedDt)
        : engine_(engine), window_(window), fixedDt_(fixedDt), last_(std::chrono::steady_clock::now()) {}

    void RunFrame() override {
        if (fixedDt_ <= 0) {
            // Real-time play runs at the display's pace, at most 60 frames a second, rather than
            // as fast as the machine can: the loading screen counts frames.
            std::this_thread::sleep_until(last_ + std::chrono::microseconds(16600));
        }
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        if (!window_.PollEvents()) closed_ = true;
        engine_.Frame(fixedDt_ > 0 ? fixedDt_ : std::min(real, 0.25));
        tv::FrameRenderer::Draw();
        tv::Stats::frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now).count();
        window_.Present();
    }
    double frameDt() const override { return fixedDt_ > 0 ? fixedDt_ : 1.0 / 60.0; }
    bool Screenshot(const std::string& path, std::string* error) override {
        // The back buffer is undefined after a swap: draw the current state again.
        tv::FrameRenderer::Draw();
        return window_.SaveScreenshot(path, error);
    }
    bool closed() const { return closed_; }

private:
    tv::Engine& engine_;
    tv::Window& window_;
    double fixedDt_;
    std::chrono::steady_clock::time_point last_;
    bool closed_ = false;
};

// A phone game pauses when it is left: focus and minimising reach the game as the
// application's focus.
int FeedFocus(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 0;
    const Uint8 kind = e->window.event;
    if (kind == SDL_WINDOWEVENT_FOCUS_LOST || kind == SDL_WINDOWEVENT_MINIMIZED) tv::Application::SetFocused(false);
    if (kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_RESTORED) tv::Application::SetFocused(true);
    return 0;
}

}  // namespace

int RunWindowed(const Options& options) {
    std::unique_ptr<ScriptReader> reader;
    if (!options.script.empty()) reader = std::make_unique<ScriptReader>(options.script);
    Game game(options);
    tv::Window window;
    try {
        window.Open("Tarnvale", options.width, options.height);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnvale: %s\n", e.what());
        return 1;
    }
    // A player's window follows the display's refresh; runs with a fixed frame time go flat out.
    if (options.dt <= 0) window.SetVsync(true);
    WindowHost host(game.engine(), window, options.dt);
    SDL_AddEventWatch(FeedFocus, nullptr);
    struct Unwatch {
        ~Unwatch() { SDL_DelEventWatch(FeedFocus, nullptr); }
    } unwatch;
    try {
        game.Boot([&] { host.RunFrame(); });
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
        return 1;
    }
    if (!options.screenshot.empty()) {
        for (int i = 0; i < options.frames; ++i) host.RunFrame();
        std::string error;
        if (!host.Screenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "tarnvale: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    Automation automation(host);
    if (reader) {
        std::string line;
        while (!automation.quitRequested() && !tv::Application::quitRequested() && !host.closed() && reader->Next(line)) {
            std::string answer = automation.Execute(line);
            if (answer.empty()) continue;
            std::fwrite(answer.data(), 1, answer.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (automation.quitRequested()) return 0;
    }
    while (!host.closed() && !tv::Application::quitRequested()) host.RunFrame();
    return 0;
}

}  // namespace app
