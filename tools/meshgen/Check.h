#pragma once

#include <iosfwd>
#include <string>

namespace tv::meshgen {

// Reloads every mesh in `dir` (the manifest's and any other .tvm) through LoadMesh, prints
// triangle counts and bounds, and reports whatever would look wrong in the game: a broken file,
// a normal that disagrees with the winding, a figure without the shared skeleton, a blown budget.
// Returns the number of problems. `quiet` prints only the problems, for the build log.
int CheckMeshes(const std::string& dir, std::ostream& out, bool quiet = false);

}  // namespace tv::meshgen
