#pragma once
// Spawner tests on a small scene: a bush spawner "Bush" at x 20 and a respawn trigger "Mission"
// at x -20, each a 4 m trigger cube with its spawn rectangle 10 m across around it; the zombie
// group; inactive zombie templates whose brains are switched off (so no player is needed); and
// a kinematic ball tagged "PlayerHeadGo" that walks into the spawners. One frame is one physics
// step. Tests change the scene's JSON (Scene()) before Load().
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/DeviceClass.h"
#include "enemies/Enemy.h"
#include "frontend/LoadingScript.h"
#include "frontend/StartScript.h"
#include "people/SafeZoneTrigger.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/Player.h"
#include "support/EngineFixture.h"

namespace tvtest {

class SpawnerTest : public EngineTest {
public:
    using Json = nlohmann::json;

    static constexpr float kBushX = 20, kMissionX = -20;  ///< the spawners' x; both at z 0
    static constexpr float kHalfArea = 5;                 ///< half the spawn rectangle's edge

protected:

    void SetUp() override {
        EngineTest::SetUp();
        dt = tv::Time::fixedDeltaTime;
        tv::Physics::ResetSettings();
        ResetStatics();
        SetDevice(enemies::DeviceClass::High);
        scene_ = SceneJson();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetStatics();
        tv::Physics::ResetSettings();
    }

    static void ResetStatics() {
        Player::bushEnemyCount = 0;
        Player::DynamicEnemyCount = 0;
        LoadingScript::Level = 0;
        SafeZoneTrigger::EntryStart = false;
        StartScript::SystemMemory = StartScript::GraphicsMemory = StartScript::ProcessCoreCount = 0;
    }

    /// What the start menu would have measured on a typical phone of the class.
    static void SetDevice(enemies::DeviceClass c) {
        const enemies::DeviceFigures f = enemies::TypicalFigures(c);
        StartScript::SystemMemory = f.systemMemoryMB;
        StartScript::GraphicsMemory = f.graphicsMemoryMB;
        StartScript::ProcessCoreCount = f.processorCores;
    }

    static Json Spawner(const std::string& name, const std::string& tag, const std::string& type, float x) {
        auto cube = [](const char* n, float cx, float cz) {
            return Json{{"name", n}, {"position", {cx, 0, cz}}};
        };
        return {{"name", name},
                {"tag", tag},
                {"layer", 2},
                {"position", {x, 0, 0}},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {4, 4, 4}}, {"isTrigger", true}},
                  {{"type", type},
                   {"TriggerPostion", name + "/TriggerPostion"},
                   {"RespawnVfx", "Templates/RespawnVfx"},
                   {"WarZombie", "Templates/WarZombie"},
                   {"Yaku", "Templates/Yaku"},
                   {"ZombieGirl", "Templates/ZombieGirl"}}}},
                {"children",
                 {{{"name", "TriggerPostion"},
                   {"children",
                    {cube("Cube1", -kHalfArea, kHalfArea), cube("Cube2", kHalfArea, kHalfArea),
                     cube("Cube3", kHalfArea, -kHalfArea)}}}}}};
    }

    static Json ZombieTemplate(const std::string& name) {
        // IsScream set on purpose: a spawned zombie must never stand screaming.
        return {{"name", name},
                {"active", false},
                {"components", {{{"type", "Enemy"}, {"enabled", false}, {"Name", name}, {"IsScream", true}}}}};
    }

    static Json SceneJson() {
        Json objects = Json::array();
        objects.push_back({{"name", "Player"},
                           {"tag", "PlayerHeadGo"},
                           {"position", {0, 0, 60}},
                           {"components",
                            {{{"type", "SphereCollider"}, {"radius", 0.5}},
                             {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}});
        objects.push_back({{"name", "DynamicZombies"}, {"tag", "DynamicZombies"}});
        objects.push_back({{"name", "Templates"},
                           {"children",
                            {ZombieTemplate("WarZombie"), ZombieTemplate("Yaku"), ZombieTemplate("ZombieGirl"),
                             {{"name", "RespawnVfx"}, {"active", false}}}}});
        objects.push_back(Spawner("Bush", "BushSpawner", "bushEnemyTrigger", kBushX));
        objects.push_back(Spawner("Mission", "MissionEnemyTrigger", "EnemyRespawnTrigger", kMissionX));
        return {{"scene", "Test"}, {"objects", objects}};
    }

    Json& Scene() { return scene_; }
    /// The scene's object named `name` at the top level.
    Json& SceneObject(const std::string& name) {
        for (Json& o : scene_["objects"]) {
            if (o["name"] == name) return o;
        }
        throw std::runtime_error("no " + name + " in the test scene");
    }
    /// The spawner component's JSON on the scene object `name`.
    Json& SpawnerJson(const std::string& name) { return SceneObject(name)["components"][1]; }

    /// Loads the scene with `alive` zombies already in the group and runs the spawners' Start.
    void Load(int alive = 0) {
        LoadSceneText(scene_.dump());
        for (int i = 0; i < alive; ++i) Make("Alive " + std::to_string(i), &Group());
        Step();
    }

    tv::Object& Group() { return *tv::Object::FindWithTag("DynamicZombies"); }
    tv::Object& PlayerBall() { return *tv::Object::Find("Player"); }
    tv::Object* Find(const std::string& path) { return tv::Object::Find(path); }

    /// Moves the player onto the spawner (or somewhere far when null) for one step.
    void WalkTo(const char* spawner) {
        glm::vec3 to{0, 0, 60};
        if (spawner) {
            const tv::Object* s = Find(spawner);
            if (!s) throw std::runtime_error(std::string("no spawner ") + spawner + " to walk to");
            to = s->transform().position();
        }
        PlayerBall().transform().SetPosition(to);
        Step();
    }
    /// The spawner is passed: in, then out again.
    void Pass(const char* spawner) {
        WalkTo(spawner);
        WalkTo(nullptr);
    }

    /// The zombies the spawners made (the group's members with a brain), in the group's order.
    std::vector<Enemy*> Made() {
        std::vector<Enemy*> out;
        for (tv::Transform* child : Group().transform().children()) {
            if (Enemy* e = child->gameObject().GetComponent<Enemy>()) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> MadeKinds() {
        std::vector<std::string> kinds;
        for (Enemy* e : Made()) kinds.push_back(e->Name);
        return kinds;
    }

private:
    Json scene_;
};

}  // namespace tvtest
