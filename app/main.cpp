#include <cstdio>
#include <exception>
#include <memory>

#include "app/Loops.h"
#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/Replayer.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
    try {
        // A replay is read and checked whole before anything of the game starts.
        std::unique_ptr<app::Replayer> replayer;
        if (!options.replay.empty()) {
            replayer = std::make_unique<app::Replayer>(app::ReadReplayFile(options.replay), options.replay);
            options = replayer->RunOptions(options);
        }
        return options.headless ? app::RunHeadless(options, replayer.get()) : app::RunWindowed(options, replayer.get());
    } catch (const std::exception& e) {
        // Bad input the run cannot start with (an unreadable script or replay, a data folder that
        // cannot be made): say so plainly, never abort.
        std::fprintf(stderr, "tarnvale: %s\n", e.what());
        return 2;
    }
}
