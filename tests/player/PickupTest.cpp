// Pickups on the map: each kind raises its counter once at the player's first touch and is gone;
// another collider leaves it lying; a counter that holds no number leaves it lying with an error;
// the drink brings health back and holds the player for 2.9 s; the models turn only in game time.
#include <optional>

#include "SurvivalFixture.h"
#include "player/AddBullets.h"
#include "player/PickupSpin.h"
#include "player/TonicScript.h"

namespace tvtest {
namespace {

// Every test runs the same way: set the HUD and the player up, put a pickup down with Pickup(),
// take a step so that the touch is noticed, then read the HUD, the sounds and the player's flags.
// The helpers reach objects by their scene paths, so a renamed HUD entry breaks them.
class PickupTest : public SurvivalTest {
  protected:
    /// A pickup of `tag` with component T, on the player (or `at`), touched in the next step.
    template <class T>
    tv::Object& Pickup(const std::string& tag, std::optional<glm::vec3> at = std::nullopt) {
        // Lying() looks for exactly this name, so a test that puts down two pickups has to rename
        // one of them.
        tv::Object& p = Make("Pickup");
        p.SetTag(tag);
        p.layer = 12;
        // The default spot is one unit above the player's position, which makes the pickup overlap
        // the player without either of them moving.
        p.transform().SetPosition(at ? *at : player().transform().position() + glm::vec3(0, 1, 0));
        p.AddComponent<tv::SphereCollider>().isTrigger = true;
        p.AddComponent<T>();
        return p;
    }
    bool Lying() { return app::Automation::ResolvePath("Pickup") != nullptr; }
    tv::Text& Counter(const std::string& name) { return *Obj("HUD/" + name).GetComponent<tv::Text>(); }
    // Sets the HUD to empty stocks: counters at "0", the zero images shown and the count images
    // hidden. A pickup then has to flip both images, so neither check can pass on the state left
    // by the level's start.
    void ZeroStocks() {
        for (const char* c : {"txtPistolBullets", "txtShotGunBullets", "txtPunchCount"})
            Counter(c).text = "0";
        for (const char* i : {"ImageShotBulletZero", "ImagePistolBulletsZero", "ImagePunchZero"})
            Obj("HUD/" + std::string(i)).SetActive(true);
        for (const char* i : {"ImageShotBulletCount", "ImagePistolBulletCount", "ImagePunchCount"})
            Obj("HUD/" + std::string(i)).SetActive(false);
    }
    std::vector<std::string> CanvasClips() {
        return Obj("Audio/Canvas").GetComponent<tv::AudioSource>()->voiceClips();
    }
    std::string Alert() { return Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text; }
};

// One row for each tag AddBullets knows. The text in `raised` is what the counter shows when it
// started from "0", so it is also the amount given.
struct KindCase {
    const char* name;
    const char* tag;
    const char* counter;
    const char* raised;
    const char* zero;
    const char* count;
    bool Player::*flag;  // cleared by the pickup; null for none
    const char* alert;
    const char* clip;
};

class PickupKinds : public PickupTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PickupKinds, RaiseTheirCounterOnceAndAreGone) {
    const KindCase& c = GetParam();
    Begin();
    Step(30);
    ZeroStocks();
    // Set beforehand, so that finding it false afterwards proves that the pickup cleared it. The
    // power attack row has a null pointer here and skips both the setting and the check.
    if (c.flag) player().*c.flag = true;
    // Clears what the canvas source was playing, since the clip list is later compared as a whole
    // and must hold the pickup's sound alone.
    Obj("Audio/Canvas").GetComponent<tv::AudioSource>()->Stop();
    // Taken directly before the pickup is made, so a difference after the step could come only
    // from the touch.
    const std::vector<std::string> saved = Dump(SavePath());
    Pickup<AddBullets>(c.tag);
    Step();

    EXPECT_EQ(Counter(c.counter).text, c.raised) << "both of the player's colliders touched it: given once";
    EXPECT_FALSE(Obj(std::string("HUD/") + c.zero).activeSelf());
    EXPECT_TRUE(Obj(std::string("HUD/") + c.count).activeSelf());
    if (c.flag) EXPECT_FALSE(player().*c.flag);
    EXPECT_EQ(Alert(), c.alert);
    EXPECT_EQ(CanvasClips(), std::vector<std::string>{c.clip});
    EXPECT_FALSE(Lying());
    EXPECT_EQ(Dump(SavePath()), saved) << "a raised stock is not saved";
    EXPECT_TRUE(ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Player, PickupKinds,
    ::testing::Values(KindCase{"ShotGunBullets", "ShotGunBullet", "txtShotGunBullets", "15",
                               "ImageShotBulletZero", "ImageShotBulletCount", &Player::InsShotGunBullet,
                               "You get 15 Shot Gun Bullets..!!", "PlayerSounds/GunReloadSound"},
                      KindCase{"PistolBullets", "PistolBullet", "txtPistolBullets", "15",
                               "ImagePistolBulletsZero", "ImagePistolBulletCount", &Player::InsPistolBullet,
                               "You get 15 Pistol Bullets..!!", "PlayerSounds/GunReloadSound"},
                      KindCase{"PowerAttacks", "PowerAttack", "txtPunchCount", "3", "ImagePunchZero",
                               "ImagePunchCount", nullptr, "You get 3 Power Attacks..!!",
                               "PlayerSounds/Empty PowerAttack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupTest, AnotherColliderLeavesItLyingAndGivesNothing) {
    AddZombie("DynamicZombies", "Zombie", 30);
    Begin();
    ZeroStocks();
    // An explicit place keeps the helper from putting the pickup on the player, which would
    // collect it at once.
    Pickup<AddBullets>("PistolBullet", glm::vec3(30, 1, 0));
    // Renamed so that "Pickup" still means the bullets and each of the two can be looked up by
    // itself.
    Pickup<TonicScript>("Tonic", glm::vec3(30, 1, 0)).name = "Drink";
    Step(3);
    EXPECT_TRUE(Lying());
    EXPECT_NE(app::Automation::ResolvePath("Drink"), nullptr);
    EXPECT_EQ(Counter("txtPistolBullets").text, "0");
    EXPECT_FALSE(player().drink);
}

TEST_F(PickupTest, ACounterThatHoldsNoNumberLeavesThePickupLyingWithAnError) {
    Begin();
    Step(30);
    Counter("txtShotGunBullets").text = "lots";
    Pickup<AddBullets>("ShotGunBullet");
    Step();
    EXPECT_TRUE(Lying());
    EXPECT_EQ(Counter("txtShotGunBullets").text, "lots");
    // An assertion rather than an expectation, because the next line reads the first element and
    // an empty list has none.
    ASSERT_FALSE(ErrorLines().empty());
    EXPECT_NE(ErrorLines()[0].find("txtShotGunBullets"), std::string::npos) << ErrorLines()[0];
}

TEST_F(PickupTest, APickupOfNoKnownKindGivesNothingAndIsGone) {
    Begin();
    Step(30);
    ZeroStocks();
    // A tag that matches no kind: the pickup is used up all the same, while the three counters
    // stay at "0".
    Pickup<AddBullets>("Untagged");
    Step();
    EXPECT_FALSE(Lying());
    for (const char* c : {"txtPistolBullets", "txtShotGunBullets", "txtPunchCount"})
        EXPECT_EQ(Counter(c).text, "0");
}

TEST_F(PickupTest, TheDrinkAtTenRestoresHealthAndHoldsThePlayerForItsLength) {
    Begin();
    Step(30);
    // Weapon 2 shows PistolGO. The drink must hide that model and bring it back at the end, so a
    // gun has to be in hand before the touch.
    player().wepon = 2;
    player().ArrangeWepon();
    PlayerHealth().TakeDamage(90);  // places a drink, warns
    // Without this flag set, the later check that the drink clears it would prove nothing.
    ASSERT_TRUE(player().InsTonic);
    Pickup<TonicScript>("Tonic");
    Step();

    EXPECT_FALSE(Lying());
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 100);
    EXPECT_EQ(Alert(), "Energy Restored..!!");
    EXPECT_EQ(Ok("get #PlayerHeadGo HealthScript.LastAlert")["value"], false) << "the warning may come again";
    EXPECT_FALSE(player().InsTonic) << "a new drink may be placed";
    EXPECT_TRUE(player().drink);
    EXPECT_TRUE(Obj("Player/TonicGO").activeSelf());
    EXPECT_FALSE(Obj("Player/PistolGO").activeSelf());
    Step(10);
    EXPECT_EQ(player().anim->GetCurrentStateName(), "Drink");

    // The touch step and the ten after it make 11 × 0.02 = 0.22 s, and 2.62 s more gives 2.84 s,
    // just short of the 2.9 s hold.
    StepSeconds(2.62);  // 2.84 s since the touch
    EXPECT_TRUE(player().drink);
    // This reaches 2.92 s, just past the hold. Together the two checks pin its length to within
    // 0.08 s.
    StepSeconds(0.08);
    EXPECT_FALSE(player().drink);
    EXPECT_FALSE(Obj("Player/TonicGO").activeSelf());
    EXPECT_TRUE(Obj("Player/PistolGO").activeSelf()) << "the chosen gun again";
}

TEST_F(PickupTest, APickupTurnsAndBobsInGameTimeOnly) {
    Begin();
    tv::Object& model = Make("Model");
    model.AddComponent<PickupSpin>();
    StepSeconds(0.5);
    const glm::quat turned = model.transform().rotation();
    const glm::vec3 lifted = model.transform().position();
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // below 0.99 means a turn of more than about 16 degrees. The absolute value is needed because
    // a quaternion and its negative are the same rotation.
    EXPECT_LT(std::abs(glm::dot(turned, glm::quat(1, 0, 0, 0))), 0.99f);
    EXPECT_GT(lifted.y, 0.01f);
    // Steps still run at time scale 0, but game time stands still. The comparisons below are
    // exact, so even a tiny turn or lift would fail.
    tv::Time::timeScale = 0;
    Step(30);
    EXPECT_EQ(model.transform().rotation(), turned);
    EXPECT_EQ(model.transform().position(), lifted);
}

}  // namespace
}  // namespace tvtest
