#pragma once
// A tiny self-registering test harness: the generator builds without any test framework.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen::test {

struct TestCase {
  const char* name;
  void (*run)();
};
std::vector<TestCase>& registry();
struct Register {
  Register(const char* name, void (*run)()) { registry().push_back({name, run}); }
};

void expect(bool ok, const std::string& what, const char* file, int line);

// Raw WAV bytes with every header field open to tampering.
struct WavSpec {
  int format = 1, channels = 1, rate = 22050, bits = 16;
  int blockAlign = -1, byteRate = -1;  // -1: consistent with the above
  std::vector<std::int16_t> samples = std::vector<std::int16_t>(10, 100);
  std::int64_t riffSizeDelta = 0;
  std::int64_t dataSize = -1;         // -1: the real size
  std::size_t dropTrailingBytes = 0;  // cut the file short after writing
  bool oddChunkBeforeData = false;
  bool dataBeforeFmt = false;
  bool omitData = false;
};
std::vector<std::uint8_t> wavBytes(const WavSpec& spec);
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A fresh, empty folder under the build's temp space.
std::filesystem::path scratchDir(const std::string& name);

}  // namespace soundgen::test

#define SG_TEST(name)                                                        \
  static void name();                                                        \
  static const ::soundgen::test::Register register_##name{#name, &name};     \
  static void name()

#define EXPECT(cond) ::soundgen::test::expect((cond), #cond, __FILE__, __LINE__)
#define EXPECT_MSG(cond, msg) ::soundgen::test::expect((cond), std::string(#cond) + " [" + (msg) + "]", __FILE__, __LINE__)
