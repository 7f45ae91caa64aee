#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "speech.hpp"
#include "test_support.hpp"
#include "wav_file.hpp"

using namespace soundgen;

namespace {

// The engine the build found, from the test's environment; empty when there is none.
std::string realEngine() {
  const char* path = std::getenv("SOUNDGEN_ESPEAK");
  return path ? path : "";
}

constexpr const char* kLine = "Help! Please, somebody help me!";

}  // namespace

SG_TEST(first_line_on_a_fresh_machine_matches_later_ones) {
  // On a machine where the speech engine's sound client has never run (fresh home, no runtime
  // folder), the first line used to come out with other breath noise than every later one.
  const std::string engine = realEngine();
  if (engine.empty()) return;
  const auto home = test::scratchDir("fresh-home");
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRuntime = runtime ? runtime : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");

  Speech speech(engine);
  const Samples first = speech.say(people::kClarie, Mood::Terrified, kLine, 1);
  const Samples second = speech.say(people::kClarie, Mood::Terrified, kLine, 1);
  EXPECT(!speech.usedFallback());
  EXPECT(first == second);
  // Nothing of the sound client's is left in the home: no state that a later run finds.
  EXPECT(std::filesystem::is_empty(home));

  setenv("HOME", savedHome.c_str(), 1);
  if (runtime) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

SG_TEST(engine_that_can_pin_its_noise_is_asked_to) {
  // A stand-in engine that knows -D, as newer espeak-ng does (it seeds its noise from the
  // clock otherwise): every line must be spoken with -D and with no sound server to reach.
  const auto dir = test::scratchDir("pinning-engine");
  test::writeBytes(dir / "line.wav", test::wavBytes({}));
  const auto engine = dir / "espeak-ng";
  {
    std::ofstream script(engine);
    script << "#!/bin/sh\n"
           << "echo \"$* | $PULSE_SERVER\" >> '" << (dir / "calls").string() << "'\n"
           << "while [ $# -gt 0 ]; do [ \"$1\" = -w ] && cp '" << (dir / "line.wav").string() << "' \"$2\"; shift; done\n";
  }
  std::filesystem::permissions(engine, std::filesystem::perms::owner_all);

  Speech speech(engine.string());
  speech.say(people::kAj, Mood::Grateful, "Thank you!", 1);
  speech.say(people::kBoss, Mood::Relieved, "We made it.", 1);
  EXPECT(!speech.usedFallback());
  std::ifstream calls(dir / "calls");
  int lines = 0;
  for (std::string call; std::getline(calls, call); ++lines) {
    EXPECT_MSG(call.find(" -D ") != std::string::npos, call);
    EXPECT_MSG(call.find("| unix:/dev/null/") != std::string::npos, call);
  }
  EXPECT(lines == 3);  // the one question, then the two lines
}
