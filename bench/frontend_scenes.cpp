// The front end's costs: the start menu from its scene file to the end of its first frame (the
// file read and checked, the objects built, the click loaded, the save opened and its tables
// tried), one frame of the loading screen, and painting one loading picture the first time it
// is drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "frontend/LoadingBackgrounds.h"
#include "frontend/LoadingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/device/Device.h"
#include "support/ScratchDataDir.h"
#include "platform/scenefile/SceneFile.h"
#include "savedata/DbScript.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

/// An engine reading the real scene files, on a save folder of its own.
class FrontEnd {
public:
    FrontEnd() {
        tv::Log::SetConsole(false);
        engine_ = std::make_unique<tv::Engine>();
        engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
    }
    ~FrontEnd() {
        engine_.reset();
    }
    tv::Engine& engine() { return *engine_; }
    std::string savePath() const { return dir_.path() + "/StreamingAssets/Tarnvale.db"; }

private:
    tvtest::ScratchDataDir dir_;
    std::unique_ptr<tv::Engine> engine_;
};

/// Arg 0: a later start (the save exists, creating its tables fails at once); 1: the first
/// start on the device (the save is made and seeded).
void BM_MenuStartToFirstFrame(benchmark::State& state) {
    FrontEnd fe;
    const bool firstStart = state.range(0) == 1;
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            fs::remove(fe.savePath());
            state.ResumeTiming();
        }
        fe.engine().LoadSceneNow("MainScene");
        fe.engine().Frame(kFrame);
        tv::Log::Clear();
    }
}
BENCHMARK(BM_MenuStartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// A frame of the loading screen in the middle of its count (the bar scaled, a text maybe
/// changed); the scene is entered again before it would leave for the play scene.
void BM_LoadingScreenFrame(benchmark::State& state) {
    FrontEnd fe;
    fe.engine().LoadSceneNow("MainScene");
    fe.engine().Frame(kFrame);
    int frames = 0;
    for (auto _ : state) {
        if (frames % 600 == 0) {
            state.PauseTiming();
            fe.engine().LoadSceneNow("Loading");
            state.ResumeTiming();
        }
        fe.engine().Frame(kFrame);
        ++frames;
    }
    if (fe.engine().activeSceneName() != "Loading") state.SkipWithError("left the loading screen");
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMicrosecond);

/// Arg: the picture's index in the loading screen's SpriteImages.
void BM_PaintLoadingPicture(benchmark::State& state) {
    const auto& pictures = frontend::LoadingBackgrounds();
    const auto& [name, paint] = pictures.at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(paint());
}
BENCHMARK(BM_PaintLoadingPicture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
