#pragma once
#include "app/Options.h"

namespace app {

/// Runs the game without a window: frames of a fixed time, driven by automation commands
/// from the script or standard input. Returns the process exit code.
int RunHeadless(const Options& options);
/// Runs the game in a window (real time, or --dt), with automation commands when --script is
/// given and a screenshot when --screenshot is. Returns the process exit code.
int RunWindowed(const Options& options);

}  // namespace app
