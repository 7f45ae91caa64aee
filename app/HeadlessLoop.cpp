#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/Automation.h"
#include "app/Bot.h"
#include "app/Game.h"
#include "app/Loops.h"
#include "app/ScriptReader.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"

namespace app {
namespace {

class HeadlessHost : public AutomationHost {
public:
    HeadlessHost(tv::Engine& engine, double dt) : engine_(engine), dt_(dt) {}
    void RunFrame() override {
        auto start = std::chrono::steady_clock::now();
        engine_.Frame(dt_);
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
};

}  // namespace

int RunHeadless(const Options& options) {
    // A script that cannot be read stops the run before anything starts.
    ScriptReader reader(options.script.empty() ? "-" : options.script);
    Game game(options);
    HeadlessHost host(game.engine(), options.dt > 0 ? options.dt : 1.0 / 60.0);
    try {
        game.Boot([&] { host.RunFrame(); });
    } catch (const std::exception& e) {
        tv::Log::Error(e.what());
        return 1;
    }
    Automation automation(host);
    if (options.bot) return RunBot(options, automation, host);
    std::string line;
    while (!automation.quitRequested() && !tv::Application::quitRequested() && reader.Next(line)) {
        std::string answer = automation.Execute(line);
        if (answer.empty()) continue;
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace app
