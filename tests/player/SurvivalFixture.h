#pragma once
// Tests of the player's defeat and survival on the zombie tests' scene (EnemyFixture.h: the
// player with its health and body collider tagged "Player", the groups, a zombie template),
// with the lose panel of PanelScript, fall volumes and pickups placed in code, and the lives in
// the save set directly.
#include <string>

#include "enemies/EnemyFixture.h"
#include "hud/PanelScript.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "player/GroundCheck.h"
#include "player/GroundObjTrigger.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {

class SurvivalTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        using playerscene::Named;
        const Json text = {{"type", "Text"}, {"text", "as designed"}};
        Scene()["objects"].push_back(Named(
            "Panels",
            {{"components",
              {{{"type", "PanelScript"},
                {"PausePanel", "Panels/PausePanel"},
                {"LosePanel", "Panels/LosePanel"},
                {"LosePanelUseLifes", "Panels/LosePanel/UseLifes"},
                {"LifeCountText",
                 {{"path", "Panels/LosePanel/UseLifes/LifeCountText"}, {"component", "Text"}}}}}},
             {"children",
              {Named("PausePanel", {{"active", false}}),
               Named("LosePanel",
                     {{"active", false},
                      {"children",
                       {Named("UseLifes",
                              {{"children", {playerscene::WithComponent("LifeCountText", text)}}})}}})}}}));
        PlayerFields()["panelscript"] = {{"path", "Panels"}, {"component", "PanelScript"}};
    }

    /// EnemyTest's Begin, then past the second in which the player, just placed, settles on the
    /// ground (trigger events then start no fall), standing at the origin again.
    void Begin() {
        EnemyTest::Begin();
        StepSeconds(1);
        PlayerAt({0, 0, 0});
        Step();
    }

    void StoreLives(int lives) {
        SaveStore::Write(SaveValue::Lifecount, lives, DbScript::ConnectionString, EncryptandDecrypt());
    }
    int StoredLives() {
        return SaveStore::ReadInt(SaveValue::Lifecount, DbScript::ConnectionString, EncryptandDecrypt());
    }

    bool LosePanelShown() { return Obj("Panels/LosePanel").activeSelf(); }
    std::string LifeCountText() {
        return Obj("Panels/LosePanel/UseLifes/LifeCountText").GetComponent<tv::Text>()->text;
    }
    PanelScript& Panels() { return *Obj("Panels").GetComponent<PanelScript>(); }

    /// A trigger box centred at `at` carrying the component T (GroundObjTrigger, GroundCheck…).
    template <class T>
    tv::Object& Volume(const std::string& name, glm::vec3 at, glm::vec3 size) {
        tv::Object& v = Make(name);
        v.layer = 2;
        v.transform().SetPosition(at);
        auto& box = v.AddComponent<tv::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        v.AddComponent<T>();
        return v;
    }
    /// Puts the player at `at` at rest.
    void PlayerAt(glm::vec3 at) {
        player().transform().SetPosition(at);
        player().GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    }
    /// Fall sounds heard on the player's action source.
    int FallSounds() {
        int n = 0;
        for (const std::string& clip : Obj("Player/Action").GetComponent<tv::AudioSource>()->voiceClips())
            n += clip == "PlayerSounds/PlayerFallSound";
        return n;
    }
};

}  // namespace tvtest
