#pragma once
// The play scene at level 16 with a crowd of zombies chasing the player, for the combat
// benchmarks. Zombies are copies of the three zombie templates, placed on solid ground on a
// spiral around the player (nearest first) and dropped into the fight as the spawners do; a
// template lacking its brain, health or limb hitboxes gets them here. The zombies cannot die
// and their blows barely hurt, and the player's health is topped up before every frame, so a
// long run keeps its crowd: chasing, attacking, flinching under the player's fire.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyAttack.h"
#include "enemies/Target.h"
#include "frontend/LoadingScript.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/Templates.h"
#include "platform/ui/Image.h"
#include "player/HealthScript.h"
#include "player/Player.h"
#include "savedata/DbScript.h"
#include "support/ScratchDataDir.h"

namespace bench {

constexpr int kGroundLayer = 8;  ///< the map's ground colliders

/// Gives a zombie copy what a fight needs when its template does not carry it yet.
inline void CompleteZombie(tv::Object& zombie, int kind) {
    static const char* const kNames[] = {"WarZombie", "Yaku", "zombiegirl"};
    Enemy* brain = zombie.GetComponent<Enemy>();
    if (!brain) {
        brain = &zombie.AddComponent<Enemy>();
        brain->Name = kNames[kind];
        brain->speed = 3;
        brain->Distance = 1;
    }
    brain->IsScream = false;
    if (brain->speed <= 0) brain->speed = 3;
    Target* health = zombie.GetComponent<Target>();
    if (!health) health = &zombie.AddComponent<Target>();
    health->Health = 1000000000;
    for (tv::Transform* child : zombie.transform().children()) {
        tv::Object& limb = child->gameObject();
        tv::Collider* hitbox = limb.GetComponent<tv::Collider>();
        if (!hitbox || !hitbox->isTrigger) continue;
        EnemyAttack* attack = limb.GetComponent<EnemyAttack>();
        if (!attack) attack = &limb.AddComponent<EnemyAttack>();
        attack->Damage = 0.001f;
    }
}

/// The real play scene at `level` from its files, in an engine of its own with a scratch save.
class PlayFight {
  public:
    explicit PlayFight(int level = 16, std::uint64_t seed = 7) {
        tv::Log::SetConsole(false);
        engine_ = std::make_unique<tv::Engine>();
        engine_->SetSceneSource(std::make_unique<tv::FileSceneSource>());
        // Every fight starts as a new game does, whatever the benchmarks before it left behind.
        tv::registry::ResetStatics();
        tv::Input::Reset();
        tv::Physics::ResetSettings();
        DbScript::DataBaseConnection();
        DbScript::CreateTable();
        LoadingScript::Level = level;
        tv::Random::Seed(seed);
        engine_->LoadSceneNow("GameScene");
    }
    ~PlayFight() {
        engine_.reset();
        LoadingScript::Level = 0;
        DbScript::ConnectionString.clear();
    }
    tv::Engine& engine() { return *engine_; }

    /// A player without health (a scene older than the fight) gets it, with a bar of its own.
    static void GivePlayerHealth() {
        tv::Object& player = tv::Object::RequireWithTag("PlayerHeadGo", "the benchmark");
        if (player.GetComponent<HealthScript>()) return;
        tv::Object& bar = tv::Object::Create("BenchHealthBar", tv::Object::Find("Canvas"));
        player.AddComponent<HealthScript>().HealthImage = &bar.AddComponent<tv::Image>();
    }

    /// One frame of `dt` seconds, the player's health topped up first.
    void Frame(double dt) {
        if (HealthScript* h = PlayerHealth()) h->Hitpoint = 100;
        engine_->Frame(dt);
    }

    /// `count` zombies on a spiral from `nearest` to `farthest` metres around the player.
    void Spawn(int count, float nearest = 4, float farthest = 30) {
        const char* const kTemplates[] = {"WarZombie", "Yaku", "ZombieGirl"};
        GivePlayerHealth();
        tv::Object& player = tv::Object::RequireWithTag("PlayerHeadGo", "the benchmark");
        const glm::vec3 centre = player.transform().position();
        tv::Object* group = tv::Object::FindWithTag("DynamicZombies");
        int placed = 0;
        for (int i = 0; placed < count && i < 50 * count + 100; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(std::max(1, 3 * count));
            const float radius = nearest + (farthest - nearest) * std::sqrt(std::min(t, 1.0f));
            const float angle = 2.39996323f * static_cast<float>(i);  // the golden angle
            glm::vec3 spot = centre + glm::vec3(radius * std::cos(angle), 0, radius * std::sin(angle));
            tv::RaycastHit ground;
            // Ground (layer 8) first from above: no hole, no house, no rock there.
            if (!tv::Physics::Raycast(spot + glm::vec3(0, 30, 0), {0, -1, 0}, ground, 60.0f,
                                      tv::Physics::DefaultRaycastLayers,
                                      tv::QueryTriggerInteraction::Ignore) ||
                !ground.gameObject() || ground.gameObject()->layer != kGroundLayer)
                continue;
            spot.y = ground.point.y + 0.05f;
            const int kind = placed % 3;
            tv::Object* proto = tv::Templates::Find(kTemplates[kind]);
            if (!proto) throw std::runtime_error(std::string("no zombie template ") + kTemplates[kind]);
            tv::Object& zombie = tv::Instantiate(*proto, spot, glm::quat(1, 0, 0, 0));
            zombie.SetActive(true);
            CompleteZombie(zombie, kind);
            if (group) zombie.transform().SetParent(&group->transform(), true);
            ++placed;
        }
        if (placed < count) throw std::runtime_error("no room for the zombies");
    }

    /// The first error logged since the last call, or empty.
    static std::string TakeError() {
        for (const std::string& line : tv::Log::TakeLines())
            if (line.rfind("error", 0) == 0) return line;
        return {};
    }

  private:
    static HealthScript* PlayerHealth() {
        tv::Object* player = tv::Object::FindWithTag("PlayerHeadGo");
        return player ? player->GetComponent<HealthScript>() : nullptr;
    }

    tvtest::ScratchDataDir dir_;
    std::unique_ptr<tv::Engine> engine_;
};

}  // namespace bench
