// The limb hitboxes: who they hurt, how often, with which sound, and never a drinking player.
#include "EnemyFixture.h"
#include "platform/core/MathUtil.h"

namespace tvtest {
namespace {

struct StrikeCase {
    const char* name;
    const char* limb;
    bool attacking;  // the zombie is in its attack (Hitting)
    bool drinking;
    // Total over the first three steps, not per step.
    int firstContact;  // damage over the first steps of contact
    int perLaterStep;  // damage of each later step of contact
    const char* clip;  // heard from the hitbox; empty: silence
};

class Strike : public EnemyTest, public ::testing::WithParamInterface<StrikeCase> {};

// Puts one zombie with the given limb within reach of the player, then measures health twice:
// after three steps for the blow itself, and after ten more to tell a single blow from continuous
// damage.
TEST_P(Strike, HurtsThePlayerAsTheLimbDoes) {
    const StrikeCase& c = GetParam();
    ZombieKind kind;
    kind.templateName = "Striker";
    kind.limbName = c.limb;
    RegisterZombie(kind);
    AddZombie("DynamicZombies", "Z", 20, "Striker");
    Begin();
    Enemy& zombie = Zombie("DynamicZombies/Z");
    // A range wider than the 1.2 units of the gap lets the zombie strike from where it stands, so
    // the contact does not shift while the damage is counted.
    zombie.Distance = 1.5f;
    zombie.IsScream = !c.attacking;  // a screaming zombie stands without attacking
    player().drink = c.drinking;
    // 1.2 units from the player and facing it: the limb in front reaches the player's body.
    PlaceAt("DynamicZombies/Z", 1.2f);
    Obj("DynamicZombies/Z").transform().SetRotation(tv::math::Euler(0, 270, 0));

    Step(3);
    const float afterFirst = PlayerHealth().Hitpoint;
    EXPECT_FLOAT_EQ(100 - afterFirst, static_cast<float>(c.firstContact));
    // The neck row loses 2 and then 10 × 1, leaving 88 hit points; a forearm loses 1 and then
    // nothing, leaving 99.
    Step(10);
    EXPECT_FLOAT_EQ(afterFirst - PlayerHealth().Hitpoint, 10.0f * c.perLaterStep);

    // After thirteen steps of contact a limb must still hold one voice, even the neck that hurts
    // on each later step.
    const auto voices =
        Obj(std::string("DynamicZombies/Z/") + c.limb).GetComponent<tv::AudioSource>()->voiceClips();
    if (*c.clip) {
        EXPECT_EQ(voices, std::vector<std::string>{c.clip}) << "one blow sound at a time";
    } else {
        EXPECT_TRUE(voices.empty());
    }
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

INSTANTIATE_TEST_SUITE_P(
    EnemyAttack, Strike,
    ::testing::Values(StrikeCase{"WarZombieArmHurtsOncePerContact", "WarZombieRightForeArm", true, false, 1,
                                 0, "EnemySound/WarZombie Attack"},
                      StrikeCase{"AnyOtherLimbPlaysTheSecondClip", "YakuLeftForeArm", true, false, 1, 0,
                                 "EnemySound/Yaku Attack"},
                      StrikeCase{"TheGirlsNeckHurtsEveryStep", "ZombieGirlNeck", true, false, 2, 1,
                                 "EnemySound/ZombieGirl Attack"},
                      StrikeCase{"NoDamageWhileDrinkingYetTheBlowIsHeard", "WarZombieRightForeArm", true,
                                 true, 0, 0, "EnemySound/WarZombie Attack"},
                      StrikeCase{"NeitherDoesTheNeckWhileDrinking", "ZombieGirlNeck", true, true, 0, 0,
                                 "EnemySound/ZombieGirl Attack"},
                      StrikeCase{"ALimbOfAZombieNotAttackingIsHarmless", "WarZombieRightForeArm", false,
                                 false, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The dummy has the Player tag and a body to touch, but no health component. It stands 30 units
// from the real player, so the limb can reach only the dummy.
TEST_F(EnemyTest, AStrikeOnABodyWithoutHealthIsALoggedError) {
    ZombieKind kind;
    kind.templateName = "Striker";
    RegisterZombie(kind);
    Scene()["objects"].push_back(
        {{"name", "Dummy"},
         {"tag", "Player"},
         {"position", {0, 0, 30}},
         {"components",
          {{{"type", "Rigidbody"}, {"isKinematic", true}},
           {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.5}, {"height", 2}}}}});
    AddZombie("DynamicZombies", "Z", 20, "Striker");
    Begin();
    // Hitting is set by hand so that the limb counts as striking, while IsScream keeps the zombie
    // from running off to the real player.
    Zombie("DynamicZombies/Z").Hitting = true;
    Zombie("DynamicZombies/Z").IsScream = true;
    // 31.2 is the dummy's 30 plus the same gap of 1.2, and a yaw of 180 faces back down the z axis
    // towards it.
    Obj("DynamicZombies/Z").transform().SetPosition({0, 0, 31.2f});
    Obj("DynamicZombies/Z").transform().SetRotation(tv::math::Euler(0, 180, 0));
    Step(3);
    // Must stop the test on failure, because the next check reads the first entry. Exactly one
    // line also shows that the error is not repeated on each step of contact.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("'Dummy' was struck but has no HealthScript"), std::string::npos)
        << ErrorLines()[0];
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 100);
}

}  // namespace
}  // namespace tvtest
