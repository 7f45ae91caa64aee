// Freed people on the small play scene of the tests, N of them (10, 100, 1000) scattered 3 to
// 30 m round the player:
//  - BM_Following: one frame of 0.02 s (one physics step) with every person following the
//    player: each turns, steps towards the player, casts its two probes, and the physics step;
//  - BM_WalkingIn: the same frame during the walk into the safe zone, every person heading for
//    a waypoint 40 m away.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "PlayerSceneBench.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "people/SafeZoneTrigger.h"
#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"

namespace {

using tvtest::Json;

class PeopleBench : public tvbench::PlayerSceneBench {
  public:
    explicit PeopleBench(int people) : PlayerSceneBench("tarnvale-bench-people", 1) {
        Json scene = tvtest::PlayerSceneJson();
        Json group = {{"name", names::tag::ReleasedPeople},
                      {"tag", names::tag::ReleasedPeople},
                      {"children", Json::array()}};
        for (int i = 0; i < people; ++i) {
            // A golden-angle spiral: evenly spread, none on top of another.
            const float a = 2.39996f * static_cast<float>(i);
            const float r = 3 + 27 * std::sqrt(static_cast<float>(i) / static_cast<float>(people));
            group["children"].push_back(
                {{"name", "Person " + std::to_string(i)},
                 {"tag", names::tag::People},
                 {"layer", 10},
                 {"position", {r * std::sin(a), 0, r * std::cos(a)}},
                 {"components",
                  {{{"type", "Animator"}, {"controller", "People"}},
                   {{"type", "Rigidbody"}, {"mass", 60}, {"constraints", 112}},
                   {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.7}, {"center", {0, 0.85, 0}}},
                   {{"type", "People"}, {"Released", true}, {"Speed", 6.5}}}},
                 {"children",
                  {{{"name", names::object::BossAudio},
                    {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}}}});
        }
        scene["objects"].push_back(group);
        tv::SceneFile::LoadFromText(scene.dump());
        Frame();
        // The player stands at the middle; the people gather round it.
        tv::Object& player = tv::Object::RequireWithTag(names::tag::PlayerHeadGo, "the benchmark");
        player.transform().SetPosition({0, 0, 0});
    }
    ~PeopleBench() { SafeZoneTrigger::EntryStart = false; }
};

void BM_Following(benchmark::State& state) {
    PeopleBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) bench.Frame();
    if (std::string e = PeopleBench::FirstError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_Following)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WalkingIn(benchmark::State& state) {
    PeopleBench bench(static_cast<int>(state.range(0)));
    People::NextPostion = {0, 0, 40};
    SafeZoneTrigger::EntryStart = true;
    for (auto _ : state) bench.Frame();
    if (std::string e = PeopleBench::FirstError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_WalkingIn)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
