#pragma once
// Rescue tests on the zombies' small play scene (EnemyFixture.h): people with a body, an
// animator and a voice, and a safe house laid out along +z, active from the start:
//
//   gate "EntryTrigger21" z 20, waypoints 3 (z 14), 2 (z 10), 1 (z 6), 0 (z 2), "MainTrigger"
//   (z -2), the side entrance 6 at (-10, 14); "WallHouseCamera" at (0, 3, -6) with its camera.
//
// One frame is one physics step. Walkers are put into a volume by moving them there; the next
// step reports the enter.
#include <string>

#include "enemies/EnemyFixture.h"
#include "people/SafeZoneTrigger.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace tvtest {

class RescueTest : public EnemyTest {
  protected:
    struct Volume {
        const char* name;
        float x, z, w, d;
    };
    static constexpr Volume kVolumes[] = {
        {names::object::EntryTrigger21, 0, 20, 6, 2},  {names::object::EntryTrigger3, 0, 14, 2, 2},
        {names::object::EntryTrigger2, 0, 10, 2, 2},   {names::object::EntryTrigger1, 0, 6, 2, 2},
        {names::object::EntryTrigger0, 0, 2, 2, 2},    {names::object::MainTrigger, 0, -2, 3, 2},
        {names::object::EntryTrigger6, -10, 14, 3, 3},
    };

    void SetUp() override {
        EnemyTest::SetUp();
        Scene()["objects"].push_back({{"name", names::tag::ArrestPeople},
                                      {"tag", names::tag::ArrestPeople},
                                      {"children", Json::array()}});
        SceneObject(names::object::SafeZoneGo) = SafeHouse();
        Json& hud = SceneObject("HUD")["children"];
        hud.push_back({{"name", "ScreenDark"}, {"active", false}});
        hud.push_back({{"name", "WinningPanel"}, {"active", false}});
    }

    /// The safe house; each volume's trigger names everything a trigger may need.
    static Json SafeHouse() {
        namespace object = names::object;
        const std::string zone = object::SafeZoneGo;
        const std::string gate = zone + "/" + object::EntryTrigger21;
        const Json fields = {
            {"type", "SafeZoneTrigger"},
            {"HouseCamera", zone + "/WallHouseCamera/HouseCamera"},
            {"ScreenDark", "HUD/ScreenDark"},
            {"Joystick", "HUD/Joystick"},
            {"WinningPanel", "HUD/WinningPanel"},
            {"TreesGo", zone + "/Trees"},
            {"LampHouseGo", object::LampHouseParent},
            {"SafeZoneAudio", {{"path", gate + "/SafeZoneAudio"}, {"component", "AudioSource"}}},
            {"FallBackVfx", {{"path", gate + "/FallBackVfx"}, {"component", "ParticleSystem"}}},
        };
        Json children = Json::array();
        for (const Volume& v : kVolumes) children.push_back(VolumeJson(v.name, v.x, v.z, v.w, v.d, fields));
        children[0]["children"] = {
            {{"name", "SafeZoneAudio"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}},
            {{"name", "FallBackVfx"},
             {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}}}}}};
        children.push_back({{"name", "WallHouseCamera"},
                            {"position", {0, 3, -6}},
                            {"children",
                             {{{"name", "HouseCamera"},
                               {"active", false},
                               {"components", {{{"type", "Camera"}, {"enabled", false}, {"depth", 1}}}}}}}});
        children.push_back({{"name", "Trees"}, {"children", {{{"name", "Tree"}}}}});
        return {{"name", zone}, {"children", children}};
    }
    static Json VolumeJson(const std::string& name, float x, float z, float w, float d, const Json& trigger) {
        return {
            {"name", name},
            {"layer", 2},
            {"position", {x, 0, z}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {w, 2.5, d}}, {"center", {0, 1.25, 0}}, {"isTrigger", true}},
              trigger}}};
    }

    /// A person of `group` at `at`: body, animator, collider and a voice; `released` as given.
    void AddWalker(const std::string& group, const std::string& name, glm::vec3 at, bool released,
                   float speed = 2, const std::string& voice = "BossAudio") {
        GroupChildren(group).push_back(
            {{"name", name},
             {"tag", "People"},
             {"layer", 10},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "Animator"}, {"controller", "People"}},
               {{"type", "Rigidbody"}, {"mass", 60}, {"constraints", 112}},
               {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.7}, {"center", {0, 0.85, 0}}},
               {{"type", "People"}, {"Released", released}, {"Speed", speed}}}},
             {"children",
              {{{"name", voice}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}}}});
    }

    /// Moves an object (and its body) to `at` and stops it.
    void Put(const std::string& path, glm::vec3 at) {
        tv::Object& o = Obj(path);
        o.transform().SetPosition(at);
        if (auto* body = o.GetComponent<tv::Rigidbody>()) body->SetVelocity({0, 0, 0});
    }
    /// The player into a volume of the house (standing at its centre), and one step.
    void PlayerInto(const std::string& volume) {
        Put("Player", Centre(volume));
        Step();
    }
    glm::vec3 Centre(const std::string& volume) {
        return Obj(std::string(names::object::SafeZoneGo) + "/" + volume).transform().position();
    }
    /// Calm released followers make the gate let the player in; this starts the entry.
    void BeginEntry() {
        PlayerInto(names::object::EntryTrigger21);
        ASSERT_TRUE(SafeZoneTrigger::EntryStart) << "the gate let nobody in";
    }
    SafeZoneTrigger& Trigger(const std::string& volume) {
        return *Obj(std::string(names::object::SafeZoneGo) + "/" + volume).GetComponent<SafeZoneTrigger>();
    }
    tv::Camera& HouseCamera() {
        return *Obj(std::string(names::object::SafeZoneGo) + "/WallHouseCamera/HouseCamera")
                    .GetComponent<tv::Camera>();
    }
    /// In `state` on layer 0, or fading into it.
    static bool Heading(const tv::Animator& a, const std::string& state) {
        return a.GetCurrentStateName() == state || a.nextState().name == state;
    }
    tv::AudioSource& Audio(const std::string& path) { return *Obj(path).GetComponent<tv::AudioSource>(); }
    std::string AlertText() { return Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text; }
    /// Where a person walks during the entry.
    glm::vec3 WalkTarget(const People& p) {
        return glm::dot(p.MyNextPostion, p.MyNextPostion) < 1e-10f ? People::NextPostion : p.MyNextPostion;
    }
};

}  // namespace tvtest
