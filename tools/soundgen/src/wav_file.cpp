/*
 * Writes mono 16-bit WAV files and parses WAV files into samples. Writing assembles the whole file
 * in memory before a single write. Reading loads all the bytes and walks the chunks: the format
 * chunk has to come before the data chunk, since its channel count gives the frame size, and the
 * first data chunk ends the walk.
 */
#include "wav_file.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace soundgen {
namespace {

// WAV numbers are little-endian; taking them apart by shifts gives the same bytes on any host.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32(const std::uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }

}  // namespace

void writeWav(const std::filesystem::path& path, const Samples& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two bytes, so 44100 Hz gives 88200.
  put32(out, static_cast<std::uint32_t>(rate * 2));
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (float x : samples) {
    const double clamped = std::clamp(static_cast<double>(x), -1.0, 1.0);
    // Full scale maps to 32767 on both sides, so -32768 is never written.
    const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
    put16(out, static_cast<std::uint16_t>(v));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::optional<WavInfo> parseWav(const std::vector<std::uint8_t>& bytes, bool strict, std::string& error) {
  const auto fail = [&](std::string why) -> std::optional<WavInfo> {
    error = std::move(why);
    return std::nullopt;
  };
  // The length test comes first because the comparisons read up to byte 12.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  if (strict && get32(bytes.data() + 4) != bytes.size() - 8) return fail("RIFF size does not match the file length");

  WavInfo info;
  bool haveFormat = false;
  std::size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header. A skipped chunk that claims to run past
  // the end also stops the loop.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::size_t size = get32(chunk + 4);
    const std::size_t body = pos + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Checked before the fields are read, which reach 16 bytes into the chunk.
      if (size < 16 || size > available) return fail("truncated fmt chunk");
      const std::uint8_t* f = bytes.data() + body;
      if (get16(f) != 1) return fail("not integer PCM");
      info.channels = static_cast<int>(get16(f + 2));
      info.rate = static_cast<int>(get32(f + 4));
      info.bits = static_cast<int>(get16(f + 14));
      if (info.bits != 16) return fail("not 16-bit samples");
      if (info.channels < 1 || info.rate < 1) return fail("bad channel count or rate");
      if (get16(f + 12) != static_cast<std::uint32_t>(2 * info.channels) ||
          get32(f + 8) != static_cast<std::uint32_t>(2 * info.channels * info.rate))
        return fail("block align or byte rate inconsistent with the format");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("data chunk before fmt chunk");
      if (size > available) {
        // Streamed writers leave a placeholder size here; take what is really there.
        if (strict) return fail("data chunk runs past the end of the file");
        size = available;
      }
      if (size % (2 * static_cast<std::size_t>(info.channels)) != 0) {
        if (strict) return fail("data size is not a whole number of frames");
        // Drops a partial last frame: stereo frames take 4 bytes, so 10 bytes of data become 8.
        size -= size % (2 * static_cast<std::size_t>(info.channels));
      }
      info.pcm.resize(size / 2);
      for (std::size_t i = 0; i < info.pcm.size(); ++i)
        info.pcm[i] = static_cast<std::int16_t>(get16(bytes.data() + body + 2 * i));
      return info;
    }
    // Chunks are padded to an even length that the size field does not count: a 5-byte chunk
    // advances by 6.
    pos = body + size + (size & 1);
  }
  // Reached only when no data chunk turned up.
  return fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

std::optional<WavInfo> readWav(const std::filesystem::path& path, bool strict, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open";
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return parseWav(bytes, strict, error);
}

Samples toFloat(const WavInfo& wav) {
  // A default WavInfo has 0 channels; the lower bound of 1 avoids dividing by zero.
  const auto channels = static_cast<std::size_t>(std::max(1, wav.channels));
  Samples out(wav.pcm.size() / channels);
  // Dividing by 32768 keeps -32768 at exactly -1, so a written 1.0 reads back as about 0.99997.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(wav.pcm[i * channels] / 32768.0);
  return out;
}

}  // namespace soundgen
