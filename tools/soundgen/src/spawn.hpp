#pragma once
#include <string>
#include <vector>

namespace soundgen {

// Runs `program` with `args` directly (no shell, so the spoken lines need no quoting),
// stdout discarded, and waits. Returns its exit status, or -1 if it could not be started.
int runProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace soundgen
