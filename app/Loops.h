#pragma once
#include <string>

#include "app/Options.h"

namespace app {

class Replayer;

/// Runs the game without a window: frames of a fixed time, driven by automation commands
/// from the script or standard input, or by the replay when one is given. Returns the process
/// exit code.
int RunHeadless(const Options& options, Replayer* replayer = nullptr);
/// Runs the game in a window (real time, or --dt), with automation commands when --script is
/// given, a screenshot when --screenshot is, or the replay's input when one is given. Returns
/// the process exit code.
int RunWindowed(const Options& options, Replayer* replayer = nullptr);
/// Writes one answer line to standard output at once.
void Answer(const std::string& answer);

}  // namespace app
