#pragma once
// Zombie tests on the player's small play scene (PlayerSceneJson.h, with the player's health of
// HealthFixture.h) and what a fight needs: the groups the fights use, and zombie templates with
// a brain, health, a voice, a limb hitbox and a floating health bar.
//
// A test adds zombies and people to Scene() before Begin(); Begin() runs the first frame (every
// Start, the level set-up), then puts the player at the origin and lets each zombie skip its
// spawn leap, so the next Step() is a plain step of the brain. One frame is one physics step.
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyAttack.h"
#include "enemies/Target.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "people/People.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "player/HealthFixture.h"

namespace tvtest {

struct ZombieKind {
    std::string templateName = "TestZombie";
    std::string audioName = "WarZombieAudio";  ///< picks the voice
    std::string limbName = "WarZombieRightForeArm";
    bool healthBar = true;
};

class EnemyTest : public HealthTest {
  protected:
    void SetUp() override {
        HealthTest::SetUp();
        Json& objects = Scene()["objects"];
        for (const char* tag : {"DynamicZombies", "ReleasedPeople"})
            objects.push_back({{"name", tag}, {"tag", tag}});
        RegisterZombie(ZombieKind{});
    }

    /// A zombie template: body, brain, health, voice, one limb hitbox in front and a health bar.
    static void RegisterZombie(const ZombieKind& kind) {
        const std::string& root = kind.templateName;
        Json children = Json::array();
        children.push_back(
            {{"name", kind.audioName}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
        children.push_back(
            {{"name", kind.limbName},
             {"layer", 2},
             {"position", {0, 1, 1}},
             {"components",
              {{{"type", "SphereCollider"}, {"radius", 0.5}, {"isTrigger", true}},
               {{"type", "AudioSource"}, {"playOnAwake", false}},
               {{"type", "EnemyAttack"}, {"Damage", 1}, {"Audio", root + "/" + kind.limbName}}}}});
        Json target = {{"type", "Target"}};
        if (kind.healthBar) {
            children.push_back({{"name", "HealthCanvas"},
                                {"position", {0, 2.2, 0}},
                                {"components", {{{"type", "Canvas"}}}},
                                {"children", {{{"name", "Fill"}, {"components", {{{"type", "Image"}}}}}}}});
            target["HealthImage"] = root + "/HealthCanvas/Fill";
        }
        RegisterPlayerTemplate(
            {{"name", root},
             {"tag", "Enemy"},
             {"components",
              {{{"type", "Animator"}, {"controller", "WarZombie"}},
               {{"type", "Rigidbody"}, {"mass", 80}, {"constraints", 112}},
               {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.85}, {"center", {0, 0.925, 0}}},
               {{"type", "Enemy"}, {"speed", 2}, {"Distance", 1}, {"Name", "WarZombie"}},
               target}},
             {"children", children}});
    }

    /// Adds a scene group (a root object bearing `tag`) and returns its children list.
    Json& AddGroup(const std::string& tag) {
        Scene()["objects"].push_back({{"name", tag}, {"tag", tag}});
        return Scene()["objects"].back()["children"];
    }
    Json& GroupChildren(const std::string& name) {
        Json& g = SceneObject(name);
        if (!g.contains("children")) g["children"] = Json::array();
        return g["children"];
    }
    /// A zombie named `name` in a group, `x` units along +x from the origin.
    void AddZombie(const std::string& group, const std::string& name, float x = 20,
                   const std::string& templateName = "TestZombie") {
        GroupChildren(group).push_back({{"name", name}, {"template", templateName}, {"position", {x, 0, 0}}});
        zombies_.push_back(group + "/" + name);
    }
    /// A person with a voice and its animator in a group; trapped people are not released.
    void AddPerson(const std::string& group, const std::string& name, bool released,
                   const std::string& voice = "BossAudio") {
        GroupChildren(group).push_back(
            {{"name", name},
             {"position", {-30, 0, 0}},
             {"components", {{{"type", "Animator"}, {"controller", "People"}}, {{"type", "People"}, {"Released", released}}}},
             {"children",
              {{{"name", voice}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}}}});
    }

    /// Loads the scene at level 3, runs the first frame, then stands the player at the origin
    /// and every zombie in plain idle, `x` units along +x (its scene position when negative).
    void Begin() {
        Start(3);
        player().transform().SetPosition({0, 0, 0});
        player().GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
        for (const std::string& path : zombies_) {
            if (tv::Object* z = app::Automation::ResolvePath(path)) {
                z->GetComponent<tv::Animator>()->Play("Idle");
            }
        }
    }

    Enemy& Zombie(const std::string& path) { return *Obj(path).GetComponent<Enemy>(); }
    Target& Health(const std::string& path) { return *Obj(path).GetComponent<Target>(); }
    People& Person(const std::string& path) { return *Obj(path).GetComponent<People>(); }
    bool Exists(const std::string& path) { return app::Automation::ResolvePath(path) != nullptr; }
    /// Places a zombie `d` units from the player along +x, standing on the ground.
    void PlaceAt(const std::string& path, float d) {
        Obj(path).transform().SetPosition({d, 0, 0});
        Obj(path).GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    }

  private:
    std::vector<std::string> zombies_;
};

}  // namespace tvtest
