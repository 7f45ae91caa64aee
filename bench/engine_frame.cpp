// Per-frame engine overhead: 10,000 active objects with an empty component that defines Update
// and FixedUpdate. One frame of 1/50 s runs one fixed step, so each frame makes 20,000 calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

class Empty : public tv::Component {
public:
    void Update() override {}
    void FixedUpdate() override {}
};

class Idle : public tv::Component {};  // defines no hook: never scheduled

void BM_Frame(benchmark::State& state) {
    tv::Log::SetConsole(false);
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        tv::Object& o = tv::Object::Create("O" + std::to_string(i));
        o.AddComponent<Empty>();
        o.AddComponent<Idle>();
    }
    engine->Frame(0.02);  // Starts
    for (auto _ : state) engine->Frame(0.02);
    const double calls = 2.0 * objects;
    state.counters["per_call"] = benchmark::Counter(calls * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine.reset();
}
BENCHMARK(BM_Frame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
