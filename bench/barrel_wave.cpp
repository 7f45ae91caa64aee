// Level 16 on a phone of the high class, in the thick of a mission: the player set down in the
// mission's respawn trigger, which releases its whole wave (the high class caps none of it) about
// the player and the guards; four freed people under "ReleasedPeople" beside the player; two
// barrels 4 m off that burst together every 2 s (the explosion object, the freed body and the
// knock a shot gives them), throwing and hurting the zombies, the people and the player.
// Frames of 1/60 s, as headless runs give them. Nobody dies: the zombies' health is topped up
// before every burst and the player's before every frame.
//  - BM_BarrelWaveStep: the headless frame (engine only).
//  - BM_BarrelWaveDrawnFrame: the whole frame drawn in a 1280 x 720 window offscreen
//    (SDL_VIDEODRIVER=offscreen), presented.
// Counters: mean, median, p99 and the mean of the burst frames, milliseconds; the zombies and
// people in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/FrameTimes.h"
#include "enemies/BarrelBulletScript.h"
#include "enemies/BarrelScript.h"
#include "enemies/DeviceClass.h"
#include "enemies/Target.h"
#include "frontend/LoadingScript.h"
#include "frontend/StartScript.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/Templates.h"
#include "player/HealthScript.h"
#include "savedata/DbScript.h"
#include "support/ScratchDataDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBurstEvery = 120;  ///< frames between two bursts
constexpr int kPeople = 4;
namespace tag = names::tag;

class BarrelWave {
  public:
    BarrelWave() {
        tv::Log::SetConsole(false);
        const enemies::DeviceFigures high = enemies::TypicalFigures(enemies::DeviceClass::High);
        StartScript::SystemMemory = high.systemMemoryMB;
        StartScript::GraphicsMemory = high.graphicsMemoryMB;
        StartScript::ProcessCoreCount = high.processorCores;
        engine_ = std::make_unique<tv::Engine>();
        engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = 16;
        tv::Random::Seed(7);
        engine_->LoadSceneNow(names::GameScene);
    }
    ~BarrelWave() {
        engine_.reset();
        LoadingScript::Level = 0;
        StartScript::SystemMemory = StartScript::GraphicsMemory = StartScript::ProcessCoreCount = 0;
        DbScript::ConnectionString.clear();
    }

    /// After the level's start: into the trigger, the people and barrels placed, 3 s of the wave
    /// coming on. `frame` runs one whole frame (drawn or not).
    void Prepare(const std::function<void()>& frame) {
        for (int i = 0; i < 150; ++i) frame();  // the zoom-in of a level's start
        tv::Object& player = Player();
        const tv::Object& trigger = tv::Object::RequireWithTag(tag::MissionEnemyTrigger, "the benchmark");
        player.transform().SetPosition(trigger.transform().position() + glm::vec3(0, 0.2f, 0));
        for (int i = 0; i < 30 && tv::Object::FindWithTag(tag::MissionEnemyTrigger); ++i) frame();
        if (tv::Object::FindWithTag(tag::MissionEnemyTrigger))
            throw std::runtime_error("the respawn trigger did not fire");
        const glm::vec3 me = player.transform().position();
        PlacePeople(me);
        PlaceBarrels(me);
        for (int i = 0; i < 180; ++i) frame();
    }

    /// One frame; every kBurstEvery-th, the two barrels burst first. True on a burst frame.
    bool Frame(const std::function<void()>& frame) {
        const bool burst = ++count_ % kBurstEvery == 0;
        if (burst) Burst();
        if (HealthScript* h = Player().GetComponent<HealthScript>()) h->Hitpoint = 100;
        frame();
        return burst;
    }
    int Zombies() const {
        return tv::Object::RequireWithTag(tag::DynamicZombies, "the benchmark").transform().childCount();
    }
    int People() const {
        return tv::Object::RequireWithTag(tag::ReleasedPeople, "the benchmark").transform().childCount();
    }

  private:
    static tv::Object& Player() { return tv::Object::RequireWithTag(tag::PlayerHeadGo, "the benchmark"); }

    /// The trapped people of the level's missions (copies of the first when there are fewer
    /// than four), freed beside the player.
    void PlacePeople(const glm::vec3& me) {
        std::vector<tv::Object*> found;
        for (tv::Object* holder : tv::Object::FindGameObjectsWithTag(tag::ArrestPeople))
            for (tv::Transform* t : holder->transform().children())
                if (t->gameObject().GetComponent<::People>()) found.push_back(&t->gameObject());
        if (found.empty()) throw std::runtime_error("no trapped person at level 16");
        tv::Transform& released =
            tv::Object::RequireWithTag(tag::ReleasedPeople, "the benchmark").transform();
        for (int i = 0; i < kPeople; ++i) {
            const glm::vec3 at = me + glm::vec3(-2.0f + 1.3f * static_cast<float>(i), 0, -2);
            tv::Object& person = i < static_cast<int>(found.size())
                                     ? *found[i]
                                     : tv::Instantiate(*found[0], at, glm::quat(1, 0, 0, 0));
            person.transform().SetParent(&released, true);
            person.transform().SetPosition(at);
            ::People& p = *person.GetComponent<::People>();
            p.Released = true;
            p.Terrified = false;
        }
    }

    /// The first two barrels shown, 4 m in front of the player, 3 m apart.
    void PlaceBarrels(const glm::vec3& me) {
        tv::Transform& head = tv::Object::Find(names::object::BarrelHeadGo)->transform();
        for (int i = 0; i < head.childCount() && barrels_.size() < 2; ++i) {
            tv::Object& barrel = head.GetChild(i).gameObject();
            if (!barrel.activeSelf()) continue;
            spots_.push_back(me + glm::vec3(-1.5f + 3.0f * static_cast<float>(barrels_.size()), 0.5f, 4));
            barrels_.emplace_back(&barrel);
        }
        if (barrels_.size() < 2) throw std::runtime_error("level 16 shows fewer than two barrels");
        for (std::size_t i = 0; i < barrels_.size(); ++i) barrels_[i]->transform().SetPosition(spots_[i]);
    }

    /// Both barrels, whole again on their spots, burst as a shot bursts them.
    void Burst() {
        for (tv::Transform* t :
             tv::Object::RequireWithTag(tag::DynamicZombies, "the benchmark").transform().children())
            if (Target* health = t->gameObject().GetComponent<Target>()) health->Health = 1000000;
        const tv::Object& blast = *tv::Templates::Find(names::templates::ImpactExploationVfx);
        for (std::size_t i = 0; i < barrels_.size(); ++i) {
            tv::Object& barrel = *barrels_[i];
            barrel.transform().SetPosition(spots_[i]);
            BarrelScript& script = *barrel.GetComponent<BarrelScript>();
            script.Bullethit = false;
            tv::Object& copy =
                tv::Instantiate(blast, spots_[i] + glm::vec3(0, 0, -0.4f), glm::quat(1, 0, 0, 0));
            if (auto* fireball = copy.GetComponentInChildren<tv::ParticleSystem>()) fireball->Play();
            tv::Rigidbody& body = script.Body();
            body.constraints = tv::RigidbodyConstraints::None;
            body.mass = 1;
            script.HitBarrel(copy.transform());
            tv::Destroy(&copy, 5.0);
        }
    }

    tvtest::ScratchDataDir dir_;
    std::unique_ptr<tv::Engine> engine_;
    std::vector<tv::Handle<tv::Object>> barrels_;
    std::vector<glm::vec3> spots_;
    long count_ = 0;
};

/// Frame times of the run, and what was in play.
void Report(benchmark::State& state, std::vector<double> ms, const std::vector<double>& burstMs,
            const BarrelWave& wave) {
    tvbench::FrameTimeCounters(state, std::move(ms));
    double burstSum = 0;
    for (double m : burstMs) burstSum += m;
    state.counters["burst_ms"] = burstMs.empty() ? 0 : burstSum / static_cast<double>(burstMs.size());
    state.counters["zombies"] = wave.Zombies();
    state.counters["people"] = wave.People();
    for (const std::string& line : tv::Log::TakeLines())
        if (line.rfind("error", 0) == 0) state.SkipWithError(line.c_str());
}

void Run(benchmark::State& state, BarrelWave& wave, const std::function<void()>& frame) {
    wave.Prepare(frame);
    std::vector<double> ms, burstMs;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool burst = wave.Frame(frame);
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(took);
        if (burst) burstMs.push_back(took);
    }
    Report(state, std::move(ms), burstMs, wave);
}

void BM_BarrelWaveStep(benchmark::State& state) {
    BarrelWave wave;
    tv::Engine& engine = tv::Engine::Current();
    Run(state, wave, [&] { engine.Frame(kFrame); });
}
BENCHMARK(BM_BarrelWaveStep)->Iterations(1200)->Unit(benchmark::kMillisecond);

void BM_BarrelWaveDrawnFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::Log::SetConsole(false);
    tv::Window window;
    window.Open("bench", 1280, 720);
    BarrelWave wave;
    tv::Engine& engine = tv::Engine::Current();
    Run(state, wave, [&] {
        window.PollEvents();
        engine.Frame(kFrame);
        tv::FrameRenderer::Draw();
        window.Present();
    });
}
BENCHMARK(BM_BarrelWaveDrawnFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
