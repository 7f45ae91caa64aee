// tarnvale_soundgen: writes the game's sounds at build time, and checks them.
//   tarnvale_soundgen --out DIR [--espeak PATH] [--stamp FILE]
//   tarnvale_soundgen --check DIR
//   tarnvale_soundgen --list
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "check.hpp"
#include "generate.hpp"

namespace {

// The exit code 2 sets a bad command line apart from a failed check or run, which gives 1.
int usage() {
  std::fprintf(stderr,
               "usage: tarnvale_soundgen --out DIR [--espeak PATH] [--stamp FILE]\n"
               "       tarnvale_soundgen --check DIR\n"
               "       tarnvale_soundgen --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, espeak, stamp, check;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i onto the value so the loop does not read it as an option, and fails when nothing
    // follows. The next word is taken whatever it is: after --out, even --list becomes the folder
    // name.
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--out") ok = value(out);
    else if (arg == "--espeak") ok = value(espeak);
    else if (arg == "--stamp") ok = value(stamp);
    else if (arg == "--check") ok = value(check);
    else if (arg == "--list") list = true;
    else ok = false;
    if (!ok) return usage();
  }

  const auto clips = soundgen::catalogue();
  // Listing wins over checking, and checking over generating, when several are asked for.
  if (list) {
    // Printed by length, because the characters behind data() need not end in a zero.
    for (const auto& clip : clips) std::printf("%.*s\n", static_cast<int>(clip.path.size()), clip.path.data());
    return 0;
  }
  if (!check.empty()) {
    const auto problems = soundgen::checkSounds(check, clips);
    for (const auto& p : problems) std::fprintf(stderr, "tarnvale_soundgen: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::printf("tarnvale_soundgen: %zu sounds in %s are fine\n", clips.size(), check.c_str());
    return 0;
  }
  // Reached only when the other modes are ruled out, so they work without --out.
  if (out.empty()) return usage();

  try {
    soundgen::Speech speech(espeak);
    soundgen::generateAll(out, clips, speech);
    // Comes after generation has returned without throwing, so a failed run leaves an earlier
    // stamp untouched.
    if (!stamp.empty()) {
      std::ofstream s(stamp, std::ios::trunc);
      s << clips.size() << (speech.usedFallback() ? " sounds, synthesised voices\n" : " sounds\n");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnvale_soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
