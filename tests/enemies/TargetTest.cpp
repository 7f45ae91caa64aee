// A zombie's health: hits, the floating bar, death, removal counted once, and the end of a fight
// that frees the trapped people and places the next mission.
#include "EnemyFixture.h"
#include "platform/ui/Canvas.h"

namespace tvtest {
namespace {

class TargetTest : public EnemyTest {
  protected:
    bool BarShown(const std::string& zombie) { return Obj(zombie + "/HealthCanvas").activeSelf(); }
    // The fill's x scale is the share of health left, from 0 to 1.
    float BarScale(const std::string& zombie) {
        return Obj(zombie + "/HealthCanvas/Fill").transform().localScale().x;
    }
};

struct HitCase {
    const char* name;
    int health;  // before the hit
    int amount;
    // Health stored after the hit, which stops at zero: 150 points on 30 leave 0, not -120.
    int left;
    bool dies;
};

class TargetHit : public TargetTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TargetHit, TakesThePointsShowsTheBarFlinchesAndDiesAtZero) {
    const HitCase& c = GetParam();
    AddZombie("DynamicZombies", "Z");
    AddZombie("DynamicZombies", "Other");  // keeps the fight going
    Begin();
    EXPECT_FALSE(BarShown("DynamicZombies/Z"));
    Health("DynamicZombies/Z").Health = c.health;
    tv::AudioSource& voice = *Obj("DynamicZombies/Z/WarZombieAudio").GetComponent<tv::AudioSource>();
    voice.Stop();  // the roar of its spawn leap

    Health("DynamicZombies/Z").TakeDamage(c.amount);

    EXPECT_EQ(Health("DynamicZombies/Z").Health, c.left);
    // The scale is measured against 100, not against the health before the hit: 60 left gives 0.6.
    EXPECT_FLOAT_EQ(BarScale("DynamicZombies/Z"), c.left / 100.0f);
    EXPECT_TRUE(BarShown("DynamicZombies/Z"));
    EXPECT_TRUE(Zombie("DynamicZombies/Z").GutTime) << "every accepted hit flinches, the killing one too";
    EXPECT_EQ(Zombie("DynamicZombies/Z").Dead, c.dies);
    // The voice was stopped above, so this list holds just the sounds of the hit.
    const auto voices = voice.voiceClips();
    if (c.dies) {
        EXPECT_EQ(voices, std::vector<std::string>{"EnemySound/WarZombieDead"})
            << "the death cry cuts the hurt sound";
    } else {
        EXPECT_EQ(voices, std::vector<std::string>{"EnemySound/WarZombieGut"});
    }

    // The removal falls between 2.4 s and 2.6 s after the killing blow; the body must still exist
    // at the first check and be gone at the second.
    StepSeconds(2.4);
    EXPECT_TRUE(Exists("DynamicZombies/Z"));
    StepSeconds(0.2);
    EXPECT_EQ(Exists("DynamicZombies/Z"), !c.dies);
    EXPECT_EQ(Player::KilledEnemy, c.dies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Target, TargetHit,
                         ::testing::Values(HitCase{"AHundredOnAFreshZombie", 100, 100, 0, true},
                                           HitCase{"OverkillStoresZero", 30, 150, 0, true},
                                           HitCase{"APartialHit", 100, 40, 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetTest, ADeadZombieIgnoresHitsAndKeepsItsBarHidden) {
    AddZombie("DynamicZombies", "Z");
    AddZombie("DynamicZombies", "Other");
    Begin();
    Health("DynamicZombies/Z").TakeDamage(100);
    // Long enough for the bar to hide, which takes half a second, and short enough that the body
    // has not been removed.
    StepSeconds(0.6);
    ASSERT_FALSE(BarShown("DynamicZombies/Z"));

    // With health above zero, the refusal below can come only from the zombie being dead and not
    // from an empty health value.
    Health("DynamicZombies/Z").Health = 50;  // as if it had any left
    Health("DynamicZombies/Z").TakeDamage(20);
    EXPECT_EQ(Health("DynamicZombies/Z").Health, 50);
    EXPECT_FALSE(BarShown("DynamicZombies/Z"));
}

TEST_F(TargetTest, TheBarHidesHalfASecondAfterTheEarliestPendingHit) {
    AddZombie("DynamicZombies", "Z");
    Begin();
    Health("DynamicZombies/Z").TakeDamage(10);
    // The second hit comes at 0.3 s and must not restart the timer. If it did, the bar would stay
    // until 0.8 s and the check at 0.54 s would fail.
    StepSeconds(0.3);
    Health("DynamicZombies/Z").TakeDamage(10);
    StepSeconds(0.1);
    EXPECT_TRUE(BarShown("DynamicZombies/Z"));
    StepSeconds(0.14);  // 0.54 s after the first hit
    EXPECT_FALSE(BarShown("DynamicZombies/Z"));
}

TEST_F(TargetTest, AZombieKilledInABlastSpinDropsWithoutADeathAndIsCountedOnce) {
    AddZombie("DynamicZombies", "Z");
    AddZombie("DynamicZombies", "Other");
    Begin();
    // Marks the zombie as spinning from a blast, which holds back the death reaction although its
    // health reaches zero.
    Zombie("DynamicZombies/Z").BarrelBulletHit = true;
    Health("DynamicZombies/Z").TakeDamage(100);
    EXPECT_FALSE(Zombie("DynamicZombies/Z").Dead) << "no death reaction while spinning";
    // Still not Dead: each of these hits starts another removal sequence.
    for (int i = 0; i < 3; ++i) {
        StepSeconds(0.5);
        Health("DynamicZombies/Z").TakeDamage(10);
    }
    // Reaches 4.5 s after the first hit. The last extra hit came at 1.5 s, so its removal, due
    // about 2.5 s later, also falls inside this wait, and the kill must still be counted once.
    StepSeconds(3);
    EXPECT_FALSE(Exists("DynamicZombies/Z"));
    EXPECT_EQ(Player::KilledEnemy, 1);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(TargetTest, AZombieWithoutAHealthBarStillFightsAndDies) {
    // Leaves out both the canvas and the HealthImage reference, so hits and death have to work
    // without a bar.
    ZombieKind bare;
    bare.templateName = "BareZombie";
    bare.healthBar = false;
    RegisterZombie(bare);
    AddZombie("DynamicZombies", "Z", 20, "BareZombie");
    AddZombie("DynamicZombies", "Other");
    Begin();
    // Two hits of 60 cover both paths without a bar: the first leaves 40, the second kills.
    Health("DynamicZombies/Z").TakeDamage(60);
    Health("DynamicZombies/Z").TakeDamage(60);
    StepSeconds(2.6);
    EXPECT_FALSE(Exists("DynamicZombies/Z"));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    bool warned = false;
    for (const auto& l : LogLines())
        warned |= l == "warning: zombie 'DynamicZombies/Z' has no floating health bar";
    EXPECT_TRUE(warned);
}

// ---- the end of a fight ----

struct FightCase {
    const char* name;
    const char* killed;  // group of the zombie killed: "DynamicZombies" or "StaticZombies"
    int otherSpawned;    // other zombies left under "DynamicZombies"
    bool blocker;        // an object tagged "MissionEnemyTrigger"
    int otherGuards;     // other zombies left under "StaticZombies" (-1: no such group)
    int trapped;         // people under "ArrestPeople" (-1: no such group)
    // Expected
    bool followersCalmed;
    bool guardsWoken;
    bool freed;  // trapped people moved to the followers and the next mission placed
};

class FightEnd : public TargetTest, public ::testing::WithParamInterface<FightCase> {};

// Kills one zombie, waits for its removal and checks what the end of the fight did to followers,
// guards, trapped people and the mission count.
TEST_P(FightEnd, FreesThePeopleOnlyWhenEveryOpponentIsGone) {
    const FightCase& c = GetParam();
    const std::string killed = std::string(c.killed) + "/Victim";
    // Groups are added only when the case asks for them, so -1 really tests a scene without the
    // group. They must exist before AddZombie() and AddPerson(), which look them up by name.
    if (c.otherGuards >= 0 || std::string(c.killed) == "StaticZombies") AddGroup("StaticZombies");
    if (c.trapped >= 0) AddGroup("ArrestPeople");
    if (c.blocker) Scene()["objects"].push_back({{"name", "Blocker"}, {"tag", "MissionEnemyTrigger"}});
    AddZombie(c.killed, "Victim");
    for (int i = 0; i < c.otherSpawned; ++i)
        AddZombie("DynamicZombies", "Spawned" + std::to_string(i), 25 + i);
    for (int i = 0; i < c.otherGuards; ++i) AddZombie("StaticZombies", "Guard" + std::to_string(i), 30 + i);
    for (int i = 0; i < c.trapped; ++i) AddPerson("ArrestPeople", "Trapped" + std::to_string(i), false);
    AddPerson("ReleasedPeople", "Follower", true);
    Begin();
    // Set after Begin(), which puts the zombies into plain idle. The brain's flag and the
    // animator's flag are separate, so both are set here and both are checked later.
    for (int i = 0; i < c.otherGuards; ++i) {
        Enemy& guard = Zombie("StaticZombies/Guard" + std::to_string(i));
        guard.IsScream = true;
        guard.anim->SetBool("IsScream", true);
    }
    // Puts the follower in the opposite of the calmed state, so that calming shows up as a change.
    Person("ReleasedPeople/Follower").Released = false;
    Person("ReleasedPeople/Follower").Terrified = true;
    const int missionsBefore = player().Missions;

    Health(killed).TakeDamage(100);
    StepSeconds(2.6);
    ASSERT_FALSE(Exists(killed));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();

    EXPECT_EQ(Person("ReleasedPeople/Follower").Released, c.followersCalmed);
    EXPECT_EQ(Person("ReleasedPeople/Follower").Terrified, !c.followersCalmed);
    for (int i = 0; i < c.otherGuards; ++i) {
        Enemy& guard = Zombie("StaticZombies/Guard" + std::to_string(i));
        EXPECT_EQ(guard.IsScream, !c.guardsWoken);
        EXPECT_EQ(guard.anim->GetBool("IsScream"), !c.guardsWoken);
    }
    const int released = Obj("ReleasedPeople").transform().childCount();
    // The follower is there from the start, hence the 1. std::max turns the -1 for "no such group"
    // into 0 people.
    EXPECT_EQ(released, 1 + (c.freed ? std::max(c.trapped, 0) : 0));
    // Skipped when no one is trapped, as the group may not exist then.
    if (c.trapped > 0) {
        EXPECT_EQ(Obj("ArrestPeople").transform().childCount(), c.freed ? 0 : c.trapped);
    }
    for (int i = 0; c.freed && i < c.trapped; ++i) {
        People& p = Person("ReleasedPeople/Trapped" + std::to_string(i));
        EXPECT_TRUE(p.Released);
        EXPECT_FALSE(p.Terrified);
        // Child 0 is the object that AddPerson() gives the voice.
        EXPECT_EQ(p.transform().GetChild(0).gameObject().GetComponent<tv::AudioSource>()->voiceClips(),
                  std::vector<std::string>{"PeopleSound/Boss Release Clip"})
            << "told twice, heard once";
    }
    EXPECT_EQ(player().Missions, missionsBefore - (c.freed ? 1 : 0))
        << "MissionAllocation once, or not at all";
    // Goes up by one per finished fight, not per person: it is 1 with three people freed and also
    // with no trapped group at all.
    EXPECT_EQ(player().SavedPeople, c.freed ? 1 : 0);
    EXPECT_EQ(Player::KilledEnemy, 1);
}

// The rows show which opponent is considered first. A spawned zombie left over changes nothing. A
// blocker calms the follower but leaves the two guards screaming. Without a blocker the guards are
// woken and the follower stays terrified. With no opponent left, the follower is calmed and the
// mission advances, even without a trapped group.
INSTANTIATE_TEST_SUITE_P(
    Target, FightEnd,
    ::testing::Values(
        //        name                       killed            spawned blocker guards trapped  calmed woken
        //        freed
        FightCase{"SpawnedZombiesRemain", "DynamicZombies", 1, false, -1, 1, false, false, false},
        FightCase{"AMissionBlockerRemains", "DynamicZombies", 0, true, 2, 1, true, false, false},
        FightCase{"ScreamingGuardsAreWoken", "DynamicZombies", 0, false, 2, 1, false, true, false},
        FightCase{"TheLastGuardFreesThePeople", "StaticZombies", 0, false, 0, 1, true, false, true},
        FightCase{"ThreeTrappedPeopleAreAllFreed", "DynamicZombies", 0, false, -1, 3, true, false, true},
        FightCase{"NoTrappedGroupStillAdvances", "DynamicZombies", 0, false, -1, -1, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetTest, TheRemovalWithoutItsRequiredGroupsIsALoggedErrorAfterTheZombieIsGone) {
    // SetUp() adds "DynamicZombies" and "ReleasedPeople" last, so the second from the end is the
    // right one only until AddGroup() appends another object.
    Scene()["objects"].erase(Scene()["objects"].end() - 2);  // "DynamicZombies"
    AddGroup("Holders");
    AddZombie("Holders", "Z");
    Begin();
    Health("Holders/Z").TakeDamage(100);
    StepSeconds(2.6);
    // The missing group must not keep the body in the scene or lose the kill; the failure shows up
    // as one logged error.
    EXPECT_FALSE(Exists("Holders/Z"));
    EXPECT_EQ(Player::KilledEnemy, 1);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("no active object tagged \"DynamicZombies\", which a dead zombie needs"), std::string::npos)
        << ErrorLines()[0];
}

}  // namespace
}  // namespace tvtest
