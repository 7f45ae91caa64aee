/*
 * Checks WAV parsing and writing from both ends. One test feeds parseWav headers that are each
 * bent in one way, strictly or leniently, and compares acceptance and sample count with a table.
 * The other writes samples to disk and reads them back, pinning the rounding, the clamping and the
 * file size.
 */
#include <functional>

#include "test_support.hpp"
#include "wav_file.hpp"

using namespace soundgen;
using soundgen::test::WavSpec;

namespace {

struct ParseCase {
  const char* name;
  // Changes a default spec, which describes a valid mono 16-bit file of ten samples.
  std::function<void(WavSpec&)> tamper;
  bool strict;
  bool accepted;
  // Counts single values across channels, not frames, so the stereo row still expects 10.
  std::size_t samples;  // expected when accepted
};

}  // namespace

SG_TEST(parse_accepts_and_rejects_headers) {
  // In the cut rows, 20 data bytes lose 3, leaving 17: eight whole samples and a stray byte.
  const std::vector<ParseCase> cases{
      {"plain file", [](WavSpec&) {}, true, true, 10},
      {"odd-sized chunk before data is skipped with its pad byte", [](WavSpec& s) { s.oddChunkBeforeData = true; }, true, true, 10},
      {"float samples", [](WavSpec& s) { s.format = 3; }, false, false, 0},
      {"8-bit samples", [](WavSpec& s) { s.bits = 8; }, false, false, 0},
      {"block align disagrees with the format", [](WavSpec& s) { s.blockAlign = 4; }, false, false, 0},
      {"byte rate disagrees with the format", [](WavSpec& s) { s.byteRate = 1000; }, false, false, 0},
      {"data chunk before fmt", [](WavSpec& s) { s.dataBeforeFmt = true; }, false, false, 0},
      {"no data chunk", [](WavSpec& s) { s.omitData = true; }, false, false, 0},
      {"stereo parses (the check rejects it)", [](WavSpec& s) { s.channels = 2; }, true, true, 10},
      // Streamed writers leave placeholder sizes: tolerated only when reading leniently.
      {"RIFF size wrong, strict", [](WavSpec& s) { s.riffSizeDelta = 100; }, true, false, 0},
      {"RIFF size wrong, lenient", [](WavSpec& s) { s.riffSizeDelta = 100; }, false, true, 10},
      {"placeholder data size, strict", [](WavSpec& s) { s.dataSize = 0x7FFFFFFF; }, true, false, 0},
      {"placeholder data size, lenient", [](WavSpec& s) { s.dataSize = 0x7FFFFFFF; }, false, true, 10},
      {"cut mid-sample, strict", [](WavSpec& s) { s.dropTrailingBytes = 3; }, true, false, 0},
      {"cut mid-sample, lenient keeps whole frames", [](WavSpec& s) { s.dropTrailingBytes = 3; }, false, true, 8},
  };
  for (const ParseCase& c : cases) {
    // A new spec for each row keeps one row's tampering out of the next.
    WavSpec spec;
    c.tamper(spec);
    std::string error;
    const auto wav = parseWav(test::wavBytes(spec), c.strict, error);
    EXPECT_MSG(wav.has_value() == c.accepted, std::string(c.name) + ": " + error);
    if (wav && c.accepted) EXPECT_MSG(wav->pcm.size() == c.samples, c.name);
    // A rejection must also give a reason.
    if (!wav) EXPECT_MSG(!error.empty(), c.name);
  }
  std::string error;
  EXPECT(!parseWav({'R', 'I', 'F', 'F'}, false, error));
  // Long enough for a full header, but without the RIFF tag, unlike the input above, which has the
  // tag and nothing after it.
  EXPECT(!parseWav(std::vector<std::uint8_t>(44, 0), false, error));
}

SG_TEST(written_file_reads_back_exactly) {
  const auto dir = test::scratchDir("roundtrip");
  // Full scale, over full scale (clamped, not wrapped), and the rounding in between.
  const Samples in{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 1.0f / 32767.0f};
  writeWav(dir / "x.wav", in, 22050);
  std::string error;
  const auto wav = readWav(dir / "x.wav", true, error);
  EXPECT_MSG(wav.has_value(), error);
  // A failed check does not end the test, so leave before the empty result is dereferenced.
  if (!wav) return;
  EXPECT(wav->rate == 22050 && wav->channels == 1 && wav->bits == 16);
  // Full scale is 32767 on both sides, so -1.0 gives -32767. Half scale is 16383.5 and rounds away
  // from zero to 16384, while 1.7 and -3.0 stop at the limits.
  const std::vector<std::int16_t> want{0, 16384, -16384, 32767, -32767, 32767, -32767, 1};
  EXPECT(wav->pcm == want);
  EXPECT(std::filesystem::file_size(dir / "x.wav") == 44 + 2 * in.size());
}
