#pragma once
// Player tests that need the player's health: a HealthScript beside the Player, a body collider
// tagged "Player" (what zombie limbs strike), and the HUD's health bar and blood splash.
#include "player/HealthScript.h"
#include "player/PlayerFixture.h"

namespace tvtest {

class HealthTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Json& player = SceneObject("Player");
        Json& components = player["components"];
        components.insert(components.end() - 1,
                          Json{{"type", "HealthScript"}, {"HealthImage", "HUD/HealthImage"}});
        player["children"].push_back(
            {{"name", "PlayerBody"},
             {"tag", "Player"},
             {"layer", 2},
             {"components",
              {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.5}, {"height", 2}}}}});
        PlayerFields()["PlayerBloodSplashScreen"] = "HUD/BloodSplash";
        Json& hud = SceneObject("HUD")["children"];
        hud.push_back({{"name", "HealthImage"}, {"components", {{{"type", "Image"}}}}});
        hud.push_back({{"name", "BloodSplash"}, {"active", false}});
    }

    HealthScript& PlayerHealth() { return *player().GetComponent<HealthScript>(); }
};

}  // namespace tvtest
