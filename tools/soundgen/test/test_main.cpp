/*
 * Runs the registered tests and supplies what they share: the case list, the failure count, WAV
 * bytes built from a spec, and scratch folders. Cases add themselves to the list during static
 * initialization, before main walks it. A failed check only raises the count, which main compares
 * around each case and turns into the exit code.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "test_support.hpp"

namespace soundgen::test {
namespace {
int failures = 0;
}

// The list is a function-local static, so it is built on first call. Registrations in other source
// files can therefore push to it whatever order their static initializers run in.
std::vector<TestCase>& registry() {
  static std::vector<TestCase> cases;
  return cases;
}

void expect(bool ok, const std::string& what, const char* file, int line) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "%s:%d: failed: %s\n", file, line, what.c_str());
}

std::vector<std::uint8_t> wavBytes(const WavSpec& s) {
  std::vector<std::uint8_t> out;
  const auto put = [&](std::uint64_t v, int bytes) {
    // Low byte first, as WAV requires: 22050 (0x5622) in four bytes becomes 22 56 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  };
  const auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto fmt = [&] {
    tag("fmt ");
    put(16, 4);
    put(static_cast<std::uint64_t>(s.format), 2);
    put(static_cast<std::uint64_t>(s.channels), 2);
    put(static_cast<std::uint64_t>(s.rate), 4);
    put(static_cast<std::uint64_t>(s.byteRate >= 0 ? s.byteRate : s.rate * s.channels * s.bits / 8), 4);
    put(static_cast<std::uint64_t>(s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8), 2);
    put(static_cast<std::uint64_t>(s.bits), 2);
  };
  const auto data = [&] {
    if (s.omitData) return;
    tag("data");
    put(static_cast<std::uint64_t>(s.dataSize >= 0 ? s.dataSize : static_cast<std::int64_t>(s.samples.size() * 2)), 4);
    for (std::int16_t v : s.samples) put(static_cast<std::uint16_t>(v), 2);
  };
  tag("RIFF");
  // Holds the place of the RIFF size, which is filled in once the final length is known.
  put(0, 4);
  tag("WAVE");
  if (s.dataBeforeFmt) data();
  fmt();
  if (s.oddChunkBeforeData) {
    tag("LIST");
    put(3, 4);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  }
  if (!s.dataBeforeFmt) data();
  // Cutting comes before the RIFF size is computed, so that size fits the shortened file and only
  // the data chunk claims too much.
  out.resize(out.size() - s.dropTrailingBytes);
  // The size leaves out the tag and the size field itself: a default spec gives 44 + 20 = 64
  // bytes, hence 56.
  const auto riff = static_cast<std::uint64_t>(static_cast<std::int64_t>(out.size()) - 8 + s.riffSizeDelta);
  for (int i = 0; i < 4; ++i) out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((riff >> (8 * i)) & 0xFF);
  return out;
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path scratchDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("tarnvale-soundgen-test-" + std::to_string(getpid())) / name;
  // Clears leftovers if the same name was already used under this process id.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace soundgen::test

int main() {
  using namespace soundgen::test;
  for (const TestCase& c : registry()) {
    const int before = failures;
    c.run();
    std::printf("%s %s\n", failures == before ? "ok  " : "FAIL", c.name);
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("tarnvale-soundgen-test-" + std::to_string(getpid())));
  return failures == 0 ? 0 : 1;
}
