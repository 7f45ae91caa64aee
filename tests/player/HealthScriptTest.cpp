// The player's health: the thresholds of a hit in their order, the punch exemption, healing
// capped at 100, and death.
#include "HealthFixture.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tvtest {
namespace {

// One step of a case. The steps run in order on the same player, and a kind other than 'h' is
// applied as AddHealth.
struct HealthOp {
    char kind;  // 'h' hit, 'a' AddHealth
    float amount;
};

struct HealthCase {
    const char* name;
    bool punching;
    std::vector<HealthOp> ops;
    float hitpoint;
    const char* alert;  // the alert box's text at the end
    // Also decides what the test expects of InsTonic, and a drink placed means the "eventually
    // Alert" clip must have been heard.
    int drinksPlaced;
    bool lastAlert;
    bool warned;  // "Important Alert" played
    bool dead;
};

class HealthThresholds : public HealthTest, public ::testing::WithParamInterface<HealthCase> {
  protected:
    // Counts the drinks lying in the level now. The set-up places one itself, so the test compares
    // this count with the one taken after Start instead of expecting an absolute number.
    int Drinks() {
        int n = 0;
        for (tv::Transform* c : Obj("ToolProperties").transform().children())
            n += c->gameObject().name == "Tonic";
        return n;
    }
};

TEST_P(HealthThresholds, EachHitCrossesItsThresholdsInOrder) {
    const HealthCase& c = GetParam();
    Start(3);
    const int drinksBefore = Drinks();
    tv::AudioSource& canvas = *Obj("Audio/Canvas").GetComponent<tv::AudioSource>();
    // Silences the greeting's chime, so that the clips read below come from the steps of the case.
    canvas.Stop();
    Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text = "";  // the level's greeting
    player().PunchAttack = c.punching;
    bool eventually = false, important = false;
    for (const HealthOp& op : c.ops) {
        op.kind == 'h' ? PlayerHealth().TakeDamage(op.amount) : PlayerHealth().AddHealth(op.amount);
        // Read after each step and or-ed together, so a clip counts once it has been heard,
        // whatever the later steps do to the list.
        for (const std::string& v : canvas.voiceClips()) {
            eventually |= v == "CanvasSound/eventually Alert";
            important |= v == "CanvasSound/Important Alert";
        }
    }

    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, c.hitpoint);
    EXPECT_FLOAT_EQ(Obj("HUD/HealthImage").transform().localScale().x, c.hitpoint / 100);
    EXPECT_EQ(Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text, c.alert);
    EXPECT_EQ(Drinks() - drinksBefore, c.drinksPlaced);
    EXPECT_EQ(player().InsTonic, c.drinksPlaced > 0);
    // The clip goes with a placed drink and with healing. In the case that hits for 10 and then
    // adds 30, no drink is placed, but the last step is 'a', so the clip is still expected.
    EXPECT_EQ(eventually, c.drinksPlaced > 0 || c.ops.back().kind == 'a');
    EXPECT_EQ(Ok("get #PlayerHeadGo HealthScript.LastAlert")["value"], c.lastAlert);
    EXPECT_EQ(important, c.warned);
    EXPECT_EQ(player().Dead, c.dead);
    // Each case holds at least one hit, so the splash must be showing at the end unless the punch
    // made the player ignore that hit.
    EXPECT_EQ(Obj("HUD/BloodSplash").activeSelf(), !c.punching) << "every hit restarts the splash";
}

// Health starts at 100. A hit of 80 leaves 20, which places a drink without the warning; 10 more
// leaves 10, which warns but adds no second drink. In the last case 90 leaves 10, healing by 100
// stops at 100, and 90 leaves 10 again. There the first hit has already set the warned flag, so it
// is the final alert text and LastAlert that show the second warning.
INSTANTIATE_TEST_SUITE_P(
    HealthScript, HealthThresholds,
    ::testing::Values(HealthCase{"EightyFromFullPlacesADrink",
                                 false,
                                 {{'h', 80}},
                                 20,
                                 "One Health Drink is found..!!",
                                 1,
                                 false,
                                 false,
                                 false},
                      HealthCase{"ThenTenWarnsWithoutASecondDrink",
                                 false,
                                 {{'h', 80}, {'h', 10}},
                                 10,
                                 "Your health is too low..!!",
                                 1,
                                 true,
                                 true,
                                 false},
                      HealthCase{"ASingleHundredCrossesAllThreeAndKills",
                                 false,
                                 {{'h', 100}},
                                 0,
                                 "Your health is too low..!!",
                                 1,
                                 true,
                                 true,
                                 true},
                      HealthCase{
                          "AnyHitDuringAPunchIsDropped", true, {{'h', 100}}, 100, "", 0, false, false, false},
                      HealthCase{"AddingThirtyAtNinetyStopsAtAHundred",
                                 false,
                                 {{'h', 10}, {'a', 30}},
                                 100,
                                 "Energy Restored..!!",
                                 0,
                                 false,
                                 false,
                                 false},
                      HealthCase{"HealingRearmsTheWarning",
                                 false,
                                 {{'h', 90}, {'a', 100}, {'h', 90}},
                                 10,
                                 "Your health is too low..!!",
                                 1,
                                 true,
                                 true,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthTest, DeathPlaysOnceAndLaterHitsKeepHealthAtZero) {
    Start(3);
    PlayerHealth().TakeDamage(120);
    ASSERT_TRUE(player().Dead);
    // Gives the animator frames to enter "Death" and use up the "Dead" trigger. Without them the
    // last check would still see the trigger of the first hit.
    Step(10);
    EXPECT_EQ(player().anim->GetCurrentStateName(), "Death");
    PlayerHealth().TakeDamage(5);
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 0);
    EXPECT_FALSE(player().anim->GetBool("Dead")) << "no second death trigger";
}

}  // namespace
}  // namespace tvtest
