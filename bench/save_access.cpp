// One save read (open, select row 1, trim, decode, parse) and one save write (open, encode,
// update row 1), as every game component does them, on a file in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/device/Device.h"
#include "savedata/DbScript.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace {

namespace fs = std::filesystem;

class SaveFolder {
public:
    SaveFolder() {
        std::string dir = (fs::temp_directory_path() / "tarnvale-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        dir_ = dir;
        tv::Device::SetDataDir(dir_);
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
    }
    ~SaveFolder() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
};

void BM_SaveRead(benchmark::State& state) {
    SaveFolder folder;
    EncryptandDecrypt codec;
    const std::string path = DbScript::ConnectionString;
    for (auto _ : state) benchmark::DoNotOptimize(SaveStore::ReadInt(SaveValue::Pistol, path, codec));
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

void BM_SaveWrite(benchmark::State& state) {
    SaveFolder folder;
    EncryptandDecrypt codec;
    const std::string path = DbScript::ConnectionString;
    std::int64_t n = 0;
    for (auto _ : state) SaveStore::Write(SaveValue::Pistol, ++n % 1000, path, codec);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_CodecRoundTrip(benchmark::State& state) {
    EncryptandDecrypt codec;
    for (auto _ : state) benchmark::DoNotOptimize(codec.DecryptString(codec.EnryptString("2147483647")));
}
BENCHMARK(BM_CodecRoundTrip);

}  // namespace
