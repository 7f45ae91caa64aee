#pragma once
// RIFF WAVE decoding into 16-bit PCM, the one sample format the voices render.
#include <cstdint>
#include <span>
#include <vector>

namespace tv {

struct PcmSound {
    int channels = 0;                  ///< 1 or 2
    int frequency = 0;                 ///< samples per second, per channel
    std::vector<std::int16_t> data;    ///< interleaved frames
};

/// Decodes integer PCM (8, 16, 24, 32 bits) and float (32, 64 bits), plain or extensible, mono
/// or stereo. A data chunk cut short by the end of the file keeps the whole frames it holds.
/// Throws std::runtime_error saying what is wrong with the file.
PcmSound DecodeWav(std::span<const unsigned char> bytes);

}  // namespace tv
