/*
 * Runs the game frame after frame with no window and no waiting. After the game is set up, one of
 * three sources drives it: a replay, the bot, or command lines from a script or standard input.
 * All of them run frames through HeadlessHost, including the one Boot may need, so recording and
 * replay see the same frames. A replay is prepared once the Game exists, before the recorder notes
 * the starting state and before Boot.
 */
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Automation.h"
#include "app/Bot.h"
#include "app/Game.h"
#include "app/Loops.h"
#include "app/Recorder.h"
#include "app/Replayer.h"
#include "app/ScriptReader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"

namespace app {
namespace {

class HeadlessHost : public AutomationHost {
public:
    HeadlessHost(tv::Engine& engine, double dt, Recorder* recorder, Replayer* replayer)
        : engine_(engine), dt_(dt), recorder_(recorder), replayer_(replayer) {}
    void RunFrame() override {
        // A replay's own frame time wins over the fixed one, and each frame takes exactly one from
        // it.
        const double dt = replayer_ ? replayer_->NextFrame() : dt_;
        // Goes before the engine's frame, so that a changed focus or screen is written ahead of
        // the frame it affects.
        if (recorder_) recorder_->Frame(dt);
        auto start = std::chrono::steady_clock::now();
        engine_.Frame(dt);
        tv::Stats::frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double frameDt() const override { return dt_; }
    bool Screenshot(const std::string&, std::string* error) override {
        *error = "screenshot needs a window: run without --headless (SDL_VIDEODRIVER=offscreen needs no display)";
        return false;
    }

private:
    tv::Engine& engine_;
    double dt_;
    Recorder* recorder_;
    Replayer* replayer_;
};

}  // namespace

void Answer(const std::string& answer) {
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int RunHeadless(const Options& options, Replayer* replayer) {
    // A script or recording that cannot be opened stops the run before anything starts.
    std::unique_ptr<ScriptReader> reader;
    if (!replayer) reader = std::make_unique<ScriptReader>(options.script.empty() ? "-" : options.script);
    std::unique_ptr<Recorder> recorder;
    if (!options.record.empty()) recorder = std::make_unique<Recorder>(options.record);
    Game game(options);
    if (replayer) replayer->Prepare();
    if (recorder) recorder->Begin(options, game.seed());
    HeadlessHost host(game.engine(), options.dt > 0 ? options.dt : 1.0 / 60.0, recorder.get(), replayer);
    Automation automation(host);
    automation.SetRecorder(recorder.get());
    if (replayer) replayer->Attach(automation);
    int code = 0;
    try {
        game.Boot([&] { host.RunFrame(); });
        if (replayer) {
            while (replayer->framesLeft()) host.RunFrame();
            const auto result = replayer->Finish();
            Answer(result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            code = result["ok"].get<bool>() ? 0 : 1;
        } else if (options.bot) {
            code = RunBot(options, automation, host);
        } else {
            std::string line;
            // The quit checks come first: after a quit, no further line is read, which on standard
            // input could block.
            while (!automation.quitRequested() && !tv::Application::quitRequested() && reader->Next(line)) {
                std::string answer = automation.Execute(line);
                if (!answer.empty()) Answer(answer);
            }
        }
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
        code = 1;
    }
    // Runs after a failure too, and while the game still exists, because the end line holds a
    // digest of the scene.
    if (recorder) recorder->End();
    return code;
}

}  // namespace app
