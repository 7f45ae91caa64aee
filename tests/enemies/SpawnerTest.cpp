/*
 * Walks a player ball into a bush spawner or a respawn trigger and checks what that leaves: the
 * zombies in the group, the spawner object and the error log. A test first sets the static counts
 * and the device class or edits the scene's JSON, then loads the scene, which runs the spawners'
 * Start, and after that moves the ball with WalkTo(), one step per move. Made() reads back the
 * group's members that have a brain. The two spawners differ in one recurring rule: a bush that is
 * refused or broken stays for another visit, while the respawn trigger is removed once the player
 * enters it.
 */
#include <algorithm>
#include <optional>

#include "SpawnerFixture.h"

namespace tvtest {
namespace {

using enemies::DeviceClass;
using Kinds = std::vector<std::string>;

// ---- The bush spawner: kinds by level, stand-downs, caps ----

struct BushCase {
    // Becomes the test's name through the lambda of the instantiation, so it must be unique in its
    // table and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    int level;
    int bushCount;  ///< Player.bushEnemyCount
    int alive;      ///< zombies in the group before the player arrives
    DeviceClass device;
    bool entryStart;
    Kinds made;     ///< empty: the spawner stands down and stays armed
    friend void PrintTo(const BushCase& c, std::ostream* os) { *os << c.name; }
};

class BushWave : public SpawnerTest, public ::testing::WithParamInterface<BushCase> {};

// Tells three outcomes apart: a wave is made and the bush goes, a count of zero makes nothing and
// the bush still goes, or the bush stands down and stays.
TEST_P(BushWave, MakesItsKindsInTurnOrStandsDown) {
    const BushCase& c = GetParam();
    // Set before Load(), so that level, count and class already hold when the spawner's Start
    // runs. SetDevice() replaces the High class chosen in SetUp().
    LoadingScript::Level = c.level;
    Player::bushEnemyCount = c.bushCount;
    SafeZoneTrigger::EntryStart = c.entryStart;
    SetDevice(c.device);
    Load(c.alive);

    WalkTo("Bush");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(MadeKinds(), c.made);
    // Made() skips the bare objects that Load() puts in the group, as they have no Enemy, so the
    // child count is checked as well. With 4 alive and one made the group must hold 5.
    EXPECT_EQ(Group().transform().childCount(), c.alive + static_cast<int>(c.made.size()));
    // An empty list of kinds is ambiguous, and the count settles it: with bushCount 0 the spawner
    // is spent and gone, with bushCount 1 and nothing made it stood down.
    const bool fires = !c.made.empty() || c.bushCount == 0;
    if (fires) {
        EXPECT_EQ(Find("Bush"), nullptr) << "a spawner that fired is gone";
    } else {
        ASSERT_NE(Find("Bush"), nullptr) << "a spawner standing down stays";
        EXPECT_EQ(Ok("get Bush bushEnemyTrigger.EnemyBushRespawn")["value"], false);
    }
}

// Stands for "no zombie made" in the table; whether the bush survives that is worked out in the
// test from bushCount.
const Kinds kNone;

// The alive counts sit on the edges of the limits: Low fires at 4 and stands down at 5, Middle
// still fires at 5, High fires at 10 and stands down at 11. The level rows fix the first kind of
// the wave, and the row with five zombies shows the order wrapping round after the third.
INSTANTIATE_TEST_SUITE_P(
    Spawners, BushWave,
    ::testing::Values(
        BushCase{"Level3StartsWithTheZombieGirl", 3, 2, 0, DeviceClass::High, false, {"ZombieGirl", "WarZombie"}},
        BushCase{"Level2StartsWithYaku", 2, 1, 0, DeviceClass::High, false, {"Yaku"}},
        BushCase{"Level4StartsWithYaku", 4, 2, 0, DeviceClass::High, false, {"Yaku", "ZombieGirl"}},
        BushCase{"Level1CyclesFromTheWarZombie", 1, 5, 0, DeviceClass::High, false,
                 {"WarZombie", "Yaku", "ZombieGirl", "WarZombie", "Yaku"}},
        BushCase{"Level16StartsWithTheWarZombie", 16, 1, 0, DeviceClass::High, false, {"WarZombie"}},
        BushCase{"ACountOfZeroSpendsTheSpawner", 1, 0, 0, DeviceClass::High, false, kNone},
        BushCase{"LowClassFiresWithFourAlive", 1, 1, 4, DeviceClass::Low, false, {"WarZombie"}},
        BushCase{"LowClassStandsDownWithFiveAlive", 1, 1, 5, DeviceClass::Low, false, kNone},
        BushCase{"MiddleClassFiresWithFiveAlive", 1, 1, 5, DeviceClass::Middle, false, {"WarZombie"}},
        BushCase{"HighClassFiresWithTenAlive", 1, 1, 10, DeviceClass::High, false, {"WarZombie"}},
        BushCase{"EveryClassStandsDownWithElevenAlive", 1, 1, 11, DeviceClass::High, false, kNone},
        BushCase{"StandsDownOnLevelMinusOne", -1, 1, 0, DeviceClass::High, false, kNone},
        BushCase{"StandsDownOnceTheSafeZoneEntryBegan", 1, 1, 0, DeviceClass::High, true, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is tested against the zombies alive on entry, not against the total after the wave:
// with 4 alive the Low class still makes both zombies, which leaves 6 in the group.
TEST_F(SpawnerTest, ABushSpawnerStandingDownFiresWhenPassedAgainAfterZombiesDied) {
    SetDevice(DeviceClass::Low);
    Player::bushEnemyCount = 2;
    Load(5);

    // Each pass ends with the ball far away, so the next walk is a fresh entry into the trigger.
    // Two refusals in a row show that standing down does not use the bush up.
    Pass("Bush");
    Pass("Bush");
    EXPECT_TRUE(Made().empty());
    ASSERT_NE(Find("Bush"), nullptr);

    tv::DestroyImmediate(&Group().transform().GetChild(0).gameObject());  // one zombie dies: 4 alive
    WalkTo("Bush");
    EXPECT_EQ(MadeKinds(), (Kinds{"WarZombie", "Yaku"}));
    Step();
    EXPECT_EQ(Find("Bush"), nullptr);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// ---- The respawn trigger: wave sizes by class ----

struct RespawnCase {
    const char* name;
    DeviceClass device;
    int alive;  ///< zombies in the group before the player arrives
    int wave;   ///< Player.DynamicEnemyCount
    bool entryStart;
    int made;
    friend void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }
};

class RespawnWave : public SpawnerTest, public ::testing::WithParamInterface<RespawnCase> {};

// Unlike the bush, which makes its whole wave or none, this trigger trims the wave to the room
// left under the class's limit.
TEST_P(RespawnWave, MakesTheCappedWaveAndVanishes) {
    const RespawnCase& c = GetParam();
    SetDevice(c.device);
    Player::DynamicEnemyCount = c.wave;
    SafeZoneTrigger::EntryStart = c.entryStart;
    Load(c.alive);

    WalkTo("Mission");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(static_cast<int>(Made().size()), c.made);
    EXPECT_EQ(Find("Mission"), nullptr) << "the trigger is gone, zombies made or not";
    // Looked up by tag as well as by name, because the end of a fight is held up by an object with
    // this tag (see FightEnd in TargetTest.cpp).
    EXPECT_TRUE(tv::Object::FindGameObjectsWithTag("MissionEnemyTrigger").empty());
}

// The wave is cut to the limit minus the zombies alive, and not below zero. Low has a limit of 12:
// 10 alive leave room for 2 of 7, 5 alive take all 7, and 13 alive make none. Middle has 16: 10
// alive leave room for 6, and 9 alive take all 7. For High, 20 alive and a wave of 12 are not cut.
INSTANTIATE_TEST_SUITE_P(
    Spawners, RespawnWave,
    ::testing::Values(RespawnCase{"LowClassTenAliveWaveOfSevenMakesTwo", DeviceClass::Low, 10, 7, false, 2},
                      RespawnCase{"LowClassThirteenAliveMakesNone", DeviceClass::Low, 13, 3, false, 0},
                      RespawnCase{"LowClassWholeWaveUpToTwelve", DeviceClass::Low, 5, 7, false, 7},
                      RespawnCase{"MiddleClassTenAliveWaveOfSevenMakesSix", DeviceClass::Middle, 10, 7, false, 6},
                      RespawnCase{"MiddleClassWholeWaveUpToSixteen", DeviceClass::Middle, 9, 7, false, 7},
                      RespawnCase{"MiddleClassSeventeenAliveMakesNone", DeviceClass::Middle, 17, 2, false, 0},
                      RespawnCase{"HighClassTwentyAliveWaveOfTwelveMakesTwelve", DeviceClass::High, 20, 12, false,
                                  12},
                      RespawnCase{"IgnoresTheSafeZoneEntry", DeviceClass::High, 0, 3, true, 3},
                      RespawnCase{"AWaveOfZeroMakesNone", DeviceClass::High, 0, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A player made of two colliders enters the trigger twice in the same step, and the second entry
// must not release another wave.
TEST_F(SpawnerTest, EachSpawnerFiresOnceForTwoPlayerCollidersInOneStep) {
    Player::bushEnemyCount = Player::DynamicEnemyCount = 3;
    Load();
    tv::Object& body = Make("PlayerBody");
    body.SetTag("Player");
    body.AddComponent<tv::SphereCollider>();
    body.AddComponent<tv::Rigidbody>().isKinematic = true;
    for (const char* spawner : {"Bush", "Mission"}) {
        // The body is placed before WalkTo() because that call runs the step; both colliders then
        // begin to overlap together. An offset of 1 m keeps the body's centre inside the 4 m cube,
        // which reaches 2 m from its middle.
        body.transform().SetPosition(Find(spawner)->transform().position() + glm::vec3(1, 0, 0));
        WalkTo(spawner);
        // The group is not emptied between the spawners, so the expected count is a running total:
        // 3 from the bush, then 3 more from the respawn trigger.
        EXPECT_EQ(Made().size(), std::string(spawner) == "Bush" ? 3u : 6u) << spawner;
        EXPECT_EQ(Find(spawner), nullptr);
    }
}

// ---- Who wakes a spawner ----

struct WakeCase {
    const char* tag;
    bool wakes;
};

class Waking : public SpawnerTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(Waking, OnlyThePlayersCollidersWakeASpawner) {
    Player::bushEnemyCount = 1;
    Player::DynamicEnemyCount = 1;
    Load();
    // The tag changes after loading but before the ball reaches a spawner. PlayerBall() finds the
    // ball by name, so it still works under the new tag.
    PlayerBall().SetTag(GetParam().tag);
    WalkTo("Bush");
    WalkTo("Mission");
    // One zombie comes from each spawner when the tag counts as the player's. With another tag
    // both spawners must also still be there.
    const int made = GetParam().wakes ? 2 : 0;
    EXPECT_EQ(static_cast<int>(Made().size()), made);
    EXPECT_EQ(Find("Bush") == nullptr, GetParam().wakes);
    EXPECT_EQ(Find("Mission") == nullptr, GetParam().wakes);
}

INSTANTIATE_TEST_SUITE_P(Spawners, Waking,
                         ::testing::Values(WakeCase{"PlayerHeadGo", true}, WakeCase{"Player", true},
                                           WakeCase{"Enemy", false}, WakeCase{"People", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---- One zombie: spot, effect, group, speed ----

struct SpawnerKind {
    const char* name;
    const char* spawner;  ///< object name in the test scene
    float x;              ///< the spawner's x
    float y;              ///< spawn height
    // Inclusive speed limits for WarZombie, Yaku and ZombieGirl, a pair for each.
    float warMin, warMax, yakuMin, yakuMax, girlMin, girlMax;
    friend void PrintTo(const SpawnerKind& c, std::ostream* os) { *os << c.name; }
};

class EachSpawner : public SpawnerTest, public ::testing::WithParamInterface<SpawnerKind> {
protected:
    /// A wave of `count` from the spawner under test.
    void Release(int count) {
        // Each spawner reads its own count, so both are set and the helper serves either row. The
        // spawner that is not visited makes nothing.
        Player::bushEnemyCount = Player::DynamicEnemyCount = count;
        Load();
        WalkTo(GetParam().spawner);
    }
};

TEST_P(EachSpawner, PutsAwakeZombiesInTheRectangleEachWithItsEffectForFourSeconds) {
    const SpawnerKind& k = GetParam();
    Release(12);
    ASSERT_EQ(Made().size(), 12u);
    // Handles rather than pointers, since the effects are destroyed during the test: get() then
    // gives null where a plain pointer would dangle.
    std::vector<tv::Handle<tv::Object>> effects;
    for (Enemy* zombie : Made()) {
        tv::Object& body = zombie->gameObject();
        EXPECT_TRUE(body.activeInHierarchy()) << "the template is inactive; the copy is woken";
        EXPECT_FALSE(zombie->IsScream);
        const glm::vec3 at = body.transform().position();
        // The rectangle reaches kHalfArea to both sides of the spawner: x from 15 to 25 for the
        // bush at 20, and from -25 to -15 for the respawn trigger at -20.
        EXPECT_GE(at.x, k.x - kHalfArea);
        EXPECT_LE(at.x, k.x + kHalfArea);
        EXPECT_GE(at.z, -kHalfArea);
        EXPECT_LE(at.z, kHalfArea);
        EXPECT_FLOAT_EQ(at.y, k.y);
        EXPECT_EQ(body.transform().eulerAngles(), glm::vec3(0.0f));
        // The zombie templates have no children, so the single child must be the effect.
        ASSERT_EQ(body.transform().childCount(), 1);
        tv::Object& effect = body.transform().GetChild(0).gameObject();
        EXPECT_EQ(effect.transform().position(), at);
        effects.push_back(effect.handle());
    }
    // The two waits bracket the lifetime: at 3.9 s the effects must still exist, at 4.1 s they
    // must be gone.
    StepSeconds(3.9);
    for (const auto& effect : effects) EXPECT_NE(effect.get(), nullptr);
    StepSeconds(0.2);
    for (const auto& effect : effects) EXPECT_EQ(effect.get(), nullptr) << "an effect is destroyed after 4 s";
    EXPECT_EQ(Made().size(), 12u) << "the zombies stay";
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_P(EachSpawner, DrawsEachKindsSpeedFromItsOwnRange) {
    const SpawnerKind& k = GetParam();
    Release(30);
    ASSERT_EQ(Made().size(), 30u);
    std::vector<float> seen;
    for (Enemy* e : Made()) {
        // The last branch takes every name that is not WarZombie or Yaku, which with the standard
        // templates leaves ZombieGirl.
        const auto [lo, hi] = e->Name == "WarZombie" ? std::pair{k.warMin, k.warMax}
                              : e->Name == "Yaku"    ? std::pair{k.yakuMin, k.yakuMax}
                                                     : std::pair{k.girlMin, k.girlMax};
        EXPECT_GE(e->speed, lo) << e->Name;
        EXPECT_LE(e->speed, hi) << e->Name;
        seen.push_back(e->speed);
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates. More than 20
    // distinct values among 30 leaves room for chance repeats, while one fixed speed per kind
    // would give at most 3.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 20) << "speeds are drawn, not fixed";
}

TEST_P(EachSpawner, GivesAnUnknownKind3Point5) {
    // Renames the brains inside the templates, so the speed must follow the Enemy's Name and not
    // the template used. The effect template has no components and is skipped. This has to happen
    // before Release(), which loads the JSON.
    for (Json& zombie : SceneObject("Templates")["children"]) {
        if (zombie.contains("components")) zombie["components"][0]["Name"] = "Ghoul";
    }
    Release(3);
    ASSERT_EQ(Made().size(), 3u);
    for (Enemy* e : Made()) EXPECT_EQ(e->speed, 3.5f) << e->Name;
}

// The ranges differ by spawner as well as by kind: ZombieGirl is the fastest from the bush (4.0 to
// 4.5) but the slowest from the respawn trigger (2.2 to 2.9).
INSTANTIATE_TEST_SUITE_P(Spawners, EachSpawner,
                         ::testing::Values(SpawnerKind{"Bush", "Bush", SpawnerTest::kBushX, 2, 3.2f, 3.8f, 3.5f,
                                                       4.0f, 4.0f, 4.5f},
                                           SpawnerKind{"Respawn", "Mission", SpawnerTest::kMissionX, 1, 2.7f, 3.3f,
                                                       2.9f, 3.5f, 2.2f, 2.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Broken scenes: an error naming the spawner, never a crash; the rest goes on ----

struct BrokenCase {
    const char* name;
    const char* spawner;  ///< the broken one; the other spawner stays whole
    // Edits the spawner's JSON before the scene is loaded, so the fault is there from Start on.
    void (*breakIt)(SpawnerTest::Json& spawnerObject);
    const char* says;     ///< what the error names besides the spawner
    bool goneAfter;       ///< the broken spawner is removed all the same
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenSpawner : public SpawnerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSpawner, LogsAnErrorNamingItAndTheRestOfTheSceneGoesOn) {
    const BrokenCase& c = GetParam();
    c.breakIt(SceneObject(c.spawner));
    Player::bushEnemyCount = Player::DynamicEnemyCount = 2;
    Load();
    // These faults stay silent at Start and are reported when the player enters.
    ASSERT_EQ(ErrorLines(), std::vector<std::string>{});

    WalkTo(c.spawner);
    const std::vector<std::string> errors = ErrorLines();
    // A wave of 2 still gives one error, so the spawner gives up at the first problem instead of
    // reporting it per zombie.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("'") + c.spawner + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    EXPECT_TRUE(Made().empty()) << "nothing half made";
    WalkTo(nullptr);
    EXPECT_EQ(Find(c.spawner) == nullptr, c.goneAfter);

    // The std::string makes this a comparison of text; comparing the two char pointers would
    // compare addresses.
    const char* other = std::string(c.spawner) == "Bush" ? "Mission" : "Bush";
    WalkTo(other);
    EXPECT_EQ(Made().size(), 2u) << "the whole spawner still works";
    // Still the single error from before: the intact spawner added none.
    EXPECT_EQ(ErrorLines().size(), 1u);
}

// Index 1 is Cube2; Cube1 and Cube3 stay, so the area object exists but lacks one corner.
void DropCube2(SpawnerTest::Json& o) {
    SpawnerTest::Json& cubes = o["children"][0]["children"];
    cubes.erase(1);
}
// Component 0 is the box collider and component 1 the spawner script, whose reference is cleared
// here.
void NoWarZombie(SpawnerTest::Json& o) { o["components"][1]["WarZombie"] = nullptr; }
void NoEffect(SpawnerTest::Json& o) { o["components"][1]["RespawnVfx"] = nullptr; }
void NoArea(SpawnerTest::Json& o) { o["components"][1]["TriggerPostion"] = nullptr; }
// The reference resolves, but to the effect template, which has no Enemy. That is a different
// error from a reference that is null.
void TemplateWithoutBrain(SpawnerTest::Json& o) { o["components"][1]["WarZombie"] = "Templates/RespawnVfx"; }

// goneAfter follows the spawner and not the fault: false in the Bush rows, true in the Mission
// rows.
INSTANTIATE_TEST_SUITE_P(
    Spawners, BrokenSpawner,
    ::testing::Values(BrokenCase{"BushWithoutCube2", "Bush", DropCube2, "\"Cube2\"", false},
                      BrokenCase{"RespawnWithoutCube2", "Mission", DropCube2, "\"Cube2\"", true},
                      BrokenCase{"BushWithoutAnArea", "Bush", NoArea, "TriggerPostion", false},
                      BrokenCase{"BushWithoutItsWarZombie", "Bush", NoWarZombie, "WarZombie", false},
                      BrokenCase{"RespawnWithoutItsWarZombie", "Mission", NoWarZombie, "WarZombie", true},
                      BrokenCase{"RespawnWithoutItsEffect", "Mission", NoEffect, "RespawnVfx", true},
                      BrokenCase{"RespawnWithABrainlessTemplate", "Mission", TemplateWithoutBrain, "no Enemy",
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, WithoutAZombieGroupBothSpawnersSaySoAndNothingBreaks) {
    // Index 1 is the "DynamicZombies" group in SceneJson(). Made() cannot be used in this test, as
    // it works on that group.
    Scene()["objects"].erase(1);
    Player::bushEnemyCount = Player::DynamicEnemyCount = 1;
    LoadSceneText(Scene().dump());
    Step();
    const std::vector<std::string> atStart = ErrorLines();
    ASSERT_EQ(atStart.size(), 2u);
    for (const std::string& e : atStart) EXPECT_NE(e.find("DynamicZombies"), std::string::npos) << e;
    WalkTo("Bush");
    WalkTo("Mission");
    // Two errors from Start plus one for each spawner entered.
    EXPECT_EQ(ErrorLines().size(), 4u);
    EXPECT_NE(Find("Bush"), nullptr);
    EXPECT_EQ(Find("Mission"), nullptr) << "a broken respawn trigger never holds its mission open";
}

}  // namespace
}  // namespace tvtest
