// Shots and automatic fire: what a shot spends, stores and places, what it does to what the aim
// meets, auto-shoot's reach and timing, the weapon cycle and auto-shoot on and off.
//
// The target is a whole zombie of the zombie tests' template (brain, health, voice, body), placed
// in the level as a screaming guard: it stands where a test puts it and never strikes. The player
// and the zombie stand on the flat ground; the camera looks along +z at a zombie's chest height,
// and nothing else of the scene has a collider there, so its rays meet only what a test puts in
// front of it. Shots and auto-shoot are called directly, between steps, unless a test steps.
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "enemies/EnemyFixture.h"
#include "enemies/Target.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

using Clips = GameSceneAudioSourceClips;
constexpr float kEye = 0.925f;      // height of the camera: the middle of the zombie's capsule
constexpr float kNearFace = 0.35f;  // from the zombie's axis to the face a ray along +z meets
const glm::vec3 kLimb{6, kEye, 0};  // the limb, from the zombie's feet

class ShootingTest : public EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        using namespace playerscene;
        Json& fields = PlayerFields();
        fields["PistolVfx"] = "Player/PistolGO/Muzzle";
        fields["ShotGunVfx"] = "Player/RifleGO/Muzzle";
        fields["PistolBloodVfx"] = {{"template", "PistolBloodVfx"}};
        fields["ImpactPistolVfx"] = {{"template", "ImpactPistolVfx"}};
        fields["ImpactShotGunVfx"] = {{"template", "ImpactShotGunVfx"}};
        const Json muzzle = {
            {"type", "ParticleSystem"}, {"playOnAwake", false}, {"looping", false}, {"duration", 0.1}};
        SceneObject("Player/PistolGO")["children"] = {WithComponent("Muzzle", muzzle)};
        SceneObject("Player/RifleGO")["children"] = {WithComponent("Muzzle", muzzle)};

        // Everything a ray can meet waits out of sight until a test puts it in front of the camera.
        auto box = [](bool trigger) {
            return Json{{"type", "BoxCollider"}, {"size", {2, 2, 1}}, {"isTrigger", trigger}};
        };
        auto away = [](const std::string& name, Json extra) {
            extra["position"] = {0, -200, 0};
            return Named(name, std::move(extra));
        };
        Json& objects = Scene()["objects"];
        // The limb is a solid hitbox with a body of its own, as the bones an animation carries
        // have, so that a ray reports the limb and the shot finds the Target above it.
        objects.push_back(away(
            "Zombie", {{"template", "TestZombie"},
                       {"children",
                        {Named("Limb", {{"tag", "Enemy"},
                                        {"position", {kLimb.x, kLimb.y, kLimb.z}},
                                        {"components",
                                         {{{"type", "Rigidbody"}, {"isKinematic", true}}, box(false)}}})}}}));
        objects.push_back(
            away("Block", {{"tag", "TriggerBlock"}, {"layer", 2}, {"components", {box(false)}}}));
        objects.push_back(away("Wall", {{"components", {box(false)}}}));
        objects.push_back(away("HighWall", {{"layer", 5}, {"components", {box(false)}}}));
        objects.push_back(away("Volume", {{"components", {box(true)}}}));
    }

    void Load(int level) {
        RegisterPlayerTemplate(Named("PistolBloodVfx", {{"tag", "Blood"}}));
        RegisterPlayerTemplate(Named("ImpactPistolVfx", {{"tag", "PistolImpact"}}));
        RegisterPlayerTemplate(Named("ImpactShotGunVfx", {{"tag", "ShotGunImpact"}}));
        PlayerTest::Load(level);
        // A guard screaming from its start, as a mission's placed zombies do: it neither turns,
        // nor moves, nor attacks.
        Ok("set Zombie Enemy.IsScream true");
    }
    void Start(int level) {
        Load(level);
        Step();
        // The player stands still off the line of sight; nothing is stepped unless a test steps.
        Obj("Player").transform().SetPosition({0, 0, 0});
        Aim({30, kEye, -10});
        Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text = "";
    }
    static Json Named(const std::string& name, Json extra = Json::object()) {
        return playerscene::Named(name, std::move(extra));
    }

    /// The camera at `from`, looking along +z.
    void Aim(glm::vec3 from) {
        tv::Transform& view = Obj("Main Camera").transform();
        view.SetPosition(from);
        view.SetRotation(glm::quat(1, 0, 0, 0));
    }
    /// Puts the named target `ahead` metres in front of the camera ("Zombie": its chest; "Limb":
    /// the zombie's limb; "Zombie behind Volume": the zombie with a trigger volume 5 m before it).
    void Place(const std::string& target, float ahead) {
        const glm::vec3 eye = Obj("Main Camera").transform().position();
        const glm::vec3 at = eye + glm::vec3(0, 0, ahead);
        const glm::vec3 chest{0, kEye, 0};
        if (target == "Zombie") {
            Obj("Zombie").transform().SetPosition(at - chest);
        } else if (target == "Limb") {
            Obj("Zombie").transform().SetPosition(at - kLimb);
        } else if (target == "Zombie behind Volume") {
            Obj("Zombie").transform().SetPosition(at - chest);
            Obj("Volume").transform().SetPosition(at - glm::vec3(0, 0, 5));
        } else if (!target.empty()) {
            Obj(target).transform().SetPosition(at);
        }
    }
    void Choose(float wepon) {
        Player& p = player();
        while (p.wepon != wepon) p.WeponChange();
    }

    int Stored(SaveValue v) { return SaveStore::ReadInt(v, DbScript::ConnectionString, EncryptandDecrypt()); }
    tv::Text& Counter(const std::string& name) { return *Obj("HUD/" + name).GetComponent<tv::Text>(); }
    std::string Alert() { return Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text; }
    int Health() { return Obj("Zombie").GetComponent<Target>()->Health; }
    int Pickups() { return Obj("ToolProperties").transform().childCount(); }
    std::string LastAction() { return Ok("get Player/Action AudioSource.lastPlayed")["value"]; }
    static std::size_t Count(const char* tag) { return tv::Object::FindGameObjectsWithTag(tag).size(); }
};

struct ShotCase {
    const char* name;
    float wepon;          // 1 hand, 2 pistol, 3 shotgun
    const char* counter;  // the gun's counter (the pistol's for the hand) before the shot; the save
                          // holds Pistol 30, Rifle 40
    const char* target;   // what lies `ahead` of the camera, or "" for nothing
    float ahead;
    // After the shot:
    const char* counterAfter;
    int stored;  // the gun's save column
    int health;  // the zombie's
    int blood, pistolImpacts, shotGunImpacts;
    const char* alert;             // AlertText ("" untouched)
    bool pickup;                   // a replenishment pickup placed
    bool pose;                     // `shooting`
    const tv::AudioClipRef* clip;  // last clip on the action source; null: none
};

class Shot : public ShootingTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Shot, SpendsStoresPlacesAndHurtsAsTheWeaponCounterAndTargetSay) {
    const ShotCase& c = GetParam();
    Start(3);
    Player& p = player();
    Choose(c.wepon);
    const bool shotgun = c.wepon == 3;
    const char* counterName = shotgun ? "txtShotGunBullets" : "txtPistolBullets";
    const SaveValue column = shotgun ? SaveValue::Rifle : SaveValue::Pistol;
    Counter(counterName).text = c.counter;
    Place(c.target, c.ahead);
    const int pickupsBefore = Pickups();

    p.Shoot();

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(Counter(counterName).text, c.counterAfter);
    EXPECT_EQ(Stored(column), c.stored);
    EXPECT_EQ(Health(), c.health);
    EXPECT_EQ(Count("Blood"), static_cast<std::size_t>(c.blood));
    EXPECT_EQ(Count("PistolImpact"), static_cast<std::size_t>(c.pistolImpacts));
    EXPECT_EQ(Count("ShotGunImpact"), static_cast<std::size_t>(c.shotGunImpacts));
    EXPECT_EQ(Alert(), c.alert);
    EXPECT_EQ(Pickups() - pickupsBefore, c.pickup ? 1 : 0);
    EXPECT_EQ(shotgun ? p.InsShotGunBullet : p.InsPistolBullet, c.pickup);
    EXPECT_EQ(p.shooting, c.pose);
    EXPECT_EQ(Obj("Player").GetComponent<tv::Animator>()->GetBool("Back"), c.pose);
    EXPECT_EQ(LastAction(), c.clip ? (*c.clip)->name() : "");
    if (c.wepon != 1) {
        const char* gun = shotgun ? "Player/RifleGO/Muzzle" : "Player/PistolGO/Muzzle";
        EXPECT_EQ(Obj(gun).GetComponent<tv::ParticleSystem>()->isPlaying(), c.pose);
    }
}

const char* const kPistolFound = "15 Pistol Bullets found...";
const char* const kShotGunFound = "15 Shot Gun Bullets found...";
const char* const kHelpZone = "go inside the \"help zone\"...!!";

INSTANTIATE_TEST_SUITE_P(
    Player, Shot,
    ::testing::Values(
        // name, wepon, counter, target, ahead | counter, stored, health, blood, pistol, shotgun impacts,
        // alert, pickup, pose, clip
        ShotCase{"PistolHitsAZombie", 2, "45", "Zombie", 20, "44", 30, 60, 1, 0, 0, "", false, true,
                 &Clips::PlayerPistolSound},
        ShotCase{"ShotGunHitsAZombie", 3, "41", "Zombie", 20, "40", 40, 40, 1, 0, 0, "", false, true,
                 &Clips::PlayerShotGunSound},
        ShotCase{"ALimbHurtsItsZombie", 2, "45", "Limb", 20, "44", 30, 60, 1, 0, 0, "", false, true,
                 &Clips::PlayerPistolSound},
        ShotCase{"AZombieBeyondThirtyOnlyTakesAnImpact", 3, "41", "Zombie", 40, "40", 40, 100, 0, 0, 1, "",
                 false, true, &Clips::PlayerShotGunSound},
        ShotCase{"TheCounterFallingBelowTheSaveIsStored", 2, "30", "Wall", 20, "29", 29, 100, 0, 1, 0, "",
                 false, true, &Clips::PlayerPistolSound},
        ShotCase{"FiveLeftPlacesAPickup", 2, "6", "", 0, "5", 5, 100, 0, 0, 0, kPistolFound, true, true,
                 &Clips::PlayerPistolSound},
        ShotCase{"TheLastShell", 3, "1", "Zombie", 20, "0", 0, 40, 1, 0, 0, kShotGunFound, true, true,
                 &Clips::PlayerShotGunSound},
        ShotCase{"AnEmptyPistolIsRefused", 2, "0", "Zombie", 20, "0", 30, 100, 0, 0, 0,
                 "Pistol Bullets is Exhausted.. !!!", false, false, &Clips::PlayerPistolSoundEmpty},
        ShotCase{"AnEmptyShotGunIsRefused", 3, "-2", "Wall", 20, "-2", 40, 100, 0, 0, 0,
                 "Shot Gun Bullets is Exhausted.. !!!", false, false, &Clips::PlayerShotGunSoundEmpty},
        ShotCase{"ABlockerSendsThePlayerToTheHelpZone", 3, "20", "Block", 20, "19", 19, 100, 0, 0, 1,
                 kHelpZone, false, true, &Clips::PlayerShotGunSound},
        ShotCase{"LayerFiveIsMetOnlyByTheLongRay", 2, "45", "HighWall", 20, "44", 30, 100, 0, 1, 0, "", false,
                 true, &Clips::PlayerPistolSound},
        ShotCase{"ATriggerIsMetOnlyByTheLongRay", 2, "45", "Volume", 20, "44", 30, 100, 0, 1, 0, "", false,
                 true, &Clips::PlayerPistolSound},
        ShotCase{"TheShotPassesThroughATrigger", 2, "45", "Zombie behind Volume", 20, "44", 30, 60, 1, 0, 0,
                 "", false, true, &Clips::PlayerPistolSound},
        ShotCase{"BareHandsHurtNoZombie", 1, "30", "Zombie", 20, "30", 30, 100, 0, 0, 0, "", false, false,
                 nullptr},
        ShotCase{"BareHandsStillMeetABlocker", 1, "30", "Block", 20, "30", 30, 100, 0, 0, 0, kHelpZone, false,
                 false, nullptr},
        ShotCase{"BareHandsMarkNoWall", 1, "30", "Wall", 20, "30", 30, 100, 0, 0, 0, "", false, false,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootingTest, BloodFacesTheShooterRidesOnTheZombieAndGoesAfterTwoSeconds) {
    Start(3);
    Choose(2);
    player().AutoShootNo();
    Place("Zombie", 20);
    player().Shoot();
    std::vector<tv::Object*> blood = tv::Object::FindGameObjectsWithTag("Blood");
    ASSERT_EQ(blood.size(), 1u);
    tv::Transform& b = blood[0]->transform();
    EXPECT_EQ(b.parent(), &Obj("Zombie").transform());
    EXPECT_NEAR(b.position().z, -10 + 20 - kNearFace, 1e-3f);  // the zombie's near face
    EXPECT_LT(glm::distance(b.forward(), glm::vec3(0, 0, -1)), 1e-3f);

    StepSeconds(1.9);
    EXPECT_EQ(Count("Blood"), 1u);
    StepSeconds(0.2);
    EXPECT_EQ(Count("Blood"), 0u);
}

TEST_F(ShootingTest, AnImpactLiesUnparentedAlongTheNormalForTwoSeconds) {
    Start(3);
    Choose(3);
    player().AutoShootNo();
    Place("Wall", 20);
    player().Shoot();
    std::vector<tv::Object*> impact = tv::Object::FindGameObjectsWithTag("ShotGunImpact");
    ASSERT_EQ(impact.size(), 1u);
    EXPECT_EQ(impact[0]->transform().parent(), nullptr);
    EXPECT_LT(glm::distance(impact[0]->transform().forward(), glm::vec3(0, 0, -1)), 1e-3f);
    StepSeconds(2.1);
    EXPECT_EQ(Count("ShotGunImpact"), 0u);
}

TEST_F(ShootingTest, OnePickupAtATimeUntilItIsCollected) {
    Start(3);
    Choose(2);
    player().AutoShootNo();
    Counter("txtPistolBullets").text = "6";
    const int before = Pickups();
    for (int i = 0; i < 4; ++i) player().Shoot();  // leaves 5, 4, 3, 2
    EXPECT_EQ(Counter("txtPistolBullets").text, "2");
    EXPECT_EQ(Pickups() - before, 1);
    EXPECT_EQ(Stored(SaveValue::Pistol), 2);

    player().InsPistolBullet = false;  // collected
    player().Shoot();
    EXPECT_EQ(Pickups() - before, 2);
    EXPECT_TRUE(player().InsPistolBullet);
}

TEST_F(ShootingTest, EachShotEndsItsOwnPoseSevenSecondsLater) {
    Start(3);
    Choose(2);
    player().AutoShootNo();
    player().Shoot();
    StepSeconds(3);
    player().Shoot();
    StepSeconds(4.1);  // the first shot's pose ends, taking the second's with it
    EXPECT_FALSE(player().shooting);
    player().Shoot();
    EXPECT_TRUE(player().shooting);
    StepSeconds(3);  // the second shot's sequence ends this one too
    EXPECT_FALSE(player().shooting);
    EXPECT_FALSE(Obj("Player").GetComponent<tv::Animator>()->GetBool("Back"));
}

struct RefusedCase {
    const char* name;
    const char* flag;
    const char* alert;
};

class Refused : public ShootingTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, ADrinkingOrPunchingPlayerDoesNotShoot) {
    Start(3);
    Choose(2);
    Place("Zombie", 20);
    Ok(std::string("set #PlayerHeadGo Player.") + GetParam().flag + " true");
    player().Shoot();
    EXPECT_EQ(Alert(), GetParam().alert);
    EXPECT_EQ(Counter("txtPistolBullets").text, "30");
    EXPECT_EQ(Health(), 100);
    EXPECT_FALSE(player().shooting);
    EXPECT_EQ(LastAction(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Player, Refused,
    ::testing::Values(RefusedCase{"Drinking", "drink", "Now Your Body Getting Energy..."},
                      RefusedCase{"Punching", "punch", "Power Attack is Running ... !!!"},
                      RefusedCase{"PowerPunchLanding", "PunchAttack", "Power Attack is Running ... !!!"},
                      RefusedCase{"Dead", "Dead", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootingTest, ACounterThatIsNotANumberIsLoggedAndChangesNothing) {
    Start(3);
    Choose(2);
    player().AutoShootNo();
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    Counter("txtPistolBullets").text = "12x";
    Failed("call #PlayerHeadGo Player.Shoot");
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Player.txtPistolBullets does not hold a whole number: \"12x\""),
              std::string::npos);
    EXPECT_EQ(Counter("txtPistolBullets").text, "12x");
    EXPECT_EQ(Health(), 100);
    EXPECT_FALSE(player().shooting);

    // Auto-shoot reads the same counter every step: each step logs, and the game goes on.
    player().AutoShootYes();
    Step(3);
    EXPECT_EQ(ErrorLines().size(), 4u);
    Counter("txtPistolBullets").text = "12";
    Step();
    EXPECT_EQ(ErrorLines().size(), 4u);
    EXPECT_EQ(Counter("txtPistolBullets").text, "11");
}

struct ReachCase {
    const char* name;
    float wepon;
    float sideways;  // x of the camera and the zombie; the player stands at x 0 on the same ground
    float ahead;     // of the zombie before the camera
    float lift;      // camera and zombie above the player
    bool fires;
    int health;
};

class Reach : public ShootingTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, AutoShootFiresWithinReachInTheXYPlane) {
    const ReachCase& c = GetParam();
    Start(3);
    Choose(c.wepon);
    Aim({c.sideways, kEye + c.lift, -10});
    Place("Zombie", c.ahead);
    const std::string counter = c.wepon == 2 ? "txtPistolBullets" : "txtShotGunBullets";
    const std::string full = Counter(counter).text;

    player().Fun_AutoShoot();

    EXPECT_EQ(Counter(counter).text != full, c.fires);
    EXPECT_EQ(Health(), c.health);
    EXPECT_EQ(Obj("HUD/CrossAim").activeSelf(), !c.fires);
    EXPECT_EQ(player().HitRatio, c.wepon == 2 ? 10 : 7);
    EXPECT_EQ(player().hitting.gameObject(), &Obj("Zombie"));
    EXPECT_FLOAT_EQ(player().BulletExitDuration, c.fires ? 0 : 1.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Player, Reach,
    ::testing::Values(ReachCase{"PistolReachesTen", 2, 9.9f, 20, 0, true, 60},
                      ReachCase{"ShotGunFallsShortOfTen", 3, 9.9f, 20, 0, false, 100},
                      ReachCase{"ShotGunReachesSeven", 3, 6.9f, 20, 0, true, 40},
                      ReachCase{"PistolFallsShortAtTenAndAHalf", 2, 10.5f, 20, 0, false, 100},
                      // z is not compared: 40 m ahead passes, but the shot that hurts stops at 30.
                      ReachCase{"FortyAheadIsFiredAtAndUnhurt", 2, 0, 40, 3, true, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootingTest, TheFortyMetreShotMarksTheZombieWithAnImpact) {
    Start(3);
    Choose(2);
    Aim({0, kEye + 3, -10});
    Place("Zombie", 40);
    player().Fun_AutoShoot();
    std::vector<tv::Object*> impact = tv::Object::FindGameObjectsWithTag("PistolImpact");
    ASSERT_EQ(impact.size(), 1u);
    EXPECT_NEAR(impact[0]->transform().position().z, 30 - kNearFace, 1e-3f);
    EXPECT_EQ(Count("Blood"), 0u);
}

TEST_F(ShootingTest, AutoShootWaitsBulletTimeBetweenShots) {
    Start(3);
    Choose(2);
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    Player& p = player();
    p.Fun_AutoShoot();
    EXPECT_EQ(Counter("txtPistolBullets").text, "29");
    for (int i = 0; i < 9; ++i) p.Fun_AutoShoot();  // 0.18 s
    EXPECT_EQ(Counter("txtPistolBullets").text, "29");
    p.Fun_AutoShoot();
    p.Fun_AutoShoot();
    EXPECT_EQ(Counter("txtPistolBullets").text, "28");
    EXPECT_EQ(Health(), 20);
}

TEST_F(ShootingTest, AutoShootLeavesADeadZombieAndShowsTheMarker) {
    Start(3);
    Choose(2);
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    Obj("Zombie").GetComponent<Target>()->TakeDamage(100);  // its body is thrown at the next step
    ASSERT_TRUE(Zombie("Zombie").Dead);
    player().Fun_AutoShoot();
    EXPECT_EQ(player().hitting.gameObject(), &Obj("Zombie"));
    EXPECT_EQ(Counter("txtPistolBullets").text, "30");
    EXPECT_TRUE(Obj("HUD/CrossAim").activeSelf());
}

// What counts is the health left: a zombie killed while a blast spins it never gets the dead
// flag, yet it is not worth a bullet either.
TEST_F(ShootingTest, AutoShootLeavesAZombieAtNoHealthThoughNotMarkedDead) {
    Start(3);
    Choose(2);
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    Zombie("Zombie").BarrelBulletHit = true;
    Obj("Zombie").GetComponent<Target>()->TakeDamage(100);
    ASSERT_FALSE(Zombie("Zombie").Dead);
    ASSERT_EQ(Health(), 0);
    player().Fun_AutoShoot();
    EXPECT_EQ(Counter("txtPistolBullets").text, "30");
    EXPECT_TRUE(Obj("HUD/CrossAim").activeSelf());
}

struct MarkerCase {
    const char* name;
    const char* target;
    bool shown;
};

class Marker : public ShootingTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, AutoShootMarksWhatItWillNotFireAt) {
    Start(3);
    Choose(2);
    Obj("HUD/CrossAim").SetActive(!GetParam().shown);
    Place(GetParam().target, 10);
    player().Fun_AutoShoot();
    EXPECT_EQ(Obj("HUD/CrossAim").activeSelf(), GetParam().shown);
    EXPECT_EQ(Counter("txtPistolBullets").text, "30");
}

INSTANTIATE_TEST_SUITE_P(
    Player, Marker,
    ::testing::Values(MarkerCase{"ABlocker", "Block", true}, MarkerCase{"AWall", "Wall", false},
                      MarkerCase{"Nothing", "", false},
                      // The aim's mask leaves out layer 5 and trigger volumes.
                      MarkerCase{"LayerFive", "HighWall", false}, MarkerCase{"ATrigger", "Volume", false},
                      MarkerCase{"AZombieOutOfReachBehindATrigger", "Zombie behind Volume", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootingTest, AutoShootHoldsFireWhileThePlayerDrinksOrPunchesOrHoldsTheHand) {
    Start(3);
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    Player& p = player();
    Obj("HUD/CrossAim").SetActive(true);
    p.Fun_AutoShoot();  // the hand: the marker keeps its state
    EXPECT_TRUE(Obj("HUD/CrossAim").activeSelf());
    Choose(2);
    p.drink = true;
    p.Fun_AutoShoot();
    p.drink = false;
    p.punch = true;
    p.Fun_AutoShoot();
    EXPECT_EQ(Counter("txtPistolBullets").text, "30");
    EXPECT_EQ(p.HitRatio, 10);  // the reach is taken before the hold
}

TEST_F(ShootingTest, AnEmptyGunIsRemindedAtOnceThenEveryTwoAndAHalfSecondsOfAiming) {
    Start(3);
    Choose(3);
    Counter("txtShotGunBullets").text = "0";
    Aim({5, kEye, -10});
    Player& p = player();
    p.Fun_AutoShoot();  // nothing in sight: no time gathers
    EXPECT_EQ(Alert(), "");
    EXPECT_EQ(p.ASEmptySGBulletTime, 4);

    Place("Zombie", 10);
    p.Fun_AutoShoot();  // 4 s gathered at level start: at once
    EXPECT_EQ(Alert(), "Shot Gun Bullets is Exhausted.. !!!");
    EXPECT_EQ(LastAction(), Clips::PlayerShotGunSoundEmpty->name());
    EXPECT_EQ(p.ASEmptySGBulletTime, 0);
    EXPECT_EQ(p.ASEmptyPistolBulletTime, 4);

    Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text = "";
    for (int i = 0; i < 120; ++i) p.Fun_AutoShoot();  // 2.4 s
    EXPECT_EQ(Alert(), "");
    for (int i = 0; i < 10; ++i) p.Fun_AutoShoot();
    EXPECT_EQ(Alert(), "Shot Gun Bullets is Exhausted.. !!!");
    EXPECT_EQ(Counter("txtShotGunBullets").text, "0");
    EXPECT_EQ(Health(), 100);
}

TEST_F(ShootingTest, AutoShootFiresThroughThePhysicsStep) {
    Start(3);
    Choose(2);
    Obj("Player").GetComponent<tv::Rigidbody>()->isKinematic = true;
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    Step(25);  // 0.5 s: a shot at once, then one every 0.2 s
    EXPECT_EQ(Counter("txtPistolBullets").text, "27");
    EXPECT_EQ(Health(), 0);
}

// The last opponent shot down ends the fight: no bullet goes after the thrown body, and the zombie
// is removed, counted and the next mission placed.
TEST_F(ShootingTest, AZombieShotDownIsRemovedAndEndsTheFight) {
    Start(3);
    Choose(3);
    Obj("Player").GetComponent<tv::Rigidbody>()->isKinematic = true;
    Aim({5, kEye, -10});
    Place("Zombie", 10);
    const int missions = player().Missions;
    Step(25);  // 0.5 s: a shell at once and one 0.36 s later, 120 hit points
    ASSERT_TRUE(Zombie("Zombie").Dead);
    EXPECT_EQ(Counter("txtShotGunBullets").text, "38");
    StepSeconds(2.5);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(Counter("txtShotGunBullets").text, "38");
    EXPECT_FALSE(Exists("Zombie"));
    EXPECT_EQ(Player::KilledEnemy, 1);
    EXPECT_EQ(player().Missions, missions - 1);
}

TEST_F(ShootingTest, TheWeaponCycleRunsHandPistolShotGunHand) {
    Start(3);
    Player& p = player();
    p.AutoShootNo();
    const struct {
        float wepon;
        bool pistol, rifle, fireButtons;
        const char* icon;
    } cycle[] = {{2, true, false, true, "HUD/PistolImage"},
                 {3, false, true, true, "HUD/RifleImage"},
                 {1, false, false, false, "HUD/HandImage"},
                 {2, true, false, true, "HUD/PistolImage"}};
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.wepon);
        p.WeponChange();
        EXPECT_EQ(p.wepon, step.wepon);
        EXPECT_EQ(p.pistol, step.pistol);
        EXPECT_EQ(p.rifle, step.rifle);
        EXPECT_EQ(Obj("HUD/ShootButton").activeSelf(), step.fireButtons);
        EXPECT_EQ(Obj("HUD/ShootButtonLeft").activeSelf(), step.fireButtons);
        EXPECT_TRUE(Obj(step.icon).GetComponent<tv::Image>()->enabled());
    }
    // From the shotgun back to the hand ends the firing pose.
    p.WeponChange();
    p.Shoot();
    EXPECT_TRUE(p.shooting);
    p.WeponChange();
    EXPECT_EQ(p.wepon, 1);
    EXPECT_FALSE(p.shooting);

    p.Dead = true;
    p.WeponChange();
    EXPECT_EQ(p.wepon, 1);
    EXPECT_FALSE(p.pistol);
}

TEST_F(ShootingTest, AutoShootOffShowsTheFireButtonsOnlyWithAGun) {
    Start(3);
    Player& p = player();
    EXPECT_TRUE(p.AutoShoot);
    p.AutoShootNo();
    EXPECT_FALSE(p.AutoShoot);
    EXPECT_FALSE(Obj("HUD/EnableAutoShoot").activeSelf());
    EXPECT_TRUE(Obj("HUD/DisableAutoShoot").activeSelf());
    EXPECT_FALSE(Obj("HUD/ShootButton").activeSelf());

    Choose(3);
    p.AutoShootYes();
    EXPECT_FALSE(Obj("HUD/ShootButton").activeSelf());
    p.AutoShootNo();
    EXPECT_TRUE(Obj("HUD/ShootButton").activeSelf());
    EXPECT_TRUE(Obj("HUD/ShootButtonLeft").activeSelf());
}

TEST_F(ShootingTest, WaitAlertEndsDrinkingByName) {
    Start(3);
    Player& p = player();
    p.drink = true;
    Obj("Player/TonicGO").SetActive(true);
    Ok("call #PlayerHeadGo Player.WaitAlert");
    StepSeconds(2.8);
    EXPECT_TRUE(p.drink);
    StepSeconds(0.2);
    EXPECT_FALSE(p.drink);
    EXPECT_FALSE(Obj("Player/TonicGO").activeSelf());
}

TEST_F(ShootingTest, EveryOperationOfTheWeaponsCanBeCalledByName) {
    Start(3);
    for (const char* op : {"Shoot", "Fun_AutoShoot", "AutoShootYes", "AutoShootNo", "WeponChange",
                           "ArrangeWepon", "LoadAttackProperties", "ShootingTime", "WaitAlert"}) {
        EXPECT_NE(Obj("Player").GetComponent<Player>()->type().FindOperation(op), nullptr) << op;
    }
}

}  // namespace
}  // namespace tvtest
