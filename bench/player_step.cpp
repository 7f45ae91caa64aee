// The player on the small play scene of the tests:
//  - BM_LevelStart: loading the scene and its first frame, in which the level set-up runs (level
//    16: 16 missions, 18 barrels, four pickups, three reads of the save);
//  - BM_RunningFrame: one frame of 0.02 s (one physics step) with the player running at full
//    deflection on the ground: the controller's step, its ground query and the physics step.
#include <benchmark/benchmark.h>


#include "PlayerSceneBench.h"
#include "hud/SceneNames.h"
#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"

namespace {

/// The shared set-up, and the scene's text made once.
class PlayerBench : public tvbench::PlayerSceneBench {
public:
    explicit PlayerBench(int level) : PlayerSceneBench("tarnvale-bench-player", level) {
        scene_ = tvtest::PlayerSceneJson().dump();
    }

    void StartLevel() {
        tv::SceneFile::LoadFromText(scene_);
        Frame();
    }

private:
    std::string scene_;
};

void BM_LevelStart(benchmark::State& state) {
    PlayerBench bench(16);
    for (auto _ : state) bench.StartLevel();
    if (std::string e = PlayerBench::FirstError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMillisecond);

void BM_RunningFrame(benchmark::State& state) {
    PlayerBench bench(16);
    bench.StartLevel();
    tv::Object* stick = tv::Object::Find("HUD/Joystick");
    tv::Component* joystick = stick->GetComponent("Joystick");
    const tv::FieldInfo* deflection = joystick->type().FindField("inputVector");
    deflection->set(*joystick, tv::Json::array({0.6, 0, 0.8}), tv::NullRefContext());
    tv::Object* player = &tv::Object::RequireWithTag(names::tag::PlayerHeadGo, "the benchmark");
    const glm::vec3 from = player->transform().position();
    for (int i = 0; i < 50; ++i) bench.Frame();
    if (glm::distance(player->transform().position(), from) < 1) state.SkipWithError("the player does not run");
    // Back and forth every 4 s, so the player stays on the ground around the middle of the map.
    int frame = 0;
    float sign = 1;
    for (auto _ : state) {
        if (++frame % 200 == 0) {
            sign = -sign;
            deflection->set(*joystick, tv::Json::array({0.6 * sign, 0, 0.8 * sign}), tv::NullRefContext());
        }
        bench.Frame();
    }
    if (std::string e = PlayerBench::FirstError(); !e.empty()) state.SkipWithError(e.c_str());
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
