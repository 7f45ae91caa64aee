// The play scene's first start: GameSceneAudioSourceClips binds all its slots (44 loads of 43
// generated WAV files) with an empty clip cache, inside one frame. The files themselves are in
// the operating system's cache after the first iteration.
#include <benchmark/benchmark.h>

#include <memory>

#include "hud/GameSceneAudioSourceClips.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenefile/Fields.h"

namespace {

void BM_BindAllClipsCold(benchmark::State& state) {
    tv::Log::SetConsole(false);
    auto engine = std::make_unique<tv::Engine>();
    const tv::StaticInfo* binded = tv::registry::FindStatic("GameSceneAudioSourceClips.AudioBinded");
    const std::size_t loadsBefore = tv::AudioClip::loadCount();
    for (auto _ : state) {
        state.PauseTiming();
        binded->set(false);
        tv::AudioClip::ClearCache();
        engine->ResetScene("Play");
        tv::Object::Create("Audio").AddComponent<GameSceneAudioSourceClips>();
        state.ResumeTiming();
        engine->Frame(1.0 / 60.0);  // its Start binds
        benchmark::DoNotOptimize(GameSceneAudioSourceClips::ButtonAudio);
    }
    state.counters["files_per_bind"] =
        static_cast<double>(tv::AudioClip::loadCount() - loadsBefore) / static_cast<double>(state.iterations());
    engine.reset();
}
BENCHMARK(BM_BindAllClipsCold)->Unit(benchmark::kMillisecond);

// A later play-scene start: the slots are bound, so nothing loads.
void BM_BindAgain(benchmark::State& state) {
    tv::Log::SetConsole(false);
    auto engine = std::make_unique<tv::Engine>();
    for (auto _ : state) {
        state.PauseTiming();
        engine->ResetScene("Play");
        tv::Object::Create("Audio").AddComponent<GameSceneAudioSourceClips>();
        state.ResumeTiming();
        engine->Frame(1.0 / 60.0);
    }
    engine.reset();
}
BENCHMARK(BM_BindAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
