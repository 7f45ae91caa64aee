// The audio system's share of a frame: N sources each with a looping clip and a one-shot
// restarted as it ends, advanced once per frame (silent backend, as headless runs).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

class Shooter : public tv::Component {
public:
    tv::AudioClipRef shot;
    void Update() override {
        auto* s = GetComponent<tv::AudioSource>();
        if (s->voiceCount() < 2) s->PlayOneShot(shot);
    }
};

void BM_VoicesFrame(benchmark::State& state) {
    tv::Log::SetConsole(false);
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    const tv::AudioClipRef loop = tv::AudioClip::Silence("Loop", 2.0);
    const tv::AudioClipRef shot = tv::AudioClip::Silence("Shot", 0.1);
    const int sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        tv::Object& o = tv::Object::Create("S" + std::to_string(i));
        auto& s = o.AddComponent<tv::AudioSource>();
        s.clip = loop;
        s.loop = true;
        s.Play();
        o.AddComponent<Shooter>().shot = shot;
    }
    engine->Frame(1.0 / 60.0);
    for (auto _ : state) engine->Frame(1.0 / 60.0);
    state.counters["per_source"] = benchmark::Counter(static_cast<double>(sources) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine.reset();
}
BENCHMARK(BM_VoicesFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
