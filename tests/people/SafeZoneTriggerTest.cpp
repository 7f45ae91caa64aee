// The safe house's triggers: the gate's turn-away and entry, the walk from waypoint to waypoint
// for the player and the people, the win and its panel, and broken chains.
#include "RescueFixture.h"

namespace tvtest {
namespace {

using Clips = GameSceneAudioSourceClips;
namespace object = names::object;

// Adds a Begin that hides the base one and by default supplies the follower the gate asks for.
// Tests that place their own people pass false or call RescueTest::Begin directly.
class SafeZone : public RescueTest {
  protected:
    /// A calm follower far from the house, so the gate lets the player in.
    void Begin(bool follower = true) {
        // Walkers are written into the scene's JSON, so they have to be added before the base
        // Begin.
        if (follower) AddWalker("ReleasedPeople", "Follower", {30, 0, 30}, true);
        RescueTest::Begin();
        // Placed again once the scene runs, which also zeroes its velocity. At (30, 30) it is
        // outside all the house's volumes, so it sets off no trigger by itself.
        if (follower) Put("ReleasedPeople/Follower", {30, 0, 30});
    }
    tv::Animator& PlayerAnim() { return *player().GetComponent<tv::Animator>(); }
    bool Active(const std::string& path) { return Obj(path).activeSelf(); }
};

// One released group and the gate's expected answer. The vector's length is the number of
// followers, and an empty one means nobody was saved.
struct GateCase {
    const char* name;
    std::vector<bool> followersCowering;  // the released group's children, in order
    bool turnedAway;
};

class Gate : public SafeZone, public ::testing::WithParamInterface<GateCase> {};

// Only the first child of the released group decides: {true, false} is turned away although the
// second is calm, and {false, true} gets in although the second cowers.
TEST_P(Gate, TurnsThePlayerAwayUnlessTheFirstFollowerIsCalm) {
    const GateCase& c = GetParam();
    for (std::size_t i = 0; i < c.followersCowering.size(); ++i) {
        AddWalker("ReleasedPeople", "P" + std::to_string(i), {30.0f + 3 * i, 0, 30}, true);
    }
    // No default follower here, or the case without followers could not be tested.
    Begin(false);
    for (std::size_t i = 0; i < c.followersCowering.size(); ++i) {
        // Set on the live component, after the start, because AddWalker has no field for it.
        Person("ReleasedPeople/P" + std::to_string(i)).Terrified = c.followersCowering[i];
    }
    // A clip that is already playing lets the test tell the two outcomes apart: turned away, it
    // plays on; let in, it stops and a different clip follows.
    tv::AudioSource& music = Audio("Audio/Music");
    music.clip = Clips::PlayerHurryUpSound;
    music.Play();
    // Just inside the gate's outer edge: a throw-back pushes away from its centre.
    Put("Player", Centre(object::EntryTrigger21) + glm::vec3(0, 0, 0.6f));
    Step();

    // Exactly one of the two flags is set by a visit to the gate.
    EXPECT_EQ(SafeZoneTrigger::EntryStart, !c.turnedAway);
    EXPECT_EQ(SafeZoneTrigger::FallBack, c.turnedAway);
    EXPECT_EQ(player().PlayerFallBack, c.turnedAway);
    EXPECT_EQ(Obj("SafeZoneGo/EntryTrigger21/FallBackVfx").GetComponent<tv::ParticleSystem>()->isPlaying(),
              c.turnedAway);
    if (c.turnedAway) {
        // The whole list is compared, so the blast must sound exactly once. The canvas source
        // below is checked by its last clip only, as it may have played others.
        EXPECT_EQ(Audio("SafeZoneGo/EntryTrigger21/SafeZoneAudio").voiceClips(),
                  std::vector<std::string>{Clips::SafeZoneBompBlast->name()});
        EXPECT_TRUE(Heading(PlayerAnim(), "Knockback"));
        EXPECT_EQ(PlayerAnim().GetFloat("InputH"), 0);
        EXPECT_EQ(PlayerAnim().GetFloat("InputV"), 0);
        EXPECT_EQ(player().Zonefalltime, 0);
        EXPECT_EQ(Audio("Audio/Canvas").voiceClips().back(), Clips::PlayerImportantAlertSound->name());
        EXPECT_EQ(AlertText(), "First Save Peoples...!!!");
        EXPECT_TRUE(Active("HUD/AlertGo"));
        EXPECT_TRUE(music.isPlaying()) << "the level music plays on";
        Step(10);
        // The gate reaches from z 19 to 21 and the player was put at 20.6, so a position beyond 21
        // means the push carried it out through the near edge.
        EXPECT_GT(player().transform().position().z, Centre(object::EntryTrigger21).z + 1) << "thrown back";
        // The fallback state has to end by itself within this time; were it to stay set, the
        // player could not try the gate again.
        StepSeconds(3.1);
        EXPECT_FALSE(SafeZoneTrigger::FallBack);
        EXPECT_FALSE(SafeZoneTrigger::EntryStart) << "the player may try again";
        return;
    }
    const glm::vec3 first = Centre(object::EntryTrigger3);
    EXPECT_EQ(player().NextPostion, first);
    // This static target is shared by the people who have none of their own, so the gate has to
    // set it as well as the player's.
    EXPECT_EQ(People::NextPostion, first);
    EXPECT_FALSE(Active("HUD/Joystick"));
    EXPECT_FALSE(Active(object::LampHouseParent));
    EXPECT_FALSE(music.isPlaying()) << "the level music stops at once";
    EXPECT_NE(AlertText(), "First Save Peoples...!!!");
    // The winning music is due two seconds after the entry: still silent at 1.9 s, playing at 2.1
    // s.
    StepSeconds(1.9);
    EXPECT_FALSE(music.isPlaying());
    StepSeconds(0.2);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip, Clips::PlayerWinningSound);
    EXPECT_FLOAT_EQ(music.volume, 0.8f);
    EXPECT_TRUE(music.loop);
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(SafeZone, Gate,
                         ::testing::Values(GateCase{"NoFollowers", {}, true},
                                           GateCase{"TheFirstFollowerCowers", {true, false}, true},
                                           GateCase{"TheFirstFollowerIsCalm", {false, true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlayerWaypointCase {
    const char* entered;
    const char* next;  // the waypoint the player is sent to
    bool darkens;      // the dark screen, then the house camera 2 s later
    bool houseCamera;  // the house camera's object shown at once
};

class PlayerWaypoints : public SafeZone, public ::testing::WithParamInterface<PlayerWaypointCase> {};

// The entry has to be running first, since waypoints ignore the player before it. Each row then
// enters one volume directly, without walking the chain up to it.
TEST_P(PlayerWaypoints, SendThePlayerOnToTheNextOne) {
    const PlayerWaypointCase& c = GetParam();
    Begin();
    BeginEntry();
    Put("Player", {-20, 0, -20});  // out of the gate, so that entering it again counts
    // This step lets the exit from the gate register; without it the gate's row would bring no new
    // enter.
    Step();
    PlayerInto(c.entered);

    EXPECT_EQ(player().NextPostion, Centre(c.next));
    EXPECT_EQ(Active("HUD/ScreenDark"), c.darkens);
    EXPECT_EQ(Obj("SafeZoneGo/WallHouseCamera/HouseCamera").activeSelf(), c.houseCamera);
    // The camera's object and its component are separate switches: waypoint 0 shows the object at
    // once, but in no row is the component enabled yet.
    EXPECT_FALSE(HouseCamera().enabled());
    if (!c.darkens) return;
    // Brackets the two-second delay: still dark at 1.9 s, and at 2.1 s the dark screen is gone and
    // the camera component is on.
    StepSeconds(1.9);
    EXPECT_TRUE(Active("HUD/ScreenDark"));
    StepSeconds(0.2);
    EXPECT_FALSE(Active("HUD/ScreenDark"));
    EXPECT_TRUE(HouseCamera().enabled());
}

// In the gate's row the entry has already begun, so entering it a second time sends the player to
// waypoint 2, not to 3 as the first time.
INSTANTIATE_TEST_SUITE_P(
    SafeZone, PlayerWaypoints,
    ::testing::Values(PlayerWaypointCase{object::EntryTrigger21, object::EntryTrigger2, false, false},
                      PlayerWaypointCase{object::EntryTrigger3, object::EntryTrigger2, false, false},
                      PlayerWaypointCase{object::EntryTrigger2, object::EntryTrigger1, true, false},
                      PlayerWaypointCase{object::EntryTrigger1, object::EntryTrigger0, false, false},
                      PlayerWaypointCase{object::EntryTrigger0, object::MainTrigger, false, true},
                      PlayerWaypointCase{object::EntryTrigger6, object::EntryTrigger3, false, false}),
    [](const auto& info) { return std::string(info.param.entered); });

// A person's own target stays at zero until a waypoint sets it, and zero means the shared target
// is used. That is why a null next is checked as a zero vector.
struct PersonWaypointCase {
    const char* entered;
    const char* next;  // the person's own target afterwards; null: none set
    bool houseCamera;  // the house camera's component enabled
    bool winning;
};

class PersonWaypoints : public SafeZone, public ::testing::WithParamInterface<PersonWaypointCase> {};

// The follower is moved while the player stays near the gate, so what changes at the entered
// volume is the person's doing.
TEST_P(PersonWaypoints, SendThePersonOnToTheNextOne) {
    const PersonWaypointCase& c = GetParam();
    Begin();
    BeginEntry();
    Put("ReleasedPeople/Follower", Centre(c.entered));
    Step();

    const People& p = Person("ReleasedPeople/Follower");
    if (c.next) {
        EXPECT_EQ(p.MyNextPostion, Centre(c.next));
    } else {
        EXPECT_EQ(p.MyNextPostion, glm::vec3(0)) << "it keeps walking to the shared target";
    }
    EXPECT_EQ(HouseCamera().enabled(), c.houseCamera);
    EXPECT_EQ(p.PeopleWinning, c.winning);
}

// People affect the house camera differently from the player: waypoint 0 enables the component at
// once, waypoint 2 darkens nothing, and the main trigger marks the person as winning without
// touching the camera.
INSTANTIATE_TEST_SUITE_P(
    SafeZone, PersonWaypoints,
    ::testing::Values(PersonWaypointCase{object::EntryTrigger21, nullptr, false, false},
                      PersonWaypointCase{object::EntryTrigger3, object::EntryTrigger2, false, false},
                      PersonWaypointCase{object::EntryTrigger2, object::EntryTrigger1, false, false},
                      PersonWaypointCase{object::EntryTrigger1, object::EntryTrigger0, false, false},
                      PersonWaypointCase{object::EntryTrigger0, object::MainTrigger, true, false},
                      PersonWaypointCase{object::EntryTrigger6, object::EntryTrigger3, false, false},
                      PersonWaypointCase{object::MainTrigger, nullptr, false, true}),
    [](const auto& info) { return std::string(info.param.entered); });

// Guards the case of a person who is already inside a volume when it starts to matter: the trigger
// must act on those who stay, not just on those who enter.
TEST_F(SafeZone, APersonInAWaypointBeforeTheEntryIsIgnoredThenSentOnOnceItBegins) {
    Begin();
    Put("ReleasedPeople/Follower", Centre(object::EntryTrigger3));
    Step(5);
    const People& p = Person("ReleasedPeople/Follower");
    // Neither the person's own target nor the trigger's value may change, so the early visit
    // leaves nothing behind that could upset the later one.
    EXPECT_EQ(p.MyNextPostion, glm::vec3(0));
    EXPECT_EQ(Ok("get SafeZoneGo/EntryTrigger3 SafeZoneTrigger.value")["value"], 0);

    // Standing there when the entry begins, it never enters the waypoint it is sent to.
    BeginEntry();
    Step();
    EXPECT_EQ(p.MyNextPostion, Centre(object::EntryTrigger2));
}

// The gate and the main trigger are left out because they do react without an entry; the tests
// around this one cover them.
TEST_F(SafeZone, ThePlayerOutsideTheEntryIsIgnoredByEveryTriggerButTheGateAndTheMainOne) {
    Begin();
    for (const char* w :
         {object::EntryTrigger3, object::EntryTrigger2, object::EntryTrigger0, object::EntryTrigger6}) {
        // Taken anew for each volume, so a failure points at the one that moved the target.
        const glm::vec3 before = player().NextPostion;
        PlayerInto(w);
        EXPECT_EQ(player().NextPostion, before) << w;
    }
    // Waypoint 2 would have darkened the screen had it reacted.
    EXPECT_FALSE(Active("HUD/ScreenDark"));
    EXPECT_FALSE(Player::Winning);
    EXPECT_FALSE(SafeZoneTrigger::EntryStart);
}

TEST_F(SafeZone, TheWinningPanelOpensSixSecondsAfterTheFirstEntryIntoTheMainTrigger) {
    Begin();
    // No entry is begun: the main trigger makes the player win by itself.
    PlayerInto(object::MainTrigger);
    EXPECT_TRUE(Player::Winning);
    EXPECT_FALSE(Active("SafeZoneGo/Trees"));
    EXPECT_TRUE(HouseCamera().enabled());

    // Shown again by hand, so that a second hiding would be noticed.
    Obj("SafeZoneGo/Trees").SetActive(true);
    StepSeconds(2);
    Put("Player", {-20, 0, -20});
    Step();
    PlayerInto(object::MainTrigger);  // again, 2 s later
    EXPECT_TRUE(Active("SafeZoneGo/Trees")) << "the trees are hidden at the first entry only";

    // Brings the time since the first entry to 5.9 s: the two seconds waited and three steps of
    // 0.02 s are already spent, which leaves 3.84 s. The next 0.2 s reach 6.1 s. A timer restarted
    // by the second entry would open the panel only after 8 s and fail here.
    StepSeconds(6 - 2 - 3 * 0.02 - 0.1);
    EXPECT_FALSE(Active("HUD/WinningPanel"));
    StepSeconds(0.2);
    EXPECT_TRUE(Active("HUD/WinningPanel"));
    // Runs past the moment a timer from the second entry would fire, to show that it would not
    // undo the win.
    StepSeconds(3);
    EXPECT_TRUE(Active("HUD/WinningPanel"));
    EXPECT_TRUE(Player::Winning);
}

TEST_F(SafeZone, ThePlayerAndAFollowerWalkFromTheGateIntoTheHouseAndDance) {
    AddWalker("ReleasedPeople", "Follower", {2, 0, 23}, true, 3);
    AddZombie("DynamicZombies", "Z", 40);
    // The base Begin, since the fixture's own would add a second walker of the same name.
    RescueTest::Begin();
    Put("ReleasedPeople/Follower", {2, 0, 23});
    BeginEntry();
    Step();
    // Dead is set at once, while the object is still there to be looked up; its removal comes
    // later and is checked at the end.
    EXPECT_TRUE(Zombie("DynamicZombies/Z").Dead) << "every zombie dies when the entry begins";

    StepSeconds(7);
    EXPECT_TRUE(Player::Winning);
    // The player stops as soon as it is inside the main trigger (1 to 3 units behind the door).
    const glm::vec3 in = player().transform().position();
    EXPECT_NEAR(in.x, 0, 0.01f);
    // The main trigger begins at z -1, yet the player's centre stops a little before it, because
    // the body overlaps the volume before the centre gets there.
    EXPECT_LT(in.z, -0.5f);
    EXPECT_GT(in.z, -0.7f);
    EXPECT_TRUE(Obj("SafeZoneGo/WallHouseCamera/HouseCamera").activeSelf());
    EXPECT_TRUE(HouseCamera().enabled());
    // The panel opens six seconds after the win, so seven more are enough for it, and they give
    // the follower, who started farther back, time to arrive.
    StepSeconds(7);
    const People& p = Person("ReleasedPeople/Follower");
    EXPECT_TRUE(p.PeopleWinning);
    EXPECT_TRUE(p.Dance);
    EXPECT_TRUE(Active("HUD/WinningPanel"));
    EXPECT_TRUE(Heading(PlayerAnim(), "Victory"));
    EXPECT_FALSE(Exists("DynamicZombies/Z"));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Adds nothing to the fixture; it only groups the tests of damaged chains under a suite name of
// their own.
class BrokenChain : public SafeZone {};

// The extra volume stands apart from the chain at (20, 20), so it can only be entered by being put
// there.
TEST_F(BrokenChain, ATriggerWhoseNameHasNoNumberIsLoggedByNameAndTheWalkGoesOn) {
    SceneObject(object::SafeZoneGo)["children"].push_back(
        VolumeJson("EntryTriggerX", 20, 20, 2, 2, {{"type", "SafeZoneTrigger"}}));
    Begin();
    BeginEntry();
    const glm::vec3 target = player().NextPostion;
    Put("ReleasedPeople/Follower", {20, 0, 20});
    PlayerInto("EntryTriggerX");

    // One line for the follower and one for the player, who are both inside during the same step.
    ASSERT_EQ(ErrorLines().size(), 2u);
    for (const std::string& line : ErrorLines()) {
        EXPECT_NE(line.find("'SafeZoneGo/EntryTriggerX'"), std::string::npos) << line;
    }
    EXPECT_EQ(player().NextPostion, target);
    // The target alone could stay the same while the player stood still, so the distance to it
    // must also shrink over ten steps.
    const glm::vec3 at = player().transform().position();
    Step(10);
    EXPECT_LT(glm::distance(player().transform().position(), target), glm::distance(at, target))
        << "still walking";
}

TEST_F(BrokenChain, AMissingWaypointIsLoggedByNameAndTheWalkerKeepsItsTarget) {
    Json& children = SceneObject(object::SafeZoneGo)["children"];
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)["name"] == object::EntryTrigger2) {
            // Erasing invalidates the iterator, so the loop must end here.
            children.erase(it);
            break;
        }
    }
    Begin();
    BeginEntry();
    PlayerInto(object::EntryTrigger3);

    // Just one error, because the follower is far away and only the player enters waypoint 3.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("\"EntryTrigger2\""), std::string::npos) << ErrorLines()[0];
    // The failed lookup leaves the target where the gate had set it, on the waypoint the player
    // now stands in.
    EXPECT_EQ(player().NextPostion, Centre(object::EntryTrigger3));
    Step(50);
    EXPECT_EQ(Ok("scene")["scene"], "PlayerTest") << "the level goes on";
}

}  // namespace
}  // namespace tvtest
