// One save read (open, select row 1, trim, decode, parse) and one save write (open, encode,
// update row 1), as every game component does them, on a file in a temporary folder.
#include <benchmark/benchmark.h>


#include "platform/device/Device.h"
#include "support/ScratchDataDir.h"
#include "savedata/DbScript.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace {

class SaveFolder {
public:
    SaveFolder() {
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
    }

private:
    tvtest::ScratchDataDir dir_;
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
