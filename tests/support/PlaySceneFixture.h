#pragma once
// The real play scene loaded as the game loads it (a save, the level in LoadingScript.Level,
// three frames), with the look-ups the scene's tests share: objects by path (inactive ones
// included), their texts and shown state, the player, button clicks and the ground's height.
#include <cmath>
#include <stdexcept>
#include <string>

#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "savedata/SaveFixture.h"

namespace tvtest {

class PlaySceneTest : public SaveTest {
  protected:
    void TearDown() override {
        LoadingScript::Level = 0;
        SaveTest::TearDown();
    }
    /// A fresh save, then the play scene at `level`.
    void Start(int level) {
        MakeSave();
        LoadPlayScene(level);
    }
    /// The play scene at `level` on the save there is, three frames in.
    void LoadPlayScene(int level) {
        LoadingScript::Level = level;
        LoadScene(names::GameScene);
        Step(3);
    }
    /// Inactive objects included.
    tv::Object& Find(const std::string& path) {
        tv::Object* o = tv::FindByPath(engine().roots(), path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool Shown(const char* path) { return Find(path).activeSelf(); }
    tv::Text& TextAt(const char* path) { return *Find(path).GetComponent<tv::Text>(); }
    Player& ThePlayer() { return Player::Find("the test"); }
    void Click(const char* path) { Ok(std::string("click ") + path); }
    /// Height of the ground (layer 8) under (x, z), or NaN where a ray from above meets none.
    static float GroundAt(float x, float z) {
        constexpr int kGroundLayer = 8;
        tv::RaycastHit hit;
        if (!tv::Physics::Raycast({x, 20, z}, {0, -1, 0}, hit, 60, 1 << kGroundLayer,
                                  tv::QueryTriggerInteraction::Ignore))
            return NAN;
        return hit.point.y;
    }
};

}  // namespace tvtest
