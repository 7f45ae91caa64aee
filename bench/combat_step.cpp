// Fights headless on the play scene at level 16 (ZombieCrowd.h):
//  - BM_CombatStep: one frame of 0.02 s, which is one physics step, with N zombies chasing and
//    attacking the player: every brain's step and probe ray, the physics step with the
//    zombies' bodies and limb hitboxes, the animators, trigger calls; with auto-shoot on (arg
//    autoShoot 1) also the player's aim rays, shots, blood and flinches. Args: the zombies
//    (the step cost must grow no faster than linearly: see per_zombie_us), and auto-shoot.
//  - BM_SpawnZombie: one zombie joining the fight, from its copy to the end of its first frame.
//  - BM_HeadlessSpeed: frames of 1/60 s, as headless runs and bots play by default, with N
//    zombies; x_realtime is the game time simulated per second of wall time.
// Both run a fixed number of iterations, so every run measures the same stretch of the fight
// (the crowd closes in and thickens as it goes on).
#include <benchmark/benchmark.h>

#include "bench/ZombieCrowd.h"
#include "platform/core/Stats.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"

namespace {

constexpr double kStep = 0.02;
constexpr double kFrame = 1.0 / 60.0;

/// The fight set up and warmed: the level's start, the zombies placed, then 3 s of play so that
/// spawn leaps are over and the nearest zombies attack.
void Prepare(bench::PlayFight& fight, int zombies, bool autoShoot) {
    for (int i = 0; i < 150; ++i) fight.Frame(kFrame);  // the zoom-in of a level's start
    fight.Spawn(zombies);
    if (autoShoot) {
        Player& player =
            tv::Object::RequireWithTag("PlayerHeadGo", "the benchmark").Require<Player>("the benchmark");
        player.WeponChange();  // the pistol
        player.AutoShootYes();
    }
    for (int i = 0; i < 150; ++i) fight.Frame(kStep);
}

int CountAttacking() {
    int attacking = 0;
    if (tv::Object* group = tv::Object::FindWithTag("DynamicZombies")) {
        for (tv::Transform* t : group->transform().children()) {
            if (const Enemy* e = t->gameObject().GetComponent<Enemy>(); e && e->AlreadyAttacking) ++attacking;
        }
    }
    return attacking;
}

void BM_CombatStep(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    bench::PlayFight fight;
    Prepare(fight, zombies, state.range(1) != 0);
    if (std::string e = fight.TakeError(); !e.empty()) state.SkipWithError(e.c_str());
    long attacking = 0;
    double pairs = 0;
    const tv::PhysicsWorld& world = fight.engine().GetSystem<tv::PhysicsWorld>();
    for (auto _ : state) {
        fight.Frame(kStep);
        state.PauseTiming();
        attacking += CountAttacking();
        pairs += static_cast<double>(world.pairCount());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["attacking"] = static_cast<double>(attacking) / n;
    state.counters["pairs"] = pairs / n;  // grows with the crowd's density, not only its size
    state.counters["bullet_objects"] = tv::Stats::bodies;
    if (zombies > 0) {
        state.counters["per_zombie_us"] = benchmark::Counter(
            zombies / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    if (std::string e = fight.TakeError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_CombatStep)
    ->ArgNames({"zombies", "autoShoot"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({30, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({30, 1})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

/// A zombie joining the fight: its copy made from the template, placed, and its first frame
/// (every Start: brain, health, voice, limbs on their joints). Taken away again untimed.
void BM_SpawnZombie(benchmark::State& state) {
    bench::PlayFight fight;
    Prepare(fight, 0, false);
    tv::Object* group = tv::Object::FindWithTag("DynamicZombies");
    for (auto _ : state) {
        fight.Spawn(1);
        fight.Frame(kStep);
        state.PauseTiming();
        while (group && group->transform().childCount() > 0)
            tv::DestroyImmediate(&group->transform().GetChild(0).gameObject());
        fight.Frame(kStep);
        state.ResumeTiming();
    }
    if (std::string e = fight.TakeError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_SpawnZombie)->Unit(benchmark::kMicrosecond);

void BM_HeadlessSpeed(benchmark::State& state) {
    bench::PlayFight fight;
    Prepare(fight, static_cast<int>(state.range(0)), false);
    for (auto _ : state) fight.Frame(kFrame);
    state.counters["x_realtime"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
    if (std::string e = fight.TakeError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_HeadlessSpeed)
    ->ArgName("zombies")
    ->Arg(0)
    ->Arg(30)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
