// The stock bookkeeping the controller relies on: the punch states of the step, the carried
// stocks in the save and the weapon display.
#include "PlayerFixture.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

namespace object = names::object;

// Adds shortcuts for the two places a stock lives, the save column and the HUD counter, so a test
// can check that they move together or apart.
class StocksTest : public PlayerTest {
protected:
    // Reads the store again on each call, so the result is what was really written, whatever the
    // HUD counter shows.
    int Stored(SaveValue v) { return SaveStore::ReadInt(v, DbScript::ConnectionString, EncryptandDecrypt()); }
    std::string Counter(const std::string& name) { return Obj("HUD/" + name).GetComponent<tv::Text>()->text; }
    tv::Animator& Anim() { return *Obj(object::Player).GetComponent<tv::Animator>(); }
};

// The animator state is played directly and neither a button nor the punch flag is touched, so all
// that is checked comes from the step noticing the state.
TEST_F(StocksTest, WhileAPunchPlaysBlowsLandTheFistsGlowAndTheJumpButtonHides) {
    Start(3);
    Anim().Play("CrossPunch");
    Step();
    EXPECT_TRUE(player().PunchAttack);
    EXPECT_FALSE(Obj("HUD/JumpButton").activeSelf());
    EXPECT_TRUE(Obj("Player/LeftFist").GetComponent<tv::ParticleSystem>()->isEmitting());
    EXPECT_TRUE(Obj("Player/RightFist").GetComponent<tv::ParticleSystem>()->isEmitting());
    EXPECT_EQ(Ok("get Player/Action AudioSource.lastPlayed")["value"], GameSceneAudioSourceClips::PlayerPunchSound->name());
}

struct PunchEndCase {
    const char* name;
    bool landed;
    const char* counter;  // after the punch
    int stored;           // Attack.Power after the punch
};

class PunchEnd : public StocksTest, public ::testing::WithParamInterface<PunchEndCase> {};

TEST_P(PunchEnd, SpendsOnePowerAttackOnlyWhenABlowLanded) {
    Start(3);  // the counter shows the carried 10
    // Raised beforehand so that finding it false at the end shows the step cleared it.
    Ok("set #PlayerHeadGo Player.punch true");
    Anim().Play("PunchCombo");
    // The end of a punch is a change between two steps: this one sees the punch playing, the next
    // one sees Idle.
    Step();
    // Set between the two steps, so the step that ends the punch reads it: true takes the counter
    // from 10 to 9, false leaves 10. It belongs to no player instance, which is why its reset is
    // checked below.
    PlayerAtack::Punching = GetParam().landed;
    Anim().Play("Idle");
    Step();
    EXPECT_EQ(Counter("txtPunchCount"), GetParam().counter);
    EXPECT_EQ(Stored(SaveValue::Power), GetParam().stored);
    EXPECT_FALSE(PlayerAtack::Punching);
    EXPECT_FALSE(player().PunchAttack);
    EXPECT_FALSE(player().punch);
    EXPECT_TRUE(Obj("HUD/JumpButton").activeSelf());
    EXPECT_FALSE(Obj("Player/LeftFist").GetComponent<tv::ParticleSystem>()->isEmitting());
}

INSTANTIATE_TEST_SUITE_P(Player, PunchEnd,
                         ::testing::Values(PunchEndCase{"ABlowLanded", true, "9", 9}, PunchEndCase{"NothingHit", false, "10", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StocksTest, TheLastPowerAttackShowsTheZeroImage) {
    // Must be changed before Start, which builds the scene from this description.
    SceneObject("HUD/txtPunchCount")["components"][0]["text"] = "-9";  // 1 with the carried 10
    Start(3);
    EXPECT_TRUE(Obj("HUD/ImagePunchCount").activeSelf());
    Anim().Play("CrossPunch");
    Step();
    PlayerAtack::Punching = true;
    Anim().Play("Idle");
    Step();
    EXPECT_EQ(Counter("txtPunchCount"), "0");
    EXPECT_TRUE(Obj("HUD/ImagePunchZero").activeSelf());
    EXPECT_FALSE(Obj("HUD/ImagePunchCount").activeSelf());
    // The save goes from 10 straight to 0, not to 9: it takes the counter's value instead of
    // losing one itself.
    EXPECT_EQ(Stored(SaveValue::Power), 0);
}

struct DrainCase {
    const char* name;
    const char* property;
    int count;
    SaveValue column;
    int stored;  // after the call; the seed rows hold Pistol 30, Rifle 40, Power 10
};

class Drain : public StocksTest, public ::testing::WithParamInterface<DrainCase> {};

// A count is written only when it is below the stored one: 9 against 10 is saved, 10 against 10 is
// not, and 45 against 30 leaves 30.
TEST_P(Drain, TheStoredStockFollowsTheCounterDownwardOnly) {
    Start(3);
    player().DrainAttackinDB(GetParam().property, GetParam().count);
    EXPECT_EQ(Stored(GetParam().column), GetParam().stored);
    EXPECT_EQ(player().ConnectionString, DbScript::ConnectionString);
}

// The shotgun's stock goes by "ShotGun" though its column is Rifle; passing "Rifle" matches no
// stock, so 40 stays even though 5 is lower.
INSTANTIATE_TEST_SUITE_P(
    Player, Drain,
    ::testing::Values(DrainCase{"PunchBelowIsWritten", "Punch", 9, SaveValue::Power, 9},
                      DrainCase{"PunchEqualIsNot", "Punch", 10, SaveValue::Power, 10},
                      DrainCase{"PistolAboveIsNot", "Pistol", 45, SaveValue::Pistol, 30},
                      DrainCase{"ShotGunNamesTheRifleColumn", "ShotGun", 5, SaveValue::Rifle, 5},
                      DrainCase{"TheColumnNameIsNotAnArgument", "Rifle", 5, SaveValue::Rifle, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// The weapon number is set by hand and ArrangeWepon called directly, so the display is tested
// apart from the order of the weapon cycle.
TEST_F(StocksTest, ChoosingAWeaponSetsItsIconModelAndFlags) {
    Start(3);
    Player& p = player();
    p.wepon = 2;
    p.ArrangeWepon();
    EXPECT_TRUE(p.pistol);
    EXPECT_FALSE(p.rifle);
    EXPECT_TRUE(Obj("HUD/PistolImage").GetComponent<tv::Image>()->enabled());
    EXPECT_FALSE(Obj("HUD/HandImage").GetComponent<tv::Image>()->enabled());
    EXPECT_TRUE(Obj("Player/PistolGO").activeSelf());
    EXPECT_TRUE(Obj("HUD/AimRound").activeSelf());
    // Auto-shoot is on: the fire buttons stay hidden.
    EXPECT_FALSE(Obj("HUD/ShootButton").activeSelf());

    p.wepon = 3;
    // Has to change before ArrangeWepon, which reads it to decide on the fire buttons: hidden for
    // the pistol above, shown for the shotgun here.
    p.AutoShoot = false;
    p.ArrangeWepon();
    EXPECT_TRUE(p.rifle);
    EXPECT_FALSE(Obj("Player/PistolGO").activeSelf());
    EXPECT_TRUE(Obj("Player/RifleGO").activeSelf());
    EXPECT_TRUE(Obj("HUD/ShootButton").activeSelf());
    EXPECT_TRUE(Obj("HUD/ShootButtonLeft").activeSelf());

    // Back to bare hands while standing still after aiming up: upright, same heading.
    Obj(object::Player).transform().SetRotation(tv::math::Euler(-30, 70, 5));
    // Set without firing a shot, so only ArrangeWepon can have ended the pose checked below.
    p.shooting = true;
    p.wepon = 1;
    p.ArrangeWepon();
    EXPECT_FALSE(p.rifle || p.pistol || p.shooting);
    EXPECT_FALSE(Obj("Player/RifleGO").activeSelf());
    // Auto-shoot is still off here, so it is the bare hand that hides the buttons.
    EXPECT_FALSE(Obj("HUD/ShootButton").activeSelf());
    EXPECT_FALSE(Obj("HUD/AimRound").activeSelf());
    EXPECT_TRUE(Obj("HUD/HandImage").GetComponent<tv::Image>()->enabled());
    // The pitch of -30 and the roll of 5 are gone and the heading of 70 is kept; the small
    // tolerance allows for float rounding.
    EXPECT_LT(tv::math::Angle(Obj(object::Player).transform().rotation(), tv::math::Euler(0, 70, 0)), 1e-2f);
}

TEST_F(StocksTest, AutoShootOffHidesItsMarker) {
    Start(3);
    // Shown by hand first, so that the step must be what hides it.
    Obj("HUD/CrossAim").SetActive(true);
    // Only the field changes, without AutoShootNo, so the step itself has to act on it.
    Ok("set #PlayerHeadGo Player.AutoShoot false");
    Step();
    EXPECT_FALSE(Obj("HUD/CrossAim").activeSelf());
}

}  // namespace
}  // namespace tvtest
