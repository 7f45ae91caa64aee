#pragma once
#include <string>
#include <vector>

namespace soundgen {

struct SpawnOptions {
  std::vector<std::string> environment;  // "NAME=value" entries that replace or add to the inherited ones
  bool quiet = false;                    // discard stderr too
};

// Runs `program` with `args` directly (no shell, so the spoken lines need no quoting),
// stdout discarded, and waits. Returns its exit status, or -1 if it could not be started.
int runProgram(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options = {});

}  // namespace soundgen
