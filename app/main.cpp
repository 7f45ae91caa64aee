#include <cstdio>
#include <exception>

#include "app/Loops.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
    try {
        return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
    } catch (const std::exception& e) {
        // Bad input the run cannot start with (an unreadable script, a data folder that cannot be
        // made): say so plainly, never abort.
        std::fprintf(stderr, "tarnvale: %s\n", e.what());
        return 2;
    }
}
