#include "app/Loops.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseCommandLine(argc, argv, options)) return *code;
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
