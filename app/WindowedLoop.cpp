#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <SDL2/SDL.h>

#include "app/Automation.h"
#include "app/Game.h"
#include "app/Loops.h"
#include "app/Recorder.h"
#include "app/Replayer.h"
#include "app/ScriptReader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"
#include "platform/input/Input.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"

namespace app {
namespace {

class WindowHost : public AutomationHost {
public:
    WindowHost(tv::Engine& engine, tv::Window& window, double fixedDt, Recorder* recorder, Replayer* replayer)
        : engine_(engine), window_(window), fixedDt_(fixedDt), recorder_(recorder), replayer_(replayer),
          last_(std::chrono::steady_clock::now()) {}

    void RunFrame() override {
        if (replayer_) {
            ReplayFrame();
            return;
        }
        if (fixedDt_ <= 0) {
            // Real-time play runs at the display's pace, at most 60 frames a second, rather than
            // as fast as the machine can: the loading screen counts frames.
            std::this_thread::sleep_until(last_ + std::chrono::microseconds(16600));
        }
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        auto& queue = tv::Input::State().queue;
        const std::size_t before = queue.size();
        if (!window_.PollEvents()) closed_ = true;
        const double dt = fixedDt_ > 0 ? fixedDt_ : std::min(real, 0.25);
        if (recorder_) {
            for (std::size_t i = before; i < queue.size(); ++i) recorder_->Queued(queue[i]);
            recorder_->Frame(dt);
        }
        Step(dt, now);
    }
    double frameDt() const override { return fixedDt_ > 0 ? fixedDt_ : 1.0 / 60.0; }
    bool Screenshot(const std::string& path, std::string* error) override {
        // The back buffer is undefined after a swap: draw the current state again.
        tv::FrameRenderer::Draw();
        return window_.SaveScreenshot(path, error);
    }
    bool closed() const { return closed_; }

private:
    // A replay shows what was recorded at the pace it was recorded; the window's own input is
    // dropped and its size changes do not count.
    void ReplayFrame() {
        auto& queue = tv::Input::State().queue;
        const std::size_t before = queue.size();
        if (!window_.PollEvents()) closed_ = true;
        queue.resize(before);
        const double dt = replayer_->NextFrame();
        std::this_thread::sleep_until(last_ + std::chrono::duration<double>(dt));
        last_ = std::chrono::steady_clock::now();
        Step(dt, last_);
    }

    void Step(double dt, std::chrono::steady_clock::time_point start) {
        engine_.Frame(dt);
        tv::FrameRenderer::Draw();
        tv::Stats::frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        window_.Present();
    }

    tv::Engine& engine_;
    tv::Window& window_;
    double fixedDt_;
    Recorder* recorder_;
    Replayer* replayer_;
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

int Play(const Options& options, Game& game, WindowHost& host, Automation& automation, ScriptReader* reader,
         Replayer* replayer) {
    game.Boot([&] { host.RunFrame(); });
    if (replayer) {
        while (replayer->framesLeft() && !host.closed()) host.RunFrame();
        const auto result = replayer->Finish();
        Answer(result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return result["ok"].get<bool>() ? 0 : 1;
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
    if (reader) {
        std::string line;
        while (!automation.quitRequested() && !tv::Application::quitRequested() && !host.closed() && reader->Next(line)) {
            std::string answer = automation.Execute(line);
            if (!answer.empty()) Answer(answer);
        }
        if (automation.quitRequested()) return 0;
    }
    while (!host.closed() && !tv::Application::quitRequested()) host.RunFrame();
    return 0;
}

}  // namespace

int RunWindowed(const Options& options, Replayer* replayer) {
    std::unique_ptr<ScriptReader> reader;
    if (!options.script.empty()) reader = std::make_unique<ScriptReader>(options.script);
    std::unique_ptr<Recorder> recorder;
    if (!options.record.empty()) recorder = std::make_unique<Recorder>(options.record);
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
    // After the window opened: its context tells the graphics memory, and the screen is its own.
    if (replayer) replayer->Prepare();
    if (recorder) recorder->Begin(options, game.seed());
    WindowHost host(game.engine(), window, options.dt, recorder.get(), replayer);
    Automation automation(host);
    automation.SetRecorder(recorder.get());
    if (replayer) replayer->Attach(automation);
    // A replay's focus is the recorded one: the window watching it does not change it.
    if (!replayer) SDL_AddEventWatch(FeedFocus, nullptr);
    struct Unwatch {
        ~Unwatch() { SDL_DelEventWatch(FeedFocus, nullptr); }
    } unwatch;
    int code = 0;
    try {
        code = Play(options, game, host, automation, reader.get(), replayer);
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
        code = 1;
    }
    if (recorder) recorder->End();
    return code;
}

}  // namespace app
