#pragma once
// Re-reads a generated sounds folder and reports anything the game could trip over.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "catalogue.hpp"

namespace soundgen {

// One message per problem; empty when the folder is sound.
std::vector<std::string> checkSounds(const std::filesystem::path& dir, std::span<const Clip> clips);

}  // namespace soundgen
