// The zombie's brain, one physics step at a time: chase and attack ranges, the catch-up speed,
// the spin, the safe-zone clean-up, a dead player, fear, the hit reaction, the spawn leap, the
// death push, the probe ahead and the slow motion.
#include <cmath>

#include "EnemyFixture.h"
#include "people/SafeZoneTrigger.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

namespace tvtest {
namespace {

constexpr const char* kZ = "DynamicZombies/Z";
constexpr float kStep = 0.02f;

// Starts each test with one zombie in the scene, not yet begun, so a test can add more objects
// before it calls Begin. The player stands at the origin and zombies are placed along x, which
// makes X() the distance between them.
class BrainTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        AddZombie("DynamicZombies", "Z");
    }
    float X() { return Obj(kZ).transform().position().x; }
};

struct RangeCase {
    const char* name;
    // Compared with its exact case: "zombiegirl" gets the longer reach, "ZombieGirl" does not.
    const char* kind;  // Enemy.Name
    float distance;    // from the player
    bool attacks;
    bool steps;  // moves speed × dt towards the player
};

class BrainRange : public BrainTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(BrainRange, AttacksWithinRangeAndOtherwiseRuns) {
    const RangeCase& c = GetParam();
    Begin();
    Zombie(kZ).Name = c.kind;
    Zombie(kZ).Distance = 1.0f;
    PlaceAt(kZ, c.distance);
    Step();
    EXPECT_EQ(Zombie(kZ).AlreadyAttacking, c.attacks);
    EXPECT_EQ(Zombie(kZ).Hitting, c.attacks);
    EXPECT_EQ(Zombie(kZ).AlreadyRunning, !c.attacks);
    EXPECT_NEAR(X(), c.distance - (c.steps ? 2 * kStep : 0), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, BrainRange,
    ::testing::Values(RangeCase{"GirlOutOfHerRangeAttacksAndClosesIn", "zombiegirl", 1.2f, true, true},
                      RangeCase{"AnyOtherNameRunsAtTheSameSpot", "ZombieGirl", 1.2f, false, true},
                      RangeCase{"GirlWithinHerRangeStands", "zombiegirl", 0.9f, true, false},
                      RangeCase{"GirlBeyondReachRuns", "zombiegirl", 1.6f, false, true},
                      RangeCase{"WarZombieWithinRangeStands", "WarZombie", 1.0f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
    const char* name;
    float distance;
    float perStep;
};

class BrainSpeed : public BrainTest, public ::testing::WithParamInterface<SpeedCase> {};

// From 100 units one step covers 60 × 0.02 = 1.2 units; from 30 it covers the ordinary 0.04.
TEST_P(BrainSpeed, FarAwayZombiesCatchUpAtSixtyUnitsASecond) {
    Begin();
    PlaceAt(kZ, GetParam().distance);
    Step();
    EXPECT_NEAR(GetParam().distance - X(), GetParam().perStep, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Enemy, BrainSpeed,
                         ::testing::Values(SpeedCase{"AHundredAway", 100, 60 * kStep},
                                           SpeedCase{"ThirtyAway", 30, 2 * kStep}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger reads as true until a transition consumes it. If the brain sent it again on each step,
// it would still be pending here although the state has already changed.
TEST_F(BrainTest, EachTriggerIsSentOncePerChangeOfMind) {
    Begin();
    PlaceAt(kZ, 10);
    tv::Animator& anim = *Zombie(kZ).anim;
    StepSeconds(0.5);  // running all along: "Run" was consumed by the one change into the run
    EXPECT_EQ(anim.GetCurrentStateName(), "Run");
    EXPECT_FALSE(anim.GetBool("Run"));
    PlaceAt(kZ, 0.8f);
    StepSeconds(0.3);  // attacking all along: "Attack" consumed once, not sent again
    EXPECT_EQ(anim.GetCurrentStateName(), "Attack");
    EXPECT_FALSE(anim.GetBool("Attack"));
    EXPECT_TRUE(Zombie(kZ).Hitting);
}

TEST_F(BrainTest, OverADeadPlayerItSendsIdleOnceThenNeitherTurnsNorMoves) {
    Begin();
    PlaceAt(kZ, 5);
    Step();
    // The run has to be under way first, otherwise the cleared running flag below would prove
    // nothing.
    ASSERT_TRUE(Zombie(kZ).AlreadyRunning);
    player().Dead = true;
    // The player lies towards a yaw of 270, so any turn towards the body would move the angle away
    // from 10.
    Obj(kZ).transform().SetRotation(tv::math::Euler(0, 10, 0));
    Step();
    EXPECT_TRUE(Zombie(kZ).AlreadyIdle);
    EXPECT_FALSE(Zombie(kZ).AlreadyRunning);
    EXPECT_FALSE(Zombie(kZ).Hitting);
    const float x = X();
    Step(10);
    EXPECT_NEAR(X(), x, 1e-3);
    EXPECT_NEAR(Obj(kZ).transform().eulerAngles().y, 10, 1e-2);
    StepSeconds(0.5);  // the run's cross-fade, then the one to idle
    EXPECT_EQ(Zombie(kZ).anim->GetCurrentStateName(), "Idle");
}

// The CLOSE ring turns it 20 degrees a step, 0 to 60 in three. When the four seconds are over, the
// hit flag, the ring name and the timer must all be cleared, or the chase could not resume or a
// later blast would start from old state.
TEST_F(BrainTest, ABlastSpinsItByRingForFourSecondsAndThenItChasesAgain) {
    Begin();
    PlaceAt(kZ, 10);
    Obj(kZ).transform().SetRotation(tv::math::Euler(0, 0, 0));
    Zombie(kZ).BarrelBulletHit = true;
    Zombie(kZ).ImpactName = "CLOSE";
    Step(3);
    EXPECT_NEAR(Obj(kZ).transform().eulerAngles().y, 60, 1e-2);
    EXPECT_NEAR(X(), 10, 1e-3) << "no chase while spinning";
    StepSeconds(4.0);
    EXPECT_FALSE(Zombie(kZ).BarrelBulletHit);
    EXPECT_EQ(Zombie(kZ).ImpactName, "");
    EXPECT_EQ(Zombie(kZ).BulletHittime, 0);
    const float x = X();
    Step();
    EXPECT_LT(X(), x);
}

// The clean-up drains health step by step instead of killing at once, so 250 hit points survive
// two steps and run out on the third. The spinning zombie keeps its full 100 until its spin is
// over.
TEST_F(BrainTest, OnceTheSafeZoneEntryBeginsEveryZombieDiesASpinningOneAfterItsSpin) {
    AddZombie("DynamicZombies", "Spinning", 30);
    Begin();
    Health(kZ).Health = 250;
    Zombie("DynamicZombies/Spinning").BarrelBulletHit = true;
    Zombie("DynamicZombies/Spinning").ImpactName = "LONG";
    SafeZoneTrigger::EntryStart = true;
    Step(2);
    EXPECT_FALSE(Zombie(kZ).Dead);
    Step();
    EXPECT_TRUE(Zombie(kZ).Dead) << "250 hit points last three steps";
    EXPECT_EQ(Health("DynamicZombies/Spinning").Health, 100);
    StepSeconds(4.0);
    EXPECT_TRUE(Zombie("DynamicZombies/Spinning").Dead);
}

struct FearCase {
    const char* name;
    float distance;
    bool frightens;
};

class BrainFear : public BrainTest, public ::testing::WithParamInterface<FearCase> {};

// What counts is the zombie's distance from the player: at 14.5 both followers are terrified, at
// 15.5 neither is.
TEST_P(BrainFear, ZombiesNearThePlayerFrightenEveryFollower) {
    AddPerson("ReleasedPeople", "A", true, "BossAudio");
    AddPerson("ReleasedPeople", "B", true, "ajAudio");
    Begin();
    PlaceAt(kZ, GetParam().distance);
    Step();
    EXPECT_EQ(Person("ReleasedPeople/A").Terrified, GetParam().frightens);
    EXPECT_EQ(Person("ReleasedPeople/B").Terrified, GetParam().frightens);
}

INSTANTIATE_TEST_SUITE_P(Enemy, BrainFear,
                         ::testing::Values(FearCase{"Within15", 14.5f, true},
                                           FearCase{"Beyond15", 15.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first hit starts the 1.5 seconds and the second does not restart them. The zombie is still
// held at 1.48 seconds and free at 1.54; a restarted wait would hold it until 2.5.
TEST_F(BrainTest, TwoHitsASecondApartHoldItUntilOneAndAHalfSecondsAfterTheFirst) {
    AddZombie("DynamicZombies", "Other", 40);  // so the fight goes on
    Begin();
    PlaceAt(kZ, 10);
    Health(kZ).TakeDamage(1);
    StepSeconds(1.0);
    Health(kZ).TakeDamage(1);
    const float x = X();
    StepSeconds(0.48);
    EXPECT_TRUE(Zombie(kZ).GutTime);
    EXPECT_NEAR(X(), x, 1e-3);
    StepSeconds(0.06);
    EXPECT_FALSE(Zombie(kZ).GutTime);
    EXPECT_LT(X(), x);
}

TEST_F(BrainTest, DuringItsSpawnLeapItRoarsOnceAndStaysPut) {
    Begin();
    PlaceAt(kZ, 10);
    // Clearing the flag and playing the leap state by hand recreates a fresh spawn. The brain sets
    // the flag when it roars, which keeps the later steps of the leap from roaring again.
    Zombie(kZ).JumpAttack = false;
    Zombie(kZ).anim->Play("Jump Attack");
    tv::AudioSource& voice = *Obj(kZ + std::string("/WarZombieAudio")).GetComponent<tv::AudioSource>();
    // Silences whatever the voice was already playing, so the list below holds only what the leap
    // adds.
    voice.Stop();
    Step(5);
    EXPECT_TRUE(Zombie(kZ).JumpAttack);
    EXPECT_EQ(voice.voiceClips(), std::vector<std::string>{"EnemySound/WarZombie Respawn Audio"});
    EXPECT_FLOAT_EQ(voice.volume, 0.06f);
    EXPECT_NEAR(X(), 10, 1e-3);
}

TEST_F(BrainTest, DeathThrowsTheLightenedBodyAwayFromThePlayer) {
    AddZombie("DynamicZombies", "Other", 40);
    Begin();
    Obj(kZ).transform().SetPosition({3, 5, 4});  // in the air: nothing but the push and gravity
    Obj(kZ).GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    Health(kZ).TakeDamage(100);
    // The mass has to drop before the push acts. On a body of 500 kg the same force would add only
    // 0.096 units a second along x.
    EXPECT_FLOAT_EQ(Obj(kZ).GetComponent<tv::Rigidbody>()->mass, 2);
    Step();
    // 800 × (3, 5, 4) newtons for one step on 2 kg: Δv = F·dt / m.
    const glm::vec3 v = Obj(kZ).GetComponent<tv::Rigidbody>()->velocity();
    // The expected speeds are 24 along x and 32 along z. The y part is left out because gravity
    // also acts on it.
    EXPECT_NEAR(v.x, 800 * 3 * kStep / 2, 0.05);
    EXPECT_NEAR(v.z, 800 * 4 * kStep / 2, 0.05);
}

TEST_F(BrainTest, ThrownByABlastItTakesTheRingsDamage) {
    AddZombie("DynamicZombies", "Other", 40);
    Begin();
    tv::Object& blast = Make("Blast");
    blast.transform().SetPosition({15, 0, 0});
    Zombie(kZ).BarrelBulletHit = true;
    // No step runs between the call and the checks, so the damage and the ring name must be
    // applied within the call itself: MEDIUM takes 50 of the 100 hit points.
    Zombie(kZ).HitBarrelBullet(blast.transform(), "MEDIUM");
    EXPECT_EQ(Health(kZ).Health, 50);
    EXPECT_EQ(Zombie(kZ).ImpactName, "MEDIUM");
    Zombie(kZ).HitBarrelBullet(blast.transform(), "NEAR");
    EXPECT_EQ(Health(kZ).Health, 50) << "an unknown ring does nothing more";
}

TEST_F(BrainTest, ALampHouseInTheWayIsTurnedWithAWallBreakingSound) {
    Scene()["objects"].push_back(
        {{"name", "House"},
         {"tag", "LampHouse"},
         {"position", {7.5, 0, 0}},
         {"rotation", {0, 40, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {1, 3.4, 1}}, {"center", {0, 1.7, 0}}}}}});
    Begin();
    PlaceAt(kZ, 10);
    Step();
    // The probe must have met the house for the turn to mean anything. The turn is limited to 5.5
    // degrees a second, so one step takes the yaw from 40 to 39.89.
    ASSERT_EQ(Ok(std::string("get ") + kZ + " Enemy.hit")["value"]["object"], "House");
    // Towards the odd rotation whose angles are the quaternion's parts: (0, 0.34, 0) degrees here.
    EXPECT_NEAR(Obj("House").transform().eulerAngles().y, 40 - 5.5f * kStep, 1e-3);
    // The sound comes from the player's own source, not from the house or the zombie.
    EXPECT_EQ(Ok("get Player/Action AudioSource.lastPlayed")["value"], "PlayerSounds/wall Breaking Sound");
}

TEST_F(BrainTest, AnObstacleInTheWayMakesItHop) {
    Scene()["objects"].push_back(
        {{"name", "Fence"},
         {"tag", "Obstacles"},
         {"position", {8.8, 0, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {0.2, 1.3, 3}}, {"center", {0, 0.65, 0}}}}}});
    Begin();
    // Falling, so that nothing but gravity and the hop act on it in this step.
    Obj(kZ).transform().SetPosition({10, 0.5f, 0});
    // Starting from rest, the speed after one step is exactly what that step added.
    Obj(kZ).GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    Step();
    // Gravity gives -0.1962 and the hop adds 0.003, so about -0.1932 is expected. The tolerance of
    // 0.0002 is far smaller than the hop, so a missing hop fails the check.
    ASSERT_EQ(Ok(std::string("get ") + kZ + " Enemy.hit")["value"]["object"], "Fence");
    // An impulse of 1.5 on 500 kg.
    EXPECT_NEAR(Obj(kZ).GetComponent<tv::Rigidbody>()->velocity().y, -9.81f * kStep + 1.5f / 500, 2e-4);
}

TEST_F(BrainTest, NormalTimeByNameMayGiveASecondOfSlowMotionAndAlwaysEndsIt) {
    Begin();
    PlaceAt(kZ, 30);
    // Find a seed whose next draw is the slow-motion one.
    std::uint64_t seed = 1;
    for (;; ++seed) {
        tv::Random::Seed(seed);
        if (tv::Random::Range(1, 4) == 2) break;
    }
    Ok(std::string("call ") + kZ + " Enemy.NormalTime");
    // The search has already used up the wanted draw, so the generator is wound back to the seed.
    // Any other draw taken before the one in NormalTime would shift the result.
    tv::Random::Seed(seed);
    StepSeconds(0.52);
    EXPECT_DOUBLE_EQ(tv::Time::timeScale, 0.2);
    // The physics step shrinks with the time scale, 0.02 × 0.2 = 0.004, and the player's
    // NormalTime of 5 is the inverse of that scale.
    EXPECT_DOUBLE_EQ(tv::Time::fixedDeltaTime, 0.004);
    EXPECT_FLOAT_EQ(player().MultiSlowValue, 20);
    EXPECT_FLOAT_EQ(player().NormalTime, 5);
    // At a scale of 0.2, 5.1 seconds amount to 1.02 scaled seconds, just past the end of the
    // effect. All four values must then be back to normal.
    StepSeconds(5.1);  // one second of scaled time
    EXPECT_DOUBLE_EQ(tv::Time::timeScale, 1);
    EXPECT_DOUBLE_EQ(tv::Time::fixedDeltaTime, 0.02);
    EXPECT_FLOAT_EQ(player().MultiSlowValue, 1);
    EXPECT_FLOAT_EQ(player().NormalTime, 1);
}

}  // namespace
}  // namespace tvtest
