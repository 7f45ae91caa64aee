/*
 * Compares a folder of WAV files with the clip list and collects messages instead of stopping at
 * the first bad file. checkSounds tests that each file exists, hands it to checkClip for format,
 * length, peak and edges, then weighs the total size and compares the manifest with the list in
 * both directions.
 */
#include "check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "generate.hpp"
#include "wav_file.hpp"

namespace soundgen {
namespace {

struct Expect {
  double minSeconds, maxSeconds;
  bool quietEdges;  // one-shots must start and end near silence or they click
};

Expect expectFor(Kind kind) {
  switch (kind) {
    case Kind::Effect: return {0.04, 5.0, true};
    case Kind::Voice: return {0.4, 8.0, true};
    case Kind::Loop: return {8.0, 16.5, false};
  }
  return {0.0, 0.0, false};
}

// Phones ship the whole set; keep it small.
constexpr std::uintmax_t kMaxTotalBytes = 10u * 1024u * 1024u;
constexpr int kEdgeLimit = 64;                   // about -54 dBFS
constexpr double kPeakLow = kPeakDb - 1.0, kPeakHigh = kPeakDb + 1.0;

std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void checkClip(const std::filesystem::path& file, const Clip& clip, std::vector<std::string>& problems) {
  const std::string name(clip.path);
  std::string error;
  const auto wav = readWav(file, true, error);
  if (!wav) {
    problems.push_back(name + ": " + error);
    return;
  }
  // A wrong layout ends the check for this clip, because the limits below assume mono samples.
  if (wav->channels != 1) {
    problems.push_back(name + ": " + std::to_string(wav->channels) + " channels, want mono");
    return;
  }
  if (wav->rate != 22050 && wav->rate != 44100) {
    problems.push_back(name + ": rate " + std::to_string(wav->rate) + " Hz, want 22050 or 44100");
    return;
  }

  const Expect e = expectFor(clip.kind);
  const double seconds = wav->seconds();
  // A length problem does not return, so one clip can collect length, peak and edge messages
  // together.
  if (seconds < e.minSeconds || seconds > e.maxSeconds)
    problems.push_back(name + ": lasts " + fmt(seconds) + " s, want " + fmt(e.minSeconds) + ".." + fmt(e.maxSeconds));
  // front() and back() below need at least one sample.
  if (wav->pcm.empty()) return;

  int peak = 0;
  for (std::int16_t s : wav->pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // log10(0) has no finite value, so silence counts as -200 dBFS. A peak of 16384 gives about
  // -6.02.
  const double peakDb = peak > 0 ? 20.0 * std::log10(peak / 32767.0) : -200.0;
  if (peakDb < kPeakLow || peakDb > kPeakHigh)
    problems.push_back(name + ": peak " + fmt(peakDb) + " dBFS, want " + fmt(kPeakLow) + ".." + fmt(kPeakHigh));
  if (e.quietEdges && (std::abs(wav->pcm.front()) > kEdgeLimit || std::abs(wav->pcm.back()) > kEdgeLimit))
    problems.push_back(name + ": starts or ends away from silence (would click)");
}

}  // namespace

std::vector<std::string> checkSounds(const std::filesystem::path& dir, std::span<const Clip> clips) {
  std::vector<std::string> problems;
  std::uintmax_t total = 0;
  for (const Clip& clip : clips) {
    const std::filesystem::path file = dir / (std::string(clip.path) + ".wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      problems.push_back(std::string(clip.path) + ": missing");
      continue;
    }
    total += std::filesystem::file_size(file, ec);
    checkClip(file, clip, problems);
  }
  if (total > kMaxTotalBytes) problems.push_back("sounds take " + std::to_string(total) + " bytes, over the 10 MB budget");

  std::ifstream manifest(dir / kManifest);
  if (!manifest) {
    // Without the manifest each clip would be reported as not listed, so one message stands for
    // them all.
    problems.push_back(std::string(kManifest) + ": missing");
    return problems;
  }
  // Names found in the clip list are erased from this set, so what remains is unknown. Repeated
  // manifest lines collapse into one, while a path that occurs twice in clips fails its second
  // erase and is reported as not listed.
  std::set<std::string> listed;
  for (std::string line; std::getline(manifest, line);) {
    if (!line.empty()) listed.insert(line);
  }
  for (const Clip& clip : clips) {
    if (listed.erase(std::string(clip.path)) == 0) problems.push_back(std::string(kManifest) + ": does not list " + std::string(clip.path));
  }
  for (const std::string& extra : listed) problems.push_back(std::string(kManifest) + ": lists unknown " + extra);
  return problems;
}

}  // namespace soundgen
