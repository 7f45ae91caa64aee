// Frame time of the full play scene at 1280 × 720 on the machine's OpenGL (Mesa llvmpipe here),
// held to two cores as the target phone-class machine has: the process is pinned to two CPUs
// and llvmpipe to two threads unless LP_NUM_THREADS says otherwise. One frame is the engine's
// frame, the scene draw and a wait until the GPU has finished it.
//
// The scene: a 200 m × 200 m map of 400 ground tiles and 1,600 other props (trees, rocks,
// bushes, fences, houses, crates, barrels, pickups), 200 figures (zombies and people) posed by
// their animators, thirty of them crowding round the player, a third-person camera behind the
// player in the middle, clear-day sky.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Stats.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/StaticBatching.h"
#include "platform/render/Window.h"

namespace {

struct PropKind {
    const char* mesh;
    int count;
    bool movable;  // crates, barrels and pickups get pushed about: not static, with a blob shadow
};

tv::Object& BuildPlayScene(bool staticProps) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), turn(0.0f, 360.0f), near(-25.0f, 25.0f);
    tv::Object& world = tv::Object::Create("World");
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            tv::Object& tile = tv::Object::Create("Ground", &world);
            tile.transform().SetPosition({-95.0f + 10.0f * i, 0.0f, -95.0f + 10.0f * j});
            auto& r = tile.AddComponent<tv::MeshRenderer>();
            r.mesh = "ground_tile";
            r.isStatic = staticProps;
        }
    }
    const PropKind kinds[] = {{"tree_pine", 260, false}, {"tree_round", 200, false}, {"rock", 220, false},
                              {"rock_large", 70, false}, {"bush", 300, false},      {"fence", 200, false},
                              {"lamp_house", 16, false}, {"safe_house", 4, false},  {"crate", 110, true},
                              {"barrel", 110, true},     {"tonic", 40, true},       {"ammo_pistol", 35, true},
                              {"ammo_shotgun", 35, true}};
    for (const PropKind& k : kinds) {
        for (int n = 0; n < k.count; ++n) {
            tv::Object& o = tv::Object::Create(k.mesh, &world);
            o.transform().SetPosition({across(rng), 0.0f, across(rng)});
            o.transform().SetRotation(tv::math::Euler(0, turn(rng), 0));
            auto& r = o.AddComponent<tv::MeshRenderer>();
            r.mesh = k.mesh;
            r.isStatic = staticProps && !k.movable;
            r.castShadow = k.movable;
        }
    }
    struct FigureKind {
        const char* mesh;
        const char* controller;
    };
    const FigureKind figures[] = {{"war_zombie", "WarZombie"}, {"yaku", "Yaku"},           {"zombie_girl", "ZombieGirl"},
                                  {"war_zombie", "WarZombie"}, {"yaku", "Yaku"},           {"zombie_girl", "ZombieGirl"},
                                  {"person_boss", "People"},   {"person_claire", "People"}, {"person_aj", "People"},
                                  {"person_jasper", "People"}};
    for (int n = 0; n < 200; ++n) {
        tv::Object& o = tv::Object::Create("Figure");
        // Thirty crowd round the player, the rest roam the map.
        bool crowd = n < 30;
        o.transform().SetPosition({crowd ? near(rng) : across(rng), 0.0f, crowd ? near(rng) + 15.0f : across(rng)});
        o.transform().SetRotation(tv::math::Euler(0, turn(rng), 0));
        const FigureKind& kind = n == 0 ? FigureKind{"player", "Player"} : figures[n % 10];
        auto& animator = o.AddComponent<tv::Animator>();
        animator.controller = kind.controller;
        animator.mesh = kind.mesh;
        auto& r = o.AddComponent<tv::MeshRenderer>();
        r.mesh = kind.mesh;
        r.castShadow = true;
    }
    tv::Object& cam = tv::Object::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 4.5f, -7.0f});
    cam.transform().SetRotation(tv::math::Euler(16, 0, 0));
    cam.AddComponent<tv::Camera>();
    return world;
}

// Busy time and total time of each CPU so far, from /proc/stat.
std::vector<std::pair<long long, long long>> CpuTimes() {
    std::vector<std::pair<long long, long long>> out;
    std::ifstream in("/proc/stat");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] == ' ') continue;
        std::istringstream fields(line.substr(line.find(' ')));
        long long v = 0, total = 0, idle = 0;
        for (int i = 0; fields >> v; ++i) {
            total += v;
            if (i == 3 || i == 4) idle += v;
        }
        out.emplace_back(total - idle, total);
    }
    return out;
}

// Two cores, as the target machine has: the two least busy ones of a shared machine, so other
// work there disturbs the figures as little as it can.
void PinToTwoCores() {
    setenv("LP_NUM_THREADS", "2", 0);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 2) return;
    auto before = CpuTimes();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto after = CpuTimes();
    std::vector<std::pair<double, int>> load;
    for (int c = 0; c < static_cast<int>(std::min(before.size(), after.size())); ++c) {
        if (!CPU_ISSET(c, &allowed)) continue;
        double total = static_cast<double>(after[c].second - before[c].second);
        load.emplace_back(total > 0 ? static_cast<double>(after[c].first - before[c].first) / total : 0.0, c);
    }
    if (load.size() < 2) return;
    std::sort(load.begin(), load.end());
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(load[0].second, &two);
    CPU_SET(load[1].second, &two);
    sched_setaffinity(0, sizeof two, &two);
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_PlaySceneFrame(benchmark::State& state) {
    PinToTwoCores();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    tv::Log::SetConsole(false);
    tv::RenderSettings::skybox = 0;
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    tv::StaticBatching::Clear();
    auto window = std::make_unique<tv::Window>();
    window->Open("bench", 1280, 720);
    tv::Object& world = BuildPlayScene(state.range(0) != 0);
    if (state.range(0) != 0) tv::StaticBatching::Combine(world);
    // Warm up: uploads, batching, first compiles.
    for (int i = 0; i < 3; ++i) {
        engine->Frame(1.0 / 60.0);
        tv::SceneRenderer::Draw();
        window->Finish();
    }
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = ProcessCpuMs();
        engine->Frame(1.0 / 60.0);
        tv::SceneRenderer::Draw();
        window->Finish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(ProcessCpuMs() - c0);
        window->Present();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Work of every thread (ours and the rasteriser's): on two free cores a frame takes at
    // least half of it; this figure is steadier than wall time on a shared machine.
    state.counters["cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["drawCalls"] = tv::Stats::drawCalls;
    state.counters["triangles"] = tv::Stats::triangles;
    state.counters["batches"] = static_cast<double>(tv::StaticBatching::batches().size());
    engine.reset();
    window.reset();
    tv::StaticBatching::Clear();
}
// Argument 0: every prop instanced; 1: ground, trees, rocks, fences and houses combined by
// StaticBatching, the movable props instanced.
BENCHMARK(BM_PlaySceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The CPU side alone, headless: culling, detail levels and grouping of the play scene for the
// main camera, as each drawn frame does before any GL call.
void BM_CollectVisible(benchmark::State& state) {
    tv::Log::SetConsole(false);
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    tv::StaticBatching::Clear();
    BuildPlayScene(false);
    engine->Frame(1.0 / 60.0);
    tv::Camera* camera = tv::Camera::main();
    tv::RenderQueue queue;
    auto distances = tv::ViewDistances::For(*camera, tv::RenderSettings::sky(), true);
    queue.Collect(*camera, distances);  // makes the detail levels
    for (auto _ : state) {
        // Nothing moves, as most props do not in play: each renderer's world box stays cached.
        queue.Collect(*camera, distances);
        benchmark::DoNotOptimize(queue.groups.data());
    }
    state.counters["drawCalls"] = queue.drawCalls();
    state.counters["triangles"] = static_cast<double>(queue.triangles());
    engine.reset();
}
BENCHMARK(BM_CollectVisible)->Unit(benchmark::kMicrosecond);

}  // namespace

