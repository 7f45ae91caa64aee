// Animation cost per frame: N animated figures (a player controller and the three zombie
// controllers, on their generated meshes) evaluated with poses, as a window does, and without,
// as a headless run does, optionally each holding a thing on its right forearm (a zombie's limb
// hitbox: headless only that joint's chain is posed); and a field of particle systems. Reported
// per frame of 1/60 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/JointAttachment.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace {

struct Figure {
    const char* controller;
    const char* mesh;
};
constexpr Figure kFigures[] = {
    {"Player", "player"}, {"WarZombie", "war_zombie"}, {"Yaku", "yaku"}, {"ZombieGirl", "zombie_girl"}};

// Keeps every figure moving between states: zombies run and attack in turn, the players walk,
// run and punch.
void Drive(tv::Animator& a, int frame, int i) {
    const int phase = (frame + i * 7) % 180;
    if (a.controller == "Player") {
        a.SetFloat("InputV", phase < 120 ? 1.0f : 0.0f);
        a.SetBool("Run", phase > 60);
        a.SetBool("pistol", phase > 30);
        if (phase == 150) a.SetTrigger("punch");
    } else if (phase == 0) {
        a.SetTrigger("Run");
    } else if (phase == 90) {
        a.SetTrigger("Attack");
    }
}

void BM_Animators(benchmark::State& state) {
    tv::Log::SetConsole(false);
    const bool poses = state.range(1) != 0;
    const bool held = state.range(2) != 0;
    tv::Animator::evaluatePoses = poses;
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    const int n = static_cast<int>(state.range(0));
    std::vector<tv::Animator*> animators;
    for (int i = 0; i < n; ++i) {
        const Figure& f = kFigures[i % 4];
        auto& a = tv::Object::Create("Figure" + std::to_string(i)).AddComponent<tv::Animator>();
        a.controller = f.controller;
        a.mesh = f.mesh;
        animators.push_back(&a);
        if (held) {
            tv::Object& hand = tv::Object::Create("Held" + std::to_string(i), &a.gameObject());
            hand.AddComponent<tv::JointAttachment>().joint = "LowerArm.R";
        }
    }
    engine->Frame(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) Drive(*animators[i], frame, i);
        engine->Frame(1.0 / 60);
        ++frame;
    }
    for (tv::Animator* a : animators) benchmark::DoNotOptimize(a->skinMatrices().data());
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine.reset();
    tv::Animator::evaluatePoses = false;
}
BENCHMARK(BM_Animators)
    ->ArgNames({"animators", "poses", "held"})
    ->Args({200, 1, 0})
    ->Args({200, 0, 0})
    ->Args({200, 0, 1})
    ->Args({1000, 1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_Particles(benchmark::State& state) {
    tv::Log::SetConsole(false);
    auto engine = std::make_unique<tv::Engine>();
    engine->ResetScene("Bench");
    const int n = static_cast<int>(state.range(0));
    const char* presets[] = {"BarrelFire", "PunchGlow", "SpawnSmoke", "Explosion"};
    for (int i = 0; i < n; ++i) {
        tv::Object& o = tv::Object::Create("Fx" + std::to_string(i));
        o.SetActive(false);
        auto& p = o.AddComponent<tv::ParticleSystem>();
        p.preset = presets[i % 4];
        p.looping = true;
        o.SetActive(true);
        p.Play();
    }
    for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60);  // reach a steady count
    for (auto _ : state) engine->Frame(1.0 / 60);
    engine.reset();
}
BENCHMARK(BM_Particles)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
