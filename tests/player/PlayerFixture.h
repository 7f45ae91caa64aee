#pragma once
// Player tests on the small play scene of PlayerSceneJson.h. One frame is one physics step
// (0.02 s); a save with the seed rows lies in the test's folder.
//
// Tests change the scene's JSON (Scene()) before Load(), set the level with `level`, and read
// the player through player() or the automation commands.
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdScript.h"
#include "frontend/LoadingScript.h"
#include "people/SafeZoneTrigger.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/Templates.h"
#include "player/Player.h"
#include "player/PlayerAtack.h"
#include "player/PlayerSceneJson.h"
#include "savedata/SaveFixture.h"

namespace tvtest {

class PlayerTest : public SaveTest {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        SaveTest::SetUp();
        dt = tv::Time::fixedDeltaTime;
        tv::Physics::ResetSettings();
        MakeSave();
        scene_ = PlayerSceneJson();
    }
    void TearDown() override {
        SaveTest::TearDown();
        tv::Physics::ResetSettings();
    }

    /// The scene as JSON, to be changed before Load().
    Json& Scene() { return scene_; }
    /// A root object's entry in Scene(), or a child of it ("WorldPosition/Cube1").
    Json& SceneObject(const std::string& path) {
        Json* list = &scene_["objects"];
        Json* found = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = nullptr;
            for (Json& o : *list) {
                if (o["name"] == name) found = &o;
            }
            if (!found) throw std::logic_error("no " + path + " in the scene");
            if (slash == std::string::npos) break;
            list = &(*found)["children"];
            start = slash + 1;
        }
        return *found;
    }
    /// The Player component's entry in Scene().
    Json& PlayerFields() {
        for (Json& o : scene_["objects"]) {
            if (o["name"] == names::object::Player) return o["components"].back();
        }
        throw std::logic_error("no player in the scene");
    }

    /// Registers the templates and loads the scene; the player's set-up runs in the next frame.
    void Load(int levelNumber) {
        LoadingScript::Level = levelNumber;
        RegisterPlayerTemplates();
        LoadSceneText(scene_.dump());
    }
    /// Load() and one frame: the set-up has run, and one physics step.
    void Start(int levelNumber) {
        Load(levelNumber);
        Step();
    }

    Player& player() { return Player::Find("the test"); }
    tv::Object& Obj(const std::string& path) {
        tv::Object* o = app::Automation::ResolvePath(path);
        if (!o) throw std::logic_error("no object at " + path);
        return *o;
    }
    int ActiveChildren(const std::string& path) {
        int n = 0;
        for (tv::Transform* c : Obj(path).transform().children()) n += c->gameObject().activeSelf();
        return n;
    }

private:
    Json scene_;
};

}  // namespace tvtest
