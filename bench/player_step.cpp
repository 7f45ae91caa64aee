// The player on the small play scene of the tests:
//  - BM_LevelStart: loading the scene and its first frame, in which the level set-up runs (level
//    16: 16 missions, 18 barrels, four pickups, three reads of the save);
//  - BM_RunningFrame: one frame of 0.02 s (one physics step) with the player running at full
//    deflection on the ground: the controller's step, its ground query and the physics step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scenefile/Fields.h"
#include "player/PlayerSceneJson.h"
#include "savedata/DbScript.h"

namespace {

/// A fresh engine, a save in a temporary folder and the level to start.
class PlayerBench {
public:
    explicit PlayerBench(int level) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        tv::Log::SetConsole(false);
        tv::Random::Seed(1);
        dir_ = (std::filesystem::temp_directory_path() / "tarnvale-bench-player").string();
        std::filesystem::remove_all(dir_);
        tv::Device::SetDataDir(dir_);
        engine_ = std::make_unique<tv::Engine>();
        engine_->ResetScene("Bench");
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = level;
        tvtest::RegisterPlayerTemplates();
        scene_ = tvtest::PlayerSceneJson().dump();
    }
    ~PlayerBench() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
        tv::Device::Reset();
    }

    void StartLevel() {
        tv::SceneFile::LoadFromText(scene_);
        engine_->Frame(tv::Time::fixedDeltaTime);
    }
    void Frame() { engine_->Frame(tv::Time::fixedDeltaTime); }
    /// The first error logged, or empty: a benchmark of a failing step measures nothing.
    static std::string FirstError() {
        for (const std::string& line : tv::Log::Lines()) {
            if (line.rfind("error: ", 0) == 0) return line;
        }
        return {};
    }

private:
    std::string dir_;
    std::string scene_;
    std::unique_ptr<tv::Engine> engine_;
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
