// A drawn frame of the play scene at level 16 (the most missions, barrels and zombies) in a
// 1280 x 720 window, as a player sees it while running: the engine's frame, the scene and the
// HUD drawn, the frame presented. Runs offscreen (SDL_VIDEODRIVER=offscreen) on whatever GL the
// machine has; llvmpipe here. Arg: the camera's elevation (50 at a level's start, 0 looking
// along the ground to the fog, the most there is to draw).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/ZombieCrowd.h"
#include "frontend/LoadingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Stats.h"
#include "platform/device/Device.h"
#include "support/ScratchDataDir.h"
#include "platform/input/Input.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"
#include "platform/scenefile/SceneFile.h"
#include "player/CameraScript.h"
#include "savedata/DbScript.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_GameSceneDrawnFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::Log::SetConsole(false);
    {
        tvtest::ScratchDataDir dir;
        tv::Window window;
        window.Open("bench", 1280, 720);
        tv::Engine engine;
        engine.SetSceneSource(std::make_unique<tv::FileSceneSource>());
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = 16;
        tv::Random::Seed(7);  // the same start, sky and missions every run
        engine.LoadSceneNow("GameScene");
        auto frame = [&] {
            window.PollEvents();
            engine.Frame(kFrame);
            tv::FrameRenderer::Draw();
            window.Present();
        };
        for (int i = 0; i < 150; ++i) frame();  // the zoom-in of a level's start
        if (auto* cam = tv::Object::FindWithTag("MainCamera")) cam->GetComponent<CameraScript>()->yAngle = static_cast<float>(state.range(0));
        tv::Input::QueueKey("w", true);
        for (int i = 0; i < 30; ++i) frame();

        std::vector<double> ms;
        std::uint64_t draws = 0, triangles = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            draws += tv::Stats::drawCalls;
            triangles += tv::Stats::triangles;
        }
        const double n = static_cast<double>(ms.size());
        tvbench::FrameTimeCounters(state, std::move(ms));
        state.counters["drawCalls"] = static_cast<double>(draws) / n;
        state.counters["triangles"] = static_cast<double>(triangles) / n;
        for (const std::string& line : tv::Log::TakeLines())
            if (line.rfind("error", 0) == 0) state.SkipWithError(line.c_str());
        tv::Input::Reset();
        LoadingScript::Level = 0;
        DbScript::ConnectionString.clear();
    }
}
BENCHMARK(BM_GameSceneDrawnFrame)->Arg(50)->Arg(10)->Arg(0)->Iterations(600)->Unit(benchmark::kMillisecond);

/// The whole drawn frame of a fight: level 16 with N zombies chasing and attacking the player
/// (ZombieCrowd.h), frames of 1/60 s as `--dt` gives them, the camera at the level's start.
void BM_FightDrawnFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::Log::SetConsole(false);
    {
        tv::Window window;
        window.Open("bench", 1280, 720);
        bench::PlayFight fight;
        auto frame = [&] {
            window.PollEvents();
            fight.Frame(kFrame);
            tv::FrameRenderer::Draw();
            window.Present();
        };
        for (int i = 0; i < 150; ++i) frame();  // the zoom-in of a level's start
        fight.Spawn(static_cast<int>(state.range(0)));
        for (int i = 0; i < 120; ++i) frame();  // spawn leaps over, the nearest attack

        std::vector<double> ms;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        tvbench::FrameTimeCounters(state, std::move(ms));
        state.counters["drawCalls"] = tv::Stats::drawCalls;
        if (std::string e = fight.TakeError(); !e.empty()) state.SkipWithError(e.c_str());
    }
}
BENCHMARK(BM_FightDrawnFrame)
    ->ArgName("zombies")
    ->Arg(0)
    ->Arg(30)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
