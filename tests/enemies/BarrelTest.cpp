// Barrels and their blasts: the three rings and who each one reaches, the once-per-blast marks,
// a shot into a whole and into a burst barrel, auto-shoot's choice of barrel, the burning of a
// whole barrel, and a barrel that lacks its body.
//
// A blast is a copy of the explosion template placed where a test wants it; its burst runs
// before its first frame, inside the next Step(). A figure is measured from the blast to its
// axis, level with the blast: the player's capsule has a radius of 0.5, the zombie's 0.35 and the
// person's 0.3, so each ring reaches a figure whose surface it touches. The camera looks along
// +z from (5, 0.5, -10), so a shot meets the barrel put 10 m ahead of it. One frame is one step.
#include <string>
#include <vector>

#include "enemies/BarrelBulletScript.h"
#include "enemies/BarrelScript.h"
#include "enemies/EnemyFixture.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace tvtest {
namespace {

using Clips = GameSceneAudioSourceClips;
constexpr float kStep = 0.02f;
constexpr float kZombieMass = 500;   // what a zombie weighs once it has started
const glm::vec3 kEye{5, 0.5f, -10};  // the camera
const glm::vec3 kAhead{5, 0.5f, 0};  // a barrel's middle, 10 m in front of the camera
constexpr float kBarrelRadius = 0.34f;
constexpr const char* kZombie = "DynamicZombies/Z";
constexpr const char* kPerson = "ReleasedPeople/Boss";

class BarrelTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        RegisterPlayerTemplate(
            {{"name", "ImpactExploationVfx"},
             {"tag", "Blast"},
             {"components",
              {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"looping", false}, {"duration", 1}},
               {{"type", "BarrelBulletScript"}}}},
             {"children",
              {{{"name", "BlastAudio"},
                {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}}}});
        PlayerFields()["ImpactExploationVfx"] = {{"template", "ImpactExploationVfx"}};
        PlayerFields()["PistolVfx"] = "Player/PistolGO/Muzzle";
        SceneObject("Player/PistolGO")["children"] = {
            {{"name", "Muzzle"}, {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", false}}}}}};
        AddZombie("DynamicZombies", "Z", 40);
        GroupChildren("ReleasedPeople")
            .push_back(
                {{"name", "Boss"},
                 {"position", {-40, 0, 0}},
                 {"components",
                  {{{"type", "Rigidbody"}, {"mass", 60}, {"constraints", 112}},
                   {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.7}, {"center", {0, 0.85, 0}}},
                   {{"type", "People"}, {"Released", true}}}},
                 {"children",
                  {{{"name", "BossAudio"},
                    {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}}}});
        Scene()["objects"].push_back(
            {{"name", "Barrels"}, {"children", {Barrel("Whole", true), Barrel("Bare", false)}}});
    }

    /// A barrel as the map has them, 200 m below the ground until a test places it.
    static Json Barrel(const std::string& name, bool body) {
        Json components = Json::array();
        if (body) components.push_back({{"type", "Rigidbody"}, {"mass", 20}, {"constraints", 126}});
        components.push_back({{"type", "CapsuleCollider"}, {"radius", kBarrelRadius}, {"height", 1}});
        components.push_back({{"type", "BarrelScript"}});
        return {{"name", name},
                {"tag", "Barrel"},
                {"position", {0, -200, 0}},
                {"components", components},
                {"children",
                 {{{"name", "BurnZone"},
                   {"layer", 2},
                   {"components", {{{"type", "SphereCollider"}, {"radius", 0.9}, {"isTrigger", true}}}}},
                  {{"name", "Fire"}, {"components", {{{"type", "ParticleSystem"}}}}}}}};
    }

    /// The level; the player at the origin, the zombie a screaming guard, the camera aimed.
    void BeginBlasts() {
        Begin();
        Zombie(kZombie).IsScream = true;
        tv::Transform& view = Obj("Main Camera").transform();
        view.SetPosition(kEye);
        view.SetRotation(glm::quat(1, 0, 0, 0));
    }

    /// A blast at `at`, burst inside the next step.
    tv::Object& Blast(glm::vec3 at, bool noExploation = false) {
        tv::Object& blast =
            tv::Instantiate(*tv::Templates::Find("ImpactExploationVfx"), at, glm::quat(1, 0, 0, 0));
        blast.GetComponent<BarrelBulletScript>()->NoExploation = noExploation;
        Step();
        return blast;
    }
    /// Stands the figure `d` m along +x from `centre`, level with it, at rest.
    void Place(const std::string& path, glm::vec3 centre, float d, float axisHeight) {
        Obj(path).transform().SetPosition(centre + glm::vec3(d, -axisHeight, 0));
        Obj(path).GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    }
    tv::Object& PutBarrel(const std::string& name, glm::vec3 at = kAhead) {
        tv::Object& barrel = Obj("Barrels/" + name);
        barrel.transform().SetPosition(at);
        return barrel;
    }

    /// The player animator's state, or the one it is fading into.
    std::string PlayerState() {
        const tv::Animator& a = *player().GetComponent<tv::Animator>();
        return a.IsInTransition() ? a.nextState().name : a.GetCurrentStateName();
    }
    std::string LastPlayed(const std::string& path) {
        return Ok("get " + path + " AudioSource.lastPlayed")["value"];
    }
    static std::size_t Blasts() { return tv::Object::FindGameObjectsWithTag("Blast").size(); }
    std::string Counter() { return Obj("HUD/txtPistolBullets").GetComponent<tv::Text>()->text; }
    void ChoosePistol() {
        while (player().wepon != 2) player().WeponChange();
    }
};

struct RingCase {
    const char* name;
    const char* who;  // "Player", "Zombie" or "Person"
    float d;          // from the blast to the figure's axis, metres
    float before;     // hit points before the blast
    float after;
    const char* mark;   // the ring that marked the figure; "" untouched
    float force;        // the zombie's push, newtons per metre of its push direction
    const char* state;  // the player's animator state after the blast
};

class Ring : public BarrelTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(Ring, ReachesEachFigureOnceByTheInnermostRingThatTouchesIt) {
    const RingCase& c = GetParam();
    BeginBlasts();
    const std::string who = c.who;
    const glm::vec3 centre{0, 5, 30};  // in the air, far from the ground and the barrels
    if (who == "Player") {
        PlayerHealth().Hitpoint = c.before;
        Place("Player", centre, c.d, 1);
    } else if (who == "Zombie") {
        Health(kZombie).Health = static_cast<int>(c.before);
        Place(kZombie, centre, c.d, 0.925f);
    } else {
        Place(kPerson, centre, c.d, 0.85f);
    }

    tv::Object& blast = Blast(centre);

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(LastPlayed("ImpactExploationVfx/BlastAudio"), Clips::SafeZoneBompBlast->name());
    const std::string mark = c.mark;
    if (who == "Player") {
        Player& p = player();
        EXPECT_EQ(PlayerHealth().Hitpoint, c.after);
        EXPECT_EQ(p.ImpactSize, mark);
        EXPECT_EQ(p.HitFall, !mark.empty());
        EXPECT_EQ(p.HitImpactTransform.get(), mark.empty() ? nullptr : &blast);
        EXPECT_EQ(p.Dead, c.after <= 0);
        EXPECT_EQ(PlayerState(), c.state);
        EXPECT_EQ(LastPlayed("Player/Action"), mark.empty() ? "" : Clips::PlayerBompBlastTerrified->name());
    } else if (who == "Zombie") {
        Enemy& z = Zombie(kZombie);
        EXPECT_EQ(Health(kZombie).Health, static_cast<int>(c.after));
        EXPECT_EQ(z.ImpactName, mark);
        EXPECT_EQ(z.BarrelBulletHit, !mark.empty());
        // One step of the push on a body in the air: Δv = F·dt / m along the push.
        const glm::vec3 v = Obj(kZombie).GetComponent<tv::Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, c.d * c.force * kStep / kZombieMass, 1e-3f);
    } else {
        People& person = Person(kPerson);
        EXPECT_EQ(person.ImpactSize, mark);
        EXPECT_EQ(person.HitFall, !mark.empty());
        EXPECT_EQ(LastPlayed(std::string(kPerson) + "/BossAudio"),
                  mark.empty() ? "" : Clips::PeopleTerrifyAudioClip[0]->name());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Barrel, Ring,
    ::testing::Values(
        // name, who, d, before, after, mark, force, player's state
        RingCase{"PlayerAtTwoMetres", "Player", 2, 100, 50, "CLOSE", 0, "Knockback"},
        RingCase{"PlayerWithFortyLeftDies", "Player", 2, 40, 0, "CLOSE", 0, "Death"},
        RingCase{"PlayerAtFourMetres", "Player", 4, 100, 90, "MEDIUM", 0, "Knockback"},
        RingCase{"PlayerAtSevenMetresIsUntouched", "Player", 7, 100, 100, "", 0, "Idle"},
        // Its colliders lie in all three lists; the close ring's mark keeps the others off.
        RingCase{"ZombieAtOneMetreTakesAHundredOnce", "Zombie", 1, 300, 200, "CLOSE", 1700, ""},
        RingCase{"ZombieAtFourMetres", "Zombie", 4, 300, 250, "MEDIUM", 1400, ""},
        RingCase{"ZombieAtSevenMetres", "Zombie", 7, 300, 250, "LONG", 1200, ""},
        RingCase{"ZombieAtTenMetresIsUntouched", "Zombie", 10, 300, 300, "", 0, ""},
        RingCase{"PersonAtTwoMetres", "Person", 2, 0, 0, "CLOSE", 0, ""},
        RingCase{"PersonAtFourMetres", "Person", 4, 0, 0, "MEDIUM", 0, ""},
        RingCase{"PersonAtSevenMetresIsUntouched", "Person", 7, 0, 0, "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarrelTest, AZombieThrownByOneBlastIsLeftAloneByAnotherWithinFourSeconds) {
    BeginBlasts();
    const glm::vec3 centre{0, 0.925f, 30};
    Health(kZombie).Health = 300;
    Place(kZombie, centre, 4, 0.925f);
    Blast(centre);
    EXPECT_EQ(Health(kZombie).Health, 250);
    StepSeconds(2);
    Blast(centre);
    EXPECT_EQ(Health(kZombie).Health, 250);
    EXPECT_EQ(Zombie(kZombie).ImpactName, "MEDIUM");
    StepSeconds(2.1);  // the spin is over and its mark gone
    ASSERT_EQ(Zombie(kZombie).ImpactName, "");
    Place(kZombie, centre, 4, 0.925f);
    Blast(centre);
    EXPECT_EQ(Health(kZombie).Health, 200);
}

TEST_F(BarrelTest, DuringAPowerPunchABlastThrowsThePlayerButTakesNoHealth) {
    BeginBlasts();
    player().GetComponent<tv::Animator>()->Play("CrossPunch");
    Step();
    ASSERT_TRUE(player().PunchAttack);
    const glm::vec3 centre{0, 5, 30};
    Place("Player", centre, 2, 1);
    Blast(centre);
    EXPECT_EQ(PlayerHealth().Hitpoint, 100);
    EXPECT_TRUE(player().HitFall);
    EXPECT_EQ(player().ImpactSize, "CLOSE");
    EXPECT_EQ(PlayerState(), "Knockback");
}

TEST_F(BarrelTest, AShotBurstsAWholeBarrel) {
    BeginBlasts();
    ChoosePistol();
    player().AutoShootNo();
    tv::Object& barrel = PutBarrel("Whole");
    Place(kZombie, kAhead + glm::vec3(0, 0, -kBarrelRadius), 1.5f, 0.5f);

    player().Shoot();

    // At once: the explosion where the bullet met the barrel, the barrel freed, turned, put out.
    ASSERT_EQ(Blasts(), 1u);
    tv::Object& blast = *tv::Object::FindWithTag("Blast");
    EXPECT_LT(glm::distance(blast.transform().position(), kAhead + glm::vec3(0, 0, -kBarrelRadius)), 1e-3f);
    EXPECT_FALSE(blast.GetComponent<BarrelBulletScript>()->NoExploation);
    EXPECT_TRUE(blast.GetComponent<tv::ParticleSystem>()->isPlaying());
    const BarrelScript& script = *barrel.GetComponent<BarrelScript>();
    EXPECT_TRUE(script.Bullethit);
    const tv::Rigidbody& body = *barrel.GetComponent<tv::Rigidbody>();
    EXPECT_EQ(body.constraints, tv::RigidbodyConstraints::None);
    EXPECT_EQ(body.mass, 1);
    EXPECT_NEAR(barrel.transform().eulerAngles().y, 50, 1e-3f);
    EXPECT_FALSE(Obj("Barrels/Whole/Fire").GetComponent<tv::ParticleSystem>()->isEmitting());
    EXPECT_EQ(Counter(), "29");

    // The burst before the explosion's first frame; the barrel flies off the bullet's way.
    Step();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(LastPlayed("ImpactExploationVfx/BlastAudio"), Clips::SafeZoneBompBlast->name());
    EXPECT_EQ(Health(kZombie).Health, 0);
    EXPECT_EQ(Zombie(kZombie).ImpactName, "CLOSE");
    const glm::vec3 v = body.velocity();
    EXPECT_GT(v.z, 5);
    EXPECT_GT(v.y, 5);
    StepSeconds(4.8);
    EXPECT_EQ(Blasts(), 1u);
    StepSeconds(0.3);
    EXPECT_EQ(Blasts(), 0u);
}

TEST_F(BarrelTest, ABulletIntoABurstBarrelOnlyClicksPushesAndTurnsIt) {
    BeginBlasts();
    ChoosePistol();
    player().AutoShootNo();
    tv::Object& barrel = PutBarrel("Whole");
    barrel.GetComponent<BarrelScript>()->Bullethit = true;  // burst, still where it stood
    Place(kZombie, kAhead + glm::vec3(0, 0, -kBarrelRadius), 1, 0.5f);
    Place("Player", kAhead + glm::vec3(0, 0, -kBarrelRadius), -1.6f, 0.5f);

    player().Shoot();

    ASSERT_EQ(Blasts(), 1u);
    tv::Object& blast = *tv::Object::FindWithTag("Blast");
    EXPECT_TRUE(blast.GetComponent<BarrelBulletScript>()->NoExploation);
    EXPECT_FALSE(blast.GetComponent<tv::ParticleSystem>()->isPlaying());
    EXPECT_NEAR(barrel.transform().eulerAngles().y, 25, 1e-3f);
    Step();
    EXPECT_EQ(LastPlayed("ImpactExploationVfx/BlastAudio"), Clips::PlayerBarrelSound->name());
    EXPECT_EQ(Health(kZombie).Health, 100);
    EXPECT_EQ(Zombie(kZombie).ImpactName, "");
    EXPECT_EQ(PlayerHealth().Hitpoint, 100);
    EXPECT_FALSE(player().HitFall);
    EXPECT_GT(barrel.GetComponent<tv::Rigidbody>()->velocity().z, 5);
    StepSeconds(1.9);
    EXPECT_EQ(Blasts(), 1u);
    StepSeconds(0.2);
    EXPECT_EQ(Blasts(), 0u);
}

TEST_F(BarrelTest, TheBareHandStillBurstsABarrel) {
    BeginBlasts();
    tv::Object& barrel = PutBarrel("Whole");
    player().Shoot();  // the hand: only the barrel answers it
    EXPECT_TRUE(barrel.GetComponent<BarrelScript>()->Bullethit);
    EXPECT_EQ(Blasts(), 1u);
}

struct AutoBarrelCase {
    const char* name;
    bool burst;
    bool fires;
};

class AutoBarrel : public BarrelTest, public ::testing::WithParamInterface<AutoBarrelCase> {};

TEST_P(AutoBarrel, AutoShootFiresAtAWholeBarrelOnly) {
    BeginBlasts();
    ChoosePistol();
    PutBarrel("Whole").GetComponent<BarrelScript>()->Bullethit = GetParam().burst;
    player().Fun_AutoShoot();
    EXPECT_EQ(Counter(), GetParam().fires ? "29" : "30");
    EXPECT_EQ(Obj("HUD/CrossAim").activeSelf(), !GetParam().fires);
    EXPECT_EQ(Blasts(), GetParam().fires ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Barrel, AutoBarrel,
                         ::testing::Values(AutoBarrelCase{"Whole", false, true},
                                           AutoBarrelCase{"Burst", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarrelTest, StandingInAWholeBarrelBurnsHalfAPointEachStep) {
    BeginBlasts();
    player().GetComponent<tv::Rigidbody>()->isKinematic = true;
    tv::Object& barrel = PutBarrel("Whole", {0, 0.5f, 30});
    player().transform().SetPosition({1, 0, 30});  // clear of the barrel, inside its burning volume
    Step();                                        // the contact begins
    Step(10);
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 95);
    barrel.GetComponent<BarrelScript>()->Bullethit = true;
    Step(10);
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 95);
}

TEST_F(BarrelTest, ABarrelWithoutItsBodyIsLoggedAndNothingBursts) {
    BeginBlasts();
    ChoosePistol();
    player().AutoShootNo();
    tv::Object& barrel = PutBarrel("Bare");
    Place(kZombie, kAhead, 1.5f, 0.5f);
    EXPECT_EQ(Failed("call #PlayerHeadGo Player.Shoot"), "the barrel \"Barrels/Bare\" has no Rigidbody");
    Step();
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("the barrel \"Barrels/Bare\" has no Rigidbody"), std::string::npos)
        << ErrorLines()[0];
    EXPECT_EQ(Blasts(), 0u);
    EXPECT_FALSE(barrel.GetComponent<BarrelScript>()->Bullethit);
    EXPECT_NEAR(barrel.transform().eulerAngles().y, 0, 1e-3f);
    EXPECT_TRUE(Obj("Barrels/Bare/Fire").GetComponent<tv::ParticleSystem>()->isEmitting());
    EXPECT_EQ(Health(kZombie).Health, 100);
    EXPECT_EQ(Counter(), "29") << "the gun has fired";
}

TEST_F(BarrelTest, HitBarrelCanBeCalledByNameWithTheBulletsObject) {
    BeginBlasts();
    tv::Object& barrel = PutBarrel("Whole", {0, 0.5f, 30});
    tv::Object& bullet = Make("Bullet");
    bullet.transform().SetPosition({0, 0.5f, 29});
    Ok("call Barrels/Whole BarrelScript.HitBarrel \"Bullet\"");
    EXPECT_TRUE(barrel.GetComponent<BarrelScript>()->Bullethit);
    EXPECT_NEAR(barrel.transform().eulerAngles().y, 50, 1e-3f);
    const nlohmann::json push = Ok("get Barrels/Whole BarrelScript.MoveDirectionPush")["value"];
    EXPECT_NEAR(push[1].get<float>(), 0.3f, 1e-6f) << push.dump();
    EXPECT_NEAR(push[2].get<float>(), 1, 1e-6f) << push.dump();
    EXPECT_NE(Failed("call Barrels/Whole BarrelScript.HitBarrel"), "");
}

}  // namespace
}  // namespace tvtest
