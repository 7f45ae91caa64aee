// The play scene's costs headless: from the scene file to the end of the first frame (the file
// read and checked, about a thousand objects built and awoken, the level set-up placing the
// player, lamp houses, barrels, pickups and the first mission), and one frame of play at the
// busiest level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frontend/LoadingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "support/ScratchDataDir.h"
#include "platform/input/Input.h"
#include "platform/scenefile/SceneFile.h"
#include "savedata/DbScript.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// An engine reading the real scene files, with a save of its own.
class PlayScene {
public:
    explicit PlayScene(int level) {
        tv::Log::SetConsole(false);
        engine_ = std::make_unique<tv::Engine>();
        engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = level;
    }
    ~PlayScene() {
        engine_.reset();
        DbScript::ConnectionString.clear();
    }
    tv::Engine& engine() { return *engine_; }

private:
    tvtest::ScratchDataDir dir_;
    std::unique_ptr<tv::Engine> engine_;
};

/// Arg: the level. Every iteration loads the scene afresh, as each level does.
void BM_GameSceneToFirstFrame(benchmark::State& state) {
    PlayScene ps(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ps.engine().LoadSceneNow("GameScene");
        ps.engine().Frame(kFrame);
        for (const std::string& line : tv::Log::TakeLines())
            if (line.rfind("error", 0) == 0) state.SkipWithError(line.c_str());
    }
}
BENCHMARK(BM_GameSceneToFirstFrame)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

/// The first play scene of a run: a new engine, so the templates are read and checked too.
void BM_GameSceneInANewEngine(benchmark::State& state) {
    for (auto _ : state) {
        PlayScene ps(16);
        ps.engine().LoadSceneNow("GameScene");
        ps.engine().Frame(kFrame);
        for (const std::string& line : tv::Log::TakeLines())
            if (line.rfind("error", 0) == 0) state.SkipWithError(line.c_str());
    }
}
BENCHMARK(BM_GameSceneInANewEngine)->Unit(benchmark::kMillisecond);

/// A frame of level 16 with the player running (physics, animators, the camera and markers).
void BM_GameSceneFrame(benchmark::State& state) {
    PlayScene ps(16);
    ps.engine().LoadSceneNow("GameScene");
    for (int i = 0; i < 90; ++i) ps.engine().Frame(kFrame);
    tv::Input::QueueKey("w", true);
    for (auto _ : state) ps.engine().Frame(kFrame);
    tv::Input::Reset();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
