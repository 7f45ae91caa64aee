#pragma once
#include <filesystem>
#include <span>
#include <string>

#include "catalogue.hpp"

namespace soundgen {

// Seed of a clip: from its path, so adding or reordering clips leaves the others' bytes alone.
std::uint64_t seedOf(std::string_view path);

// Runs a clip's recipe and brings it to the common level (and fades one-shots).
Samples render(const Clip& clip, Speech& speech);

// Writes every clip as <dir>/<path>.wav and <dir>/manifest.txt. Throws on I/O errors.
void generateAll(const std::filesystem::path& dir, std::span<const Clip> clips, Speech& speech);

inline constexpr double kPeakDb = -3.0;
inline constexpr const char* kManifest = "manifest.txt";

}  // namespace soundgen
