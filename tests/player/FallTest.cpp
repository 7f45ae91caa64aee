// Falls: the decision made when a ground volume fires (standing, in the air, jumping over, coming
// down again), one sound and one lose sequence per fall, a landing that still loses, what else
// drops into a fall volume, the ground volumes' exits, and the drop after being brought back.
#include "SurvivalFixture.h"

namespace tvtest {
namespace {

constexpr glm::vec3 kHigh{0, 10, 40};  // in the air, far from anything

struct FallCase {
    const char* name;
    glm::vec3 at;  // where the player meets the fall volume
    bool jumping;  // a jump is in progress
    bool alreadyFalling;
    bool falls;      // a fall is under way afterwards
    int sounds;      // fall sounds heard
    bool iAmBack;    // the animator was told the player is back
    bool losePanel;  // 2 s later
};

class FallDecision : public SurvivalTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallDecision, IsMadeWhenAVolumeFires) {
    const FallCase& c = GetParam();
    Begin();
    Step(30);  // standing still on the ground
    PlayerAt(c.at);
    player().Jumping = c.jumping;
    player().fall = c.alreadyFalling;
    Volume<GroundObjTrigger>("Fall", c.at + glm::vec3(0, 1, 0), {4, 3, 4});
    Step();

    EXPECT_EQ(player().fall, c.falls);
    EXPECT_EQ(FallSounds(), c.sounds) << "both of the player's colliders entered: one sound at most";
    EXPECT_EQ(player().anim->GetBool("IamBack"), c.iAmBack);
    Step(10);
    EXPECT_EQ(player().anim->GetCurrentStateName() == "Falling", c.falls && !c.alreadyFalling);
    StepSeconds(1.7);
    EXPECT_FALSE(LosePanelShown());
    StepSeconds(0.2);
    EXPECT_EQ(LosePanelShown(), c.losePanel);
}

INSTANTIATE_TEST_SUITE_P(
    Player, FallDecision,
    ::testing::Values(
        FallCase{"StandingOnTheGroundStartsNothing", {0, 0, 0}, false, false, false, 0, false, false},
        FallCase{"InTheAirStartsAFall", kHigh, false, false, true, 1, false, true},
        FallCase{"JumpingOverItStartsNothing", kHigh, true, false, false, 0, false, false},
        FallCase{"JumpingAgainEndsAFall", kHigh, true, true, false, 0, true, false},
        FallCase{"AFallAlreadyUnderWayIsNotStartedAgain", kHigh, false, true, true, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurvivalTest, StandingInAFallVolumeWaitsForALaterEventInTheAir) {
    Begin();
    Step(30);
    Volume<GroundObjTrigger>("Hole", {0, 1, 0}, {4, 3, 4});
    Step(5);
    EXPECT_FALSE(player().fall);
    Volume<GroundObjTrigger>("Below", kHigh, {4, 3, 4});
    PlayerAt(kHigh);
    Step();
    EXPECT_TRUE(player().fall);
    EXPECT_EQ(FallSounds(), 1);
}

TEST_F(SurvivalTest, TwoVolumesInOneFallGiveOneSoundAndOneLoseSequence) {
    StoreLives(2);
    Begin();
    Volume<GroundObjTrigger>("Rim", kHigh, {4, 3, 4});
    Volume<GroundObjTrigger>("Deeper", {kHigh.x, 3, kHigh.z}, {4, 2, 4});
    PlayerAt(kHigh);
    Step();
    ASSERT_TRUE(player().fall);
    StepSeconds(1.2);  // through the deeper volume on the way down
    EXPECT_EQ(FallSounds(), 1);
    StepSeconds(0.81);
    ASSERT_TRUE(LosePanelShown());
    EXPECT_EQ(LifeCountText(), "2Lifes more...");
    Panels().CloseLosePanel();
    StepSeconds(1.5);
    EXPECT_FALSE(LosePanelShown()) << "the deeper volume started no second sequence";
}

TEST_F(SurvivalTest, AFallThatLandsWithinTwoSecondsStillOpensTheLosePanel) {
    StoreLives(1);
    Begin();
    Volume<GroundObjTrigger>("Rim", {0, 4, 40}, {4, 3, 4});
    PlayerAt({0, 4, 40});
    Step();
    ASSERT_TRUE(player().fall);
    StepSeconds(1.2);  // down on the ground below
    ASSERT_EQ(player().anim->GetCurrentStateName(), "Falling");
    Volume<GroundObjTrigger>("Floor", {0, 0.5f, 40}, {6, 2, 6});
    Step();
    EXPECT_FALSE(player().fall) << "grounded again";
    Step(20);
    EXPECT_EQ(player().anim->GetCurrentStateName(), "Idle") << "back on its feet";
    StepSeconds(0.38);
    EXPECT_TRUE(LosePanelShown());
    EXPECT_EQ(LifeCountText(), "1Lifes more...");
}

TEST_F(SurvivalTest, AFallVolumeKillsAZombiePutsBackAPersonAndIgnoresABarrel) {
    AddZombie("DynamicZombies", "Zombie", 30);
    using playerscene::Named;
    const Json body = {{"type", "Rigidbody"}, {"constraints", 112}};
    const Json capsule = {
        {"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.7}, {"center", {0, 0.85, 0}}};
    GroupChildren("ReleasedPeople")
        .push_back(
            Named("Person", {{"position", {-30, 0, 0}},
                             {"components", {body, capsule, {{"type", "People"}, {"Released", true}}}}}));
    Scene()["objects"].push_back(
        Named("Barrel", {{"tag", "Barrel"},
                         {"position", {0, 0, -30}},
                         {"components", {body, {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}}));
    Begin();
    for (const glm::vec3 at : {glm::vec3(30, 0, 0), glm::vec3(-30, 0, 0), glm::vec3(0, 0, -30)})
        Volume<GroundObjTrigger>("Fall", at + glm::vec3(0, 1, 0), {4, 3, 4});
    Step();
    EXPECT_TRUE(Person("ReleasedPeople/Person").TriggerGroundObject);
    Step();
    EXPECT_FALSE(Person("ReleasedPeople/Person").TriggerGroundObject) << "put back at its next step";

    EXPECT_EQ(Health("DynamicZombies/Zombie").Health, 0);
    EXPECT_TRUE(Zombie("DynamicZombies/Zombie").Dead);
    EXPECT_FALSE(player().fall);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(SurvivalTest, APlayerColliderWithNoPlayerAboveItIsAnError) {
    Begin();
    tv::Object& stray = Make("Stray");
    stray.SetTag("Player");
    stray.transform().SetPosition({0, 1, -40});
    stray.AddComponent<tv::Rigidbody>();
    stray.AddComponent<tv::SphereCollider>();
    Volume<GroundObjTrigger>("Fall", {0, 1, -40}, {4, 3, 4});
    Step();
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Player"), std::string::npos) << ErrorLines()[0];
    EXPECT_FALSE(player().fall);
}

TEST_F(SurvivalTest, LeavingAGroundVolumeMakesThePlayerCheckWhateverLeft) {
    AddZombie("DynamicZombies", "Zombie", 30);
    Begin();
    Volume<GroundCheck>("Ground", {30, 1, 0}, {4, 3, 4});
    PlaceAt("DynamicZombies/Zombie", 30);
    Step(2);
    EXPECT_GT(Ok("static GroundCheck.count")["value"].get<int>(), 0) << "the zombie's body and its limb";
    EXPECT_FALSE(GroundCheck::isEmpty());

    PlaceAt("DynamicZombies/Zombie", 60);  // leaves while the player stands
    Step(2);
    EXPECT_TRUE(GroundCheck::isEmpty());
    EXPECT_FALSE(player().fall);

    PlaceAt("DynamicZombies/Zombie", 30);
    Step(2);
    PlayerAt(kHigh);
    PlaceAt("DynamicZombies/Zombie", 60);  // leaves while the player is in the air
    Step(2);
    EXPECT_TRUE(player().fall);
    EXPECT_EQ(FallSounds(), 1);
}

TEST_F(SurvivalTest, LeavingAGroundVolumeWithNoPlayerInTheSceneIsAnError) {
    AddZombie("DynamicZombies", "Zombie", 30);
    Begin();
    Volume<GroundCheck>("Ground", {30, 1, 0}, {4, 3, 4});
    Step();
    player().gameObject().SetActive(false);
    PlaceAt("DynamicZombies/Zombie", 60);
    Step();
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("PlayerHeadGo"), std::string::npos) << ErrorLines()[0];
}

TEST_F(SurvivalTest, TheDropAtTheLevelsStartIsNoFall) {
    Scene()["objects"].push_back(playerscene::Named(
        "Crate",
        {{"position", {0, 0.5, -40}},
         {"components", {{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}}));
    Start(3);  // the player 2 m above its place
    Volume<GroundCheck>("Ground", {0, 1, -40}, {4, 3, 4});
    Step();
    Obj("Crate").transform().SetPosition({0, 0.5f, -60});  // leaves while the player drops
    Step(2);
    EXPECT_GT(player().transform().position().y, 1) << "still in the air";
    EXPECT_FALSE(player().fall);
}

TEST_F(SurvivalTest, TheDropOntoTheNewPlaceAfterComingBackIsNoFall) {
    Begin();
    Step(30);
    Volume<GroundCheck>("Ground", {0, 1, 0}, {4, 3, 4});
    Step();
    player().PlayerBack();  // 2 m above a new place: the old volume reports the exit
    Step();
    EXPECT_FALSE(player().fall);
    EXPECT_EQ(FallSounds(), 0);

    StepSeconds(1);  // settled: a fall counts again
    Volume<GroundObjTrigger>("Below", kHigh, {4, 3, 4});
    PlayerAt(kHigh);
    Step();
    EXPECT_TRUE(player().fall);
}

TEST_F(SurvivalTest, ASlowDropOntoTheNewPlaceIsNoFallUntilThePlayerStands) {
    Begin();
    Step(30);
    player().PlayerBack();
    const glm::vec3 above{0, 3, 40};
    for (int i = 0; i < 90; ++i) {  // 1.5 s still coming down, past the first second
        PlayerAt(above);
        Step();
    }
    Volume<GroundObjTrigger>("Below", above, {4, 3, 4});
    Step();
    EXPECT_FALSE(player().fall) << "not yet on the ground since being put here";

    StepSeconds(4);  // over a hole the drop still ends in a fall
    Volume<GroundObjTrigger>("Deep", kHigh, {4, 3, 4});
    PlayerAt(kHigh);
    Step();
    EXPECT_TRUE(player().fall);
}

}  // namespace
}  // namespace tvtest
