/*
 * Runs the sound folder check against small generated folders, each with at most one thing wrong.
 * A table pairs a damaging action with a piece of the message it should cause. The loop writes a
 * good folder, applies the damage, runs the check and compares the problems found. The untouched
 * case shows that the fixture itself passes, which the other cases rely on.
 */
#include <fstream>
#include <functional>

#include "check.hpp"
#include "generate.hpp"
#include "test_support.hpp"
#include "wav_file.hpp"

using namespace soundgen;

namespace {

// Recipes are never run by the check; only paths and kinds matter.
constexpr std::array kFixtureClips{
    Clip{"Things/one shot", Kind::Effect, nullptr},
    Clip{"Things/voice line", Kind::Voice, nullptr},
    Clip{"Music/loop", Kind::Loop, nullptr},
};

Samples tone(double seconds, double peakDb, bool fade) {
  Samples s(frames(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(kTwoPi * 440.0 * timeOf(i)));
  if (fade) fadeEdges(s, 0.002, 0.015);
  // Comes after the fade, so the requested peak is what the finished tone has.
  normalise(s, peakDb);
  return s;
}

// Clip names contain a slash, so "Things/one shot" lands in the Things subfolder, which must exist
// before the file is written.
std::filesystem::path fileOf(const std::filesystem::path& dir, std::string_view clip) {
  return dir / (std::string(clip) + ".wav");
}

// A folder that passes: the cases below each break one thing in it.
void writeGoodFixture(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "Things");
  std::filesystem::create_directories(dir / "Music");
  writeWav(fileOf(dir, "Things/one shot"), tone(0.5, kPeakDb, true), kRate);
  writeWav(fileOf(dir, "Things/voice line"), tone(1.0, kPeakDb, true), kRate);
  // A loop is cut mid-wave on purpose: it must not be faded, and must not be flagged.
  Samples loop = tone(9.0, kPeakDb, false);
  loop.back() = 0.5f;
  writeWav(fileOf(dir, "Music/loop"), loop, kRate);
  // One clip name per line, the same three as in the fixture table.
  std::ofstream(dir / kManifest) << "Things/one shot\nThings/voice line\nMusic/loop\n";
}

// `damage` receives the folder after the good fixture has been written there.
struct CheckCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> damage;
  const char* expected;  // part of the one problem reported; nullptr: no problem
};

}  // namespace

SG_TEST(check_reports_each_fault) {
  const std::vector<CheckCase> cases{
      {"untouched", [](const auto&) {}, nullptr},
      {"missing file", [](const auto& d) { std::filesystem::remove(fileOf(d, "Things/one shot")); }, "Things/one shot: missing"},
      {"stereo", [](const auto& d) {
         test::WavSpec s;
         s.channels = 2;
         // The samples are silent, so a further complaint about their level would break the rule
         // of one problem per case.
         s.samples.assign(22050, 0);
         test::writeBytes(fileOf(d, "Things/one shot"), test::wavBytes(s));
       }, "channels"},
      {"unsupported rate", [](const auto& d) { writeWav(fileOf(d, "Things/voice line"), tone(1.0, kPeakDb, true), 16000); }, "rate 16000"},
      {"not a WAV at all", [](const auto& d) { std::ofstream(fileOf(d, "Things/one shot")) << "hello"; }, "not a RIFF"},
      {"header promises more data than the file has", [](const auto& d) {
         test::WavSpec s;
         s.samples.assign(22050, 0);
         // Cuts the end off the file while the header keeps the full size.
         s.dropTrailingBytes = 100;
         test::writeBytes(fileOf(d, "Things/one shot"), test::wavBytes(s));
       }, "runs past"},
      {"far too quiet", [](const auto& d) { writeWav(fileOf(d, "Things/one shot"), tone(0.5, -12.0, true), kRate); }, "peak"},
      {"too hot", [](const auto& d) { writeWav(fileOf(d, "Things/one shot"), tone(0.5, 0.0, true), kRate); }, "peak"},
      {"one-shot ends mid-wave", [](const auto& d) {
         Samples s = tone(0.5, kPeakDb, true);
         // Only the last sample changes; the start stays faded, so just one edge is at fault.
         s.back() = 0.5f;
         writeWav(fileOf(d, "Things/one shot"), s, kRate);
       }, "would click"},
      {"one-shot starts mid-wave", [](const auto& d) {
         // Lasts 1 second because it replaces the voice line, which shows that voices are held to
         // the same edge rule as effects.
         Samples s = tone(1.0, kPeakDb, true);
         s.front() = -0.5f;
         writeWav(fileOf(d, "Things/voice line"), s, kRate);
       }, "would click"},
      {"too short to be a one-shot", [](const auto& d) { writeWav(fileOf(d, "Things/one shot"), tone(0.02, kPeakDb, true), kRate); }, "lasts"},
      {"loop too short", [](const auto& d) { writeWav(fileOf(d, "Music/loop"), tone(4.0, kPeakDb, false), kRate); }, "lasts"},
      {"manifest missing", [](const auto& d) { std::filesystem::remove(d / kManifest); }, "manifest.txt: missing"},
      {"manifest lacks a clip", [](const auto& d) { std::ofstream(d / kManifest) << "Things/one shot\nMusic/loop\n"; }, "does not list Things/voice line"},
      {"manifest lists a stranger", [](const auto& d) { std::ofstream(d / kManifest, std::ios::app) << "Things/ghost\n"; }, "lists unknown Things/ghost"},
  };
  for (const CheckCase& c : cases) {
    const auto dir = test::scratchDir("check");
    // Rewrites all three clips and the manifest, so no damage carries over from the case before,
    // even if the folder is reused.
    writeGoodFixture(dir);
    c.damage(dir);
    const auto problems = checkSounds(dir, kFixtureClips);
    // Joined only to show in the failure message what was really reported.
    std::string all;
    for (const auto& p : problems) all += p + "; ";
    if (!c.expected) {
      EXPECT_MSG(problems.empty(), std::string(c.name) + ": " + all);
    } else {
      // The count matters as much as the text: one fault must not set off follow-on complaints.
      EXPECT_MSG(problems.size() == 1 && problems[0].find(c.expected) != std::string::npos, std::string(c.name) + ": " + all);
    }
  }
}
