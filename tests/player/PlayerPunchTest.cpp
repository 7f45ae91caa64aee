// Punches through the button and the hitboxes: what a press orders from the animator, what a blow
// does to the zombies it meets, what a punch spends, and the guns put away and brought back.
//
// The player stands at the origin facing +z with two fist hitboxes 0.6 m to each side in front
// of it; they stay where the scene puts them (the test figure has no joints to carry them). A
// zombie is a screaming guard of the zombie tests' template, 20 m away until a test puts it
// into a fist, which is a fresh contact of the next physics step. One frame is one step.
#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/PlayerAtack.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

using Clips = GameSceneAudioSourceClips;
const glm::vec3 kRightFist{0.6f, 1.2f, 0.9f};
const glm::vec3 kLeftFist{-0.6f, 1.2f, 0.9f};

class PunchTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        auto fist = [](const char* name, glm::vec3 at) {
            return Json{{"name", name},
                        {"layer", 2},
                        {"position", {at.x, at.y, at.z}},
                        {"components",
                         {{{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}},
                          {{"type", "PlayerAtack"}}}}};
        };
        Json& children = SceneObject("Player")["children"];
        children.push_back(fist("RightPunch", kRightFist));
        children.push_back(fist("LeftPunch", kLeftFist));
        for (const char* z : {"A", "B"}) AddZombie("DynamicZombies", z);
    }

    /// The level, the player at the origin facing +z, the zombies screaming where they stand.
    void BeginPunching() {
        Begin();
        player().transform().SetRotation(glm::quat(1, 0, 0, 0));
        for (const char* z : {"A", "B"}) Zombie(Path(z)).IsScream = true;
        Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text = "";
    }
    static std::string Path(const std::string& zombie) { return "DynamicZombies/" + zombie; }

    /// Presses the punch button and steps until the blows land (a cross punch after the fade).
    void PunchUntilLanding() {
        player().Punch();
        for (int i = 0; i < 20 && !player().PunchAttack; ++i) Step();
        ASSERT_TRUE(player().PunchAttack) << "state " << Anim().GetCurrentStateName();
    }
    /// Steps until the punch is settled.
    void StepUntilSettled() {
        for (int i = 0; i < 200 && player().punch; ++i) Step();
        ASSERT_FALSE(player().punch);
    }
    /// Puts a zombie 0.4 m in front of a fist, inside its volume; the contact begins at the next step.
    void Touch(const std::string& zombie, glm::vec3 fist) {
        Obj(Path(zombie)).transform().SetPosition({fist.x, 0, fist.z + 0.4f});
        Step();
    }
    void Away(const std::string& zombie) {
        Obj(Path(zombie)).transform().SetPosition({20, 0, 0});
        Step();
    }

    tv::Animator& Anim() { return *player().GetComponent<tv::Animator>(); }
    int Stored() {
        return SaveStore::ReadInt(SaveValue::Power, DbScript::ConnectionString, EncryptandDecrypt());
    }
    std::string Counter() { return Obj("HUD/txtPunchCount").GetComponent<tv::Text>()->text; }
    void SetCounter(const std::string& text) {
        Obj("HUD/txtPunchCount").GetComponent<tv::Text>()->text = text;
    }
    std::string Alert() { return Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text; }
    int ZombieHealth(const std::string& zombie) { return Health(Path(zombie)).Health; }
};

struct PressCase {
    const char* name;
    bool crossPunchEnded;  // the animator has left "CrossPunch" by the second press
    const char* fired;     // trigger the second press sets; "" for none
};

class SecondPress : public PunchTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SecondPress, HalfASecondAfterTheFirstCombosOnlyOnceTheCrossPunchHasEnded) {
    const PressCase& c = GetParam();
    BeginPunching();
    StepSeconds(1.1);  // more than a second since the level began
    player().Punch();
    EXPECT_TRUE(Anim().GetBool("punch"));
    EXPECT_FALSE(Anim().GetBool("multipunch"));
    EXPECT_EQ(player().time, 0);
    StepSeconds(0.5);
    ASSERT_EQ(Anim().GetCurrentStateName(), "CrossPunch");
    if (c.crossPunchEnded) Anim().Play("Idle");

    player().Punch();

    EXPECT_FALSE(Anim().GetBool("punch"));
    EXPECT_EQ(Anim().GetBool("multipunch"), std::string(c.fired) == "multipunch");
    // An ignored press leaves the combo clock running.
    EXPECT_EQ(player().time == 0, c.crossPunchEnded);
    EXPECT_TRUE(player().punch);
    Step(30);
    EXPECT_EQ(Anim().GetCurrentStateName(), c.crossPunchEnded ? "PunchCombo" : "Idle");
}

INSTANTIATE_TEST_SUITE_P(Player, SecondPress,
                         ::testing::Values(PressCase{"WhileTheCrossPunchPlays", false, ""},
                                           PressCase{"AfterTheCrossPunchEnded", true, "multipunch"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LandingCase {
    const char* name;
    const char* counter;               // before the punch (the save holds Power 10)
    std::vector<const char*> touched;  // zombies put into a fist while the punch lands
    const char* counterAfter;
    int stored;  // Attack.Power after the punch
    bool zeroShown;
};

class Landing : public PunchTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, EachZombieTouchedTakesAHundredAndALandedPunchSpendsOne) {
    const LandingCase& c = GetParam();
    BeginPunching();
    SetCounter(c.counter);
    PunchUntilLanding();
    const glm::vec3 fists[] = {kRightFist, kLeftFist};
    for (std::size_t i = 0; i < c.touched.size(); ++i) Touch(c.touched[i], fists[i]);
    EXPECT_EQ(PlayerAtack::Punching, !c.touched.empty());
    EXPECT_EQ(Counter(), c.counter) << "nothing is spent while the punch plays";
    StepUntilSettled();

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    for (const char* z : {"A", "B"}) {
        const bool hit = std::find(c.touched.begin(), c.touched.end(), std::string(z)) != c.touched.end();
        EXPECT_EQ(ZombieHealth(z), hit ? 0 : 100) << z;
    }
    EXPECT_EQ(Counter(), c.counterAfter);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(Obj("HUD/ImagePunchZero").activeSelf(), c.zeroShown);
    EXPECT_EQ(Obj("HUD/ImagePunchCount").activeSelf(), !c.zeroShown);
    EXPECT_FALSE(PlayerAtack::Punching);
    EXPECT_FALSE(player().PunchAttack);
}

INSTANTIATE_TEST_SUITE_P(
    Player, Landing,
    ::testing::Values(LandingCase{"TouchingNothingSpendsNothing", "5", {}, "5", 10, false},
                      LandingCase{"OneZombie", "5", {"A"}, "4", 4, false},
                      LandingCase{"TwoZombiesSpendOne", "5", {"A", "B"}, "4", 4, false},
                      LandingCase{"TheLastPowerAttack", "1", {"A"}, "0", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PunchTest, EveryEnteringContactIsABlowAndTheBlowIsHeard) {
    BeginPunching();
    SetCounter("5");
    Health(Path("A")).Health = 300;
    PunchUntilLanding();
    for (int blow = 0; blow < 3; ++blow) {
        Touch("A", kRightFist);
        Away("A");
    }
    EXPECT_EQ(ZombieHealth("A"), 0);
    EXPECT_EQ(Ok("get Player/Action AudioSource.lastPlayed")["value"], Clips::PlayerPunchSound->name());
    StepUntilSettled();
    EXPECT_EQ(Counter(), "4");
}

TEST_F(PunchTest, AFistTouchingAZombieOutsideAPunchStateDealsNothing) {
    BeginPunching();
    SetCounter("5");
    Touch("A", kRightFist);  // no punch at all
    Away("A");
    player().Punch();  // ordered, but the animator still fades into the punch
    ASSERT_TRUE(player().punch);
    ASSERT_FALSE(player().PunchAttack);
    Touch("A", kLeftFist);
    EXPECT_EQ(ZombieHealth("A"), 100);
    EXPECT_FALSE(PlayerAtack::Punching);
    StepUntilSettled();
    EXPECT_EQ(Counter(), "5");
}

TEST_F(PunchTest, WhileThePunchLandsAZombieBlowTakesNoHealth) {
    BeginPunching();
    SetCounter("5");
    PunchUntilLanding();
    PlayerHealth().TakeDamage(10);
    EXPECT_EQ(PlayerHealth().Hitpoint, 100);
    StepUntilSettled();
    PlayerHealth().TakeDamage(10);
    EXPECT_EQ(PlayerHealth().Hitpoint, 90);
}

struct GunCase {
    const char* name;
    float wepon;
    const char* shownAfter;  // the gun model shown once the punch ends; "" for none
};

class GunBack : public PunchTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(GunBack, TheGunIsPutAwayForThePunchAndTheSelectedOneComesBack) {
    BeginPunching();
    SetCounter("5");
    Player& p = player();
    while (p.wepon != GetParam().wepon) p.WeponChange();
    PunchUntilLanding();
    EXPECT_FALSE(p.pistol || p.rifle);
    EXPECT_FALSE(Obj("Player/PistolGO").activeSelf());
    EXPECT_FALSE(Obj("Player/RifleGO").activeSelf());
    StepUntilSettled();
    const std::string shown = GetParam().shownAfter;
    EXPECT_EQ(Obj("Player/PistolGO").activeSelf(), shown == "PistolGO");
    EXPECT_EQ(Obj("Player/RifleGO").activeSelf(), shown == "RifleGO");
    EXPECT_EQ(p.pistol, shown == "PistolGO");
    EXPECT_EQ(p.rifle, shown == "RifleGO");
}

INSTANTIATE_TEST_SUITE_P(Player, GunBack,
                         ::testing::Values(GunCase{"Pistol", 2, "PistolGO"}, GunCase{"ShotGun", 3, "RifleGO"},
                                           GunCase{"Hand", 1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* counter;
    bool drinking;
    const char* alert;
    const tv::AudioClipRef* canvasClip;  // on CanvasAudio; null: nothing
};

class RefusedPunch : public PunchTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPunch, OrdersNothing) {
    const RefusedCase& c = GetParam();
    BeginPunching();
    SetCounter(c.counter);
    player().drink = c.drinking;
    Obj("Audio/Canvas").GetComponent<tv::AudioSource>()->Stop();  // the level's greeting
    const std::string before = Ok("get Audio/Canvas AudioSource.lastPlayed")["value"];
    player().Punch();
    EXPECT_EQ(Alert(), c.alert);
    EXPECT_FALSE(player().punch);
    EXPECT_FALSE(Anim().GetBool("punch") || Anim().GetBool("multipunch"));
    EXPECT_EQ(Ok("get Audio/Canvas AudioSource.lastPlayed")["value"],
              c.canvasClip ? (*c.canvasClip)->name() : before);
    EXPECT_EQ(Counter(), c.counter);
}

INSTANTIATE_TEST_SUITE_P(
    Player, RefusedPunch,
    ::testing::Values(RefusedCase{"NoPowerAttackLeft", "0", false, "Punch Power is Exhausted.. !!!",
                                  &Clips::PlayerPunchSoundEmpty},
                      RefusedCase{"Drinking", "5", true, "Now Your Body Getting Energy...", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PunchTest, ADeadPlayerDoesNotPunchAndNormalPosePutsTheGunsAwayLater) {
    BeginPunching();
    SetCounter("5");
    Player& p = player();
    p.Dead = true;
    p.Punch();
    EXPECT_FALSE(p.punch);

    p.Dead = false;
    p.WeponChange();  // the pistol
    Ok("call #PlayerHeadGo Player.NormalPose");
    StepSeconds(4.9);
    EXPECT_TRUE(p.pistol);
    StepSeconds(0.2);
    EXPECT_FALSE(p.pistol);
}

TEST_F(PunchTest, AZombieWithoutItsHealthIsLoggedAndNoBlowLands) {
    BeginPunching();
    SetCounter("5");
    tv::Destroy(Health(Path("A")).gameObject().GetComponent<Target>());
    Step();
    PunchUntilLanding();
    Touch("A", kRightFist);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("DynamicZombies/A\" has no Target"), std::string::npos) << ErrorLines()[0];
    EXPECT_FALSE(PlayerAtack::Punching);
}

}  // namespace
}  // namespace tvtest
