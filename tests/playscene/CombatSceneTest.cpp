// The punch and the barrels in the real play scene: the punch button, the fists carried by the
// punch's pose into a zombie in front, and a shot into one of the map's barrels with the real
// explosion template.
#include <string>

#include "enemies/BarrelScript.h"
#include "enemies/Enemy.h"
#include "enemies/Target.h"
#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Templates.h"
#include "platform/ui/Text.h"
#include "player/CameraScript.h"
#include "player/HealthScript.h"
#include "player/Player.h"
#include "savedata/SaveFixture.h"

namespace tvtest {
namespace {

namespace hud = names::hud;
namespace object = names::object;

class CombatSceneTest : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        MakeSave();
        LoadingScript::Level = 1;
        LoadScene(names::GameScene);
        Step(3);
        ASSERT_TRUE(ErrorLines().empty()) << ErrorLines().front();
        Player& p = player();
        p.AutoShootNo();
        p.GetComponent<tv::Rigidbody>()->isKinematic = true;  // it stands where it was placed
    }
    void TearDown() override {
        LoadingScript::Level = 0;
        SaveTest::TearDown();
    }

    Player& player() { return Player::Find("the test"); }
    /// A war zombie, screaming where it stands (it neither moves nor strikes), `ahead` metres in
    /// front of the player.
    tv::Object& ZombieAhead(float ahead) {
        const tv::Transform& self = player().transform();
        tv::Object& group = tv::Object::RequireWithTag(names::tag::DynamicZombies, "the test");
        tv::Object& zombie =
            tv::Instantiate(*tv::Templates::Find(names::templates::WarZombie),
                            self.position() + self.forward() * ahead, self.rotation(), &group);
        // The map's zombie templates may not carry their brain and health yet.
        if (!zombie.GetComponent<Enemy>()) zombie.AddComponent<Enemy>();
        if (!zombie.GetComponent<Target>()) zombie.AddComponent<Target>();
        zombie.GetComponent<Enemy>()->IsScream = true;
        return zombie;
    }
    tv::Text& Counter(const char* path) {
        return *tv::Object::RequireNamed(path, "the test").GetComponent<tv::Text>();
    }
};

TEST_F(CombatSceneTest, ThePunchButtonsCrossPunchLandsOnAZombieInFront) {
    StepSeconds(1.1);  // a press in the level's first second would be a combo's
    tv::Object& zombie = ZombieAhead(1.1f);
    Step(2);  // its start and its spawn hop
    zombie.GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    Counter(hud::txtPunchCount).text = "5";

    std::string press = "click ";
    press += hud::PunchButton;
    Ok(press);
    ASSERT_TRUE(player().punch);
    StepSeconds(1.3);

    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    EXPECT_EQ(zombie.GetComponent<Target>()->Health, 0) << "one blow of 100";
    EXPECT_FALSE(player().punch);
    EXPECT_EQ(Counter(hud::txtPunchCount).text, "4");
}

TEST_F(CombatSceneTest, AShotBurstsOneOfTheMapsBarrelsAmongZombies) {
    // A barrel of the map 12 m from the player, a zombie beside it, the camera held 10 m before it.
    tv::Object& camera = tv::Object::RequireNamed(object::MainCamera, "the test");
    camera.GetComponent<CameraScript>()->SetEnabled(false);
    tv::Object& barrel = *tv::Object::FindWithTag(names::tag::Barrel);
    const glm::vec3 at = player().transform().position() + glm::vec3(12, 0.5f, 0);
    barrel.transform().SetPosition(at);
    camera.transform().SetPosition(at - glm::vec3(0, 0, 10));
    camera.transform().SetRotation(glm::quat(1, 0, 0, 0));
    tv::Object& zombie = ZombieAhead(0);
    zombie.transform().SetPosition(at + glm::vec3(1.5f, -0.5f, 0));
    Step();
    const float health = player().GetComponent<HealthScript>()->Hitpoint;

    player().Shoot();  // the hand: a barrel answers it all the same
    Step();

    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    EXPECT_TRUE(barrel.GetComponent<BarrelScript>()->Bullethit);
    EXPECT_FALSE(barrel.GetComponentInChildren<tv::ParticleSystem>()->isEmitting()) << "its fire is out";
    tv::Object* blast = tv::Object::Find(names::templates::ImpactExploationVfx);
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->GetComponent<tv::ParticleSystem>()->isPlaying());
    EXPECT_EQ(zombie.GetComponent<Target>()->Health, 0);
    EXPECT_EQ(zombie.GetComponent<Enemy>()->ImpactName, "CLOSE");
    EXPECT_EQ(player().GetComponent<HealthScript>()->Hitpoint, health)
        << "the player stands beyond the rings";
}

}  // namespace
}  // namespace tvtest
