#pragma once
// 16-bit PCM mono WAV, the only format the game's loader is asked to read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dsp.hpp"

namespace soundgen {

// Writes `samples` (floats in [-1, 1]) at `rate`; throws std::runtime_error on I/O failure.
void writeWav(const std::filesystem::path& path, const Samples& samples, int rate);

struct WavInfo {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<std::int16_t> pcm;  // interleaved if channels > 1
  double seconds() const { return rate > 0 && channels > 0 ? static_cast<double>(pcm.size()) / channels / rate : 0.0; }
};

// Parses a PCM WAV held in memory. Returns nothing and sets `error` when it is not one.
// `strict` also rejects header sizes that disagree with the real length, which our own
// files never have; the speech engine's files are read leniently.
std::optional<WavInfo> parseWav(const std::vector<std::uint8_t>& bytes, bool strict, std::string& error);
std::optional<WavInfo> readWav(const std::filesystem::path& path, bool strict, std::string& error);

// First channel as floats.
Samples toFloat(const WavInfo& wav);

}  // namespace soundgen
