// Barrel blasts headless at level 16: one frame in which two barrels burst among N zombies that
// stand within the blasts' 9 m (the rings gathered, every zombie thrown and hurt), against the
// same frame with no blast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemies/BarrelBulletScript.h"
#include "enemies/Enemy.h"
#include "enemies/Target.h"
#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/Templates.h"
#include "savedata/DbScript.h"
#include "support/ScratchDataDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class BlastScene {
  public:
    explicit BlastScene(int zombies) {
        tv::Log::SetConsole(false);
        engine_ = std::make_unique<tv::Engine>();
        engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = 16;
        engine_->LoadSceneNow(names::GameScene);
        for (int i = 0; i < 60; ++i) engine_->Frame(kFrame);
        tv::Object& group = *tv::Object::FindWithTag(names::tag::DynamicZombies);
        const tv::Object& original = *tv::Templates::Find(names::templates::WarZombie);
        for (int i = 0; i < zombies; ++i) {
            tv::Object& z = tv::Instantiate(original, Spot(i), glm::quat(1, 0, 0, 0), &group);
            // The map's zombie templates may not carry their brain and health yet.
            if (!z.GetComponent<Enemy>()) z.AddComponent<Enemy>();
            if (!z.GetComponent<Target>()) z.AddComponent<Target>();
            z.GetComponent<Enemy>()->IsScream = true;
            zombies_.emplace_back(&z);
        }
        engine_->Frame(kFrame);
    }
    ~BlastScene() {
        engine_.reset();
        DbScript::ConnectionString.clear();
    }

    /// Every zombie back on its spot, unmarked and far from dying.
    void Reset() {
        for (std::size_t i = 0; i < zombies_.size(); ++i) {
            tv::Object* z = zombies_[i].get();
            if (!z) continue;
            z->transform().SetPosition(Spot(static_cast<int>(i)));
            z->GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
            Enemy& e = *z->GetComponent<Enemy>();
            e.ImpactName.clear();
            e.BarrelBulletHit = false;
            z->GetComponent<Target>()->Health = 1000000;
        }
        engine_->Frame(kFrame);
    }
    void Burst() {
        const tv::Object& blast = *tv::Templates::Find(names::templates::ImpactExploationVfx);
        for (const glm::vec3& at : {kCentre, kCentre + glm::vec3(3, 0, 0)}) {
            tv::Object& copy = tv::Instantiate(blast, at, glm::quat(1, 0, 0, 0));
            tv::Destroy(&copy, 0.0);
        }
    }
    tv::Engine& engine() { return *engine_; }

  private:
    static constexpr glm::vec3 kCentre{20, 0.5f, 20};
    /// Rings of zombies round the blasts, 1 to 8 m out.
    static glm::vec3 Spot(int i) {
        const float r = 1.0f + static_cast<float>(i % 8);
        const float a = 0.7f * static_cast<float>(i);
        return kCentre + glm::vec3(r * std::cos(a), -0.5f, r * std::sin(a));
    }

    tvtest::ScratchDataDir dir_;
    std::unique_ptr<tv::Engine> engine_;
    std::vector<tv::Handle<tv::Object>> zombies_;
};

/// Arg: zombies about the blasts; Arg 2: 1 with the two bursts, 0 without.
void BM_FrameWithTwoBarrelsBursting(benchmark::State& state) {
    BlastScene scene(static_cast<int>(state.range(0)));
    const bool burst = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        if (burst) scene.Burst();
        scene.engine().Frame(kFrame);
    }
    for (const std::string& line : tv::Log::TakeLines())
        if (line.rfind("error", 0) == 0) state.SkipWithError(line.c_str());
}
BENCHMARK(BM_FrameWithTwoBarrelsBursting)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
