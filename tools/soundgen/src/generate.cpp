/*
 * Renders clips to levelled WAV files and lists them in a manifest. A clip's random generator is
 * seeded from its path alone, so its draws do not depend on which worker takes it. Workers claim
 * clips through a shared atomic index, and a mutex guards the first failure, which is rethrown
 * once the pool has joined; the manifest is therefore written only when every clip succeeded.
 */
#include "generate.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "wav_file.hpp"

namespace soundgen {

std::uint64_t seedOf(std::string_view path) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (char c : path) {
    // A plain char may be signed, and a byte above 127 would then set the high bits too, giving
    // other seeds on other platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001B3ull;
  }
  return h;
}

Samples render(const Clip& clip, Speech& speech) {
  const std::uint64_t seed = seedOf(clip.path);
  Rng rng(seed);
  Context ctx{rng, speech, seed};
  Samples s = clip.make(ctx);
  if (s.empty()) throw std::runtime_error(std::string(clip.path) + ": recipe produced no samples");
  // Loops skip these steps, since trimming or fading the ends would spoil the seam where the end
  // meets the start.
  if (clip.kind != Kind::Loop) {
    removeDc(s);
    trimTail(s, -60.0, 0.02);
    fadeEdges(s, 0.002, 0.015);
  }
  normalise(s, kPeakDb);
  return s;
}

void generateAll(const std::filesystem::path& dir, std::span<const Clip> clips, Speech& speech) {
  std::filesystem::create_directories(dir);
  for (const Clip& clip : clips) std::filesystem::create_directories((dir / std::string(clip.path)).parent_path());
  // Clips are independent and seeded by path, so running them side by side keeps the bytes
  // the same while most of the wait is for the speech engine.
  std::atomic<std::size_t> next{0};
  std::mutex failMutex;
  std::exception_ptr failure;
  const auto work = [&] {
    for (std::size_t i = next++; i < clips.size(); i = next++) {
      try {
        const Clip& clip = clips[i];
        const std::filesystem::path file = dir / (std::string(clip.path) + ".wav");
        writeWav(file, render(clip, speech), kRate);
      } catch (...) {
        const std::lock_guard lock(failMutex);
        // An exception leaving a thread would end the program. Later failures are dropped, and the
        // remaining clips are still rendered.
        if (!failure) failure = std::current_exception();
      }
    }
  };
  // The count may be reported as 0, hence the floor of 1. The calling thread works too, so a limit
  // of 8 starts 7 more.
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);

  std::ofstream manifest(dir / kManifest, std::ios::trunc);
  for (const Clip& clip : clips) manifest << clip.path << '\n';
  if (!manifest) throw std::runtime_error("cannot write " + (dir / kManifest).string());
}

}  // namespace soundgen
