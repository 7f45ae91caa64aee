// A person's step: following the player, the reactions and their triggers, blast spins, the
// ground trap, the walk into the safe zone and the dance, and trapped people standing still.
#include <cmath>

#include "RescueFixture.h"
#include "platform/core/MathUtil.h"

namespace tvtest {
namespace {

using Clips = GameSceneAudioSourceClips;
// Seconds covered by one Step(). Expected distances are speed times this: 3 units a second makes
// 0.06 a step.
constexpr float kStep = 0.02f;

// The helpers look the walker up by its scene path on every call and cover only the ReleasedPeople
// group; tests of trapped people use the ArrestPeople path themselves. WalkerAnim() needs a walker
// that has an Animator.
class PeopleBehaviour : public RescueTest {
  protected:
    People& Walker() { return Person("ReleasedPeople/Walker"); }
    glm::vec3 WalkerAt() { return Obj("ReleasedPeople/Walker").transform().position(); }
    tv::Animator& WalkerAnim() { return *Obj("ReleasedPeople/Walker").GetComponent<tv::Animator>(); }
    /// Begin() with the player held still at the origin.
    void BeginStill() {
        Begin();
        // A kinematic body is not moved by gravity or contacts, so positions can be read as
        // offsets from the player for the whole test.
        player().GetComponent<tv::Rigidbody>()->isKinematic = true;
    }
    // Reads a vector field through the text command "get", whose value is an array of three
    // numbers.
    glm::vec3 State(const std::string& field) {
        const Json v = Ok("get ReleasedPeople/Walker People." + field)["value"];
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
};

// The three cases: at 0.8 units it stands; at 5 units, (-3, 0, 4), it covers 3 * 0.02 = 0.06; at
// 100 units, (60, 0, -80), it covers 20 * 0.02 = 0.4 although its own Speed is 3.
struct FollowCase {
    const char* name;
    glm::vec3 at;   // where the person stands, the player being at the origin
    float speed;    // People.Speed
    float stepped;  // how far it moves in one step
    bool idle;
};

class Following : public PeopleBehaviour, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Following, StandsNearOrRunsToTheSpotHalfAUnitFromThePlayerOnItsOwnSide) {
    const FollowCase& c = GetParam();
    AddWalker("ReleasedPeople", "Walker", c.at, true, c.speed);
    BeginStill();
    // Placed again after the scene has begun, so that the measured step starts exactly at c.at.
    Put("ReleasedPeople/Walker", c.at);
    Step();

    const glm::vec3 after = WalkerAt();
    // Only x and z are compared, so a small settling in height does not count as movement.
    const glm::vec2 flatBefore{c.at.x, c.at.z}, flatAfter{after.x, after.z};
    EXPECT_NEAR(glm::distance(flatBefore, flatAfter), c.stepped, 1e-3f);
    EXPECT_EQ(Walker().Running, !c.idle);
    EXPECT_EQ(Ok("get ReleasedPeople/Walker People.AnimationName")["value"], c.idle ? "Idle" : "Running");
    if (c.idle) return;
    // With the player at the origin, the person's position is also the direction from player to
    // person. For (-3, 0, 4) side is (-0.6, 0, 0.8) and the target (-0.3, 0, 0.4).
    const glm::vec3 side = glm::normalize(c.at);
    const glm::vec3 target = State("TargetPosition");
    EXPECT_NEAR(glm::distance(target, side * 0.5f), 0, 1e-3f) << "half a unit away, on the person's side";
    // The cross product of two unit vectors is zero when they lie on one line, so this shows that
    // the person is still on the ray it started on.
    EXPECT_LT(glm::length(glm::cross(glm::normalize(after), side)), 1e-3f) << "straight at that spot";
    // It faces the player.
    const glm::vec3 forward = Obj("ReleasedPeople/Walker").transform().forward();
    // A dot product above 0.99 allows about 8 degrees off the exact direction.
    EXPECT_GT(glm::dot(forward, -side), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(
    People, Following,
    ::testing::Values(FollowCase{"StandsIdleWithinReach", {0.8f, 0, 0}, 3, 0, true},
                      FollowCase{"RunsAtItsSpeedFromFiveUnits", {-3, 0, 4}, 3, 3 * kStep, false},
                      FollowCase{"ClosesInAtTwentyFromAHundredUnits", {60, 0, -80}, 3, 20 * kStep, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A follower looks along its way to the player: a barrel within three units makes it hop, a
// lamp house within one and a half pushes it on at once.
struct ProbeCase {
    const char* name;
    const char* tag;
    // The distance that matters is to the near face, half a unit before x. Barrels at -2.5 and
    // -1.3 are 2 and 3.2 units from the person, on either side of the limit of three; lamp houses
    // at -3.5 and -2.5 are 1 and 2 units away, on either side of one and a half.
    float x;  // of a 1 m wide block on the way from the person (x -5) to the player (origin)
    bool hops;
    bool pushed;  // else it moves its own step, 3 units a second
};

class Probes : public PeopleBehaviour, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probes, ABarrelAheadMakesItHopALampHouseCloseByPushesItOn) {
    const ProbeCase& c = GetParam();
    // The block has to be in the scene description before BeginStill() starts the scene.
    Scene()["objects"].push_back({{"name", "Block"},
                                  {"tag", c.tag},
                                  {"position", {c.x, 0, 0}},
                                  {"components", {{{"type", "BoxCollider"}, {"size", {1, 3, 1}}}}}});
    AddWalker("ReleasedPeople", "Walker", {-5, 0, 0}, true, 3);
    BeginStill();
    Put("ReleasedPeople/Walker", {-5, 0, 0});
    auto& body = *Obj("ReleasedPeople/Walker").GetComponent<tv::Rigidbody>();
    // Velocity gained is impulse over mass, so at this mass an impulse of just 0.01 already gives
    // one unit a second.
    body.mass = 0.01f;  // the hop's impulse shows plainly in the velocity
    Step();
    // Compares two booleans, so the cases without a hop also check that the body does not leap.
    EXPECT_EQ(body.velocity().y > 1.0f, c.hops) << body.velocity().y;
    // The person starts at x = -5, so adding 5 gives the way covered.
    const float moved = WalkerAt().x + 5;
    if (c.pushed) {
        // 10 * 3 * 0.02 is 0.6, ten ordinary steps in one, with the block's face 1 unit away.
        EXPECT_GT(moved, 10 * 3 * kStep) << "pushed on, up against the block";
    } else {
        EXPECT_NEAR(moved, 3 * kStep, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    People, Probes,
    ::testing::Values(ProbeCase{"BarrelTwoUnitsAhead", names::tag::Barrel, -2.5f, true, false},
                      ProbeCase{"BarrelBeyondThreeUnits", names::tag::Barrel, -1.3f, false, false},
                      ProbeCase{"LampHouseOneUnitAhead", names::tag::LampHouse, -3.5f, false, true},
                      ProbeCase{"LampHouseTwoUnitsAhead", names::tag::LampHouse, -2.5f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleBehaviour, AFollowerStopsWithinReachAndStandsIdle) {
    AddWalker("ReleasedPeople", "Walker", {5, 0, 0}, true, 3);
    BeginStill();
    Put("ReleasedPeople/Walker", {5, 0, 0});
    // At 3 units a second it could cover 9 units, and it needs about 4 to come within reach, so it
    // has long stopped by the end.
    StepSeconds(3);
    const float d = glm::length(glm::vec2(WalkerAt().x, WalkerAt().z));
    EXPECT_LE(d, 1.0f);
    // A step is 0.06, so the first position at or below 1.0 is no nearer than about 0.94.
    EXPECT_GT(d, 0.9f) << "it stops as soon as it is near, well before the spot half a unit away";
    EXPECT_FALSE(Walker().Running);
    EXPECT_TRUE(Heading(WalkerAnim(), "Idle"));
}

// As every flag and trigger is set beforehand, a false flag or a trigger missing from stillSet was
// cleared by the call. "Dance" stays set in all five cases: no request resets that trigger.
// Running stays true after "Dead", so that request leaves the flag alone.
struct ReactionCase {
    const char* request;
    bool running, dead, terrified, dance;  // flags afterwards, every flag set before
    std::vector<std::string> stillSet;     // triggers left set of the five (all set before)
    bool terrifiedLine;
};

class Reactions : public PeopleBehaviour, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(Reactions, LeaveTheirFlagsSetTheirTriggerAndResetTheOthers) {
    const ReactionCase& c = GetParam();
    AddWalker("ArrestPeople", "Walker", {-30, 0, 0}, false);  // trapped: nothing but the call acts
    Begin();
    People& p = Person("ArrestPeople/Walker");
    tv::Animator& anim = *Obj("ArrestPeople/Walker").GetComponent<tv::Animator>();
    p.Running = p.Dead = p.Terrified = p.Dance = true;
    const char* all[] = {"Terrified", "Running", "Idle", "Dead", "Dance"};
    for (const char* t : all) anim.SetTrigger(t);

    // Called directly with no Step() after it, so the animator has no chance to use up a trigger
    // before the checks read them.
    p.PeopleReaction(c.request);

    EXPECT_EQ(p.Running, c.running);
    EXPECT_EQ(p.Dead, c.dead);
    EXPECT_EQ(p.Terrified, c.terrified);
    EXPECT_EQ(p.Dance, c.dance);
    for (const char* t : all) {
        const bool set = std::find(c.stillSet.begin(), c.stillSet.end(), t) != c.stillSet.end();
        EXPECT_EQ(anim.GetBool(t), set) << t;
    }
    const auto voices = Audio("ArrestPeople/Walker/BossAudio").voiceClips();
    // Only "Terrified" comes with a spoken line; the other requests must leave the voice silent.
    EXPECT_EQ(voices.size(), c.terrifiedLine ? 1u : 0u);
    if (c.terrifiedLine) {
        EXPECT_EQ(voices[0], Clips::PeopleTerrifyAudioClip[0]->name());
    }
}

INSTANTIATE_TEST_SUITE_P(
    People, Reactions,
    ::testing::Values(ReactionCase{"Dead", true, true, false, false, {"Dead", "Dance"}, false},
                      ReactionCase{"Running", true, false, false, false, {"Running", "Dance"}, false},
                      ReactionCase{"Idle", false, false, false, false, {"Idle", "Dance"}, false},
                      ReactionCase{"Terrified", false, false, true, false, {"Terrified", "Dance"}, true},
                      ReactionCase{"Dance", false, false, false, true, {"Dance"}, false}),
    [](const auto& info) { return std::string(info.param.request); });

TEST_F(PeopleBehaviour, TheSameReactionTwiceOrAnUnknownOneSendsNothing) {
    AddWalker("ArrestPeople", "Walker", {-30, 0, 0}, false);
    Begin();
    People& p = Person("ArrestPeople/Walker");
    tv::Animator& anim = *Obj("ArrestPeople/Walker").GetComponent<tv::Animator>();

    p.PeopleReaction("Running");
    EXPECT_TRUE(anim.GetBool("Running"));
    // Lets the animator take the trigger, so that if it were set later it could only come from the
    // second call.
    Step();
    ASSERT_TRUE(Heading(anim, "Running"));
    ASSERT_FALSE(anim.GetBool("Running")) << "the transition took the trigger";

    p.Running = false;  // as if something else had changed the flag: the request still counts as made
    p.PeopleReaction("Running");
    EXPECT_FALSE(anim.GetBool("Running"));
    EXPECT_FALSE(p.Running);

    // An unknown name is not remembered either: AnimationName keeps the last request that was
    // known.
    p.PeopleReaction("Sleep");
    EXPECT_EQ(Ok("get ArrestPeople/Walker People.AnimationName")["value"], "Running");
}

// "HUGE" is a ring the code does not know: it neither turns nor pushes the person, yet HitFall and
// ImpactSize run through the same two seconds.
struct BlastCase {
    const char* ring;
    float degreesPerStep;
    float push;  // force factor on the push direction
};

class Blasts : public PeopleBehaviour, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blasts, PushOnceAndSpinForTwoSecondsAgainAtALaterBlast) {
    const BlastCase& c = GetParam();
    // Off the ground, so that nothing but the push changes its horizontal speed.
    AddWalker("ReleasedPeople", "Walker", {0, 30, 10}, true);
    Scene()["objects"].push_back({{"name", "Blast"}, {"position", {3, 30, 6}}});
    BeginStill();

    // The second round repeats every check, so a timer, flag or ring name left over from the first
    // blast would show.
    for (int blast = 0; blast < 2; ++blast) {
        Put("ReleasedPeople/Walker", {0, 30, 10});
        // Taken before the hit, as the turn of the first step is measured from it.
        const float yaw = Obj("ReleasedPeople/Walker").transform().eulerAngles().y;
        Walker().PeopleHit(Obj("Blast").transform(), c.ring);
        const glm::vec3 from = WalkerAt();
        // The push points from the blast to the person, (-3, 0.3, 4) here. Its y is a fixed 0.3,
        // not the height difference, which is 0.
        EXPECT_EQ(People::moveDirectionPush, glm::vec3(from.x - 3, 0.3f, from.z - 6));
        Step();
        const glm::vec3 v = Obj("ReleasedPeople/Walker").GetComponent<tv::Rigidbody>()->velocity();
        // For CLOSE the x speed after one step is -3 * 700 * 0.02 / 60 = -0.7.
        EXPECT_NEAR(v.x, People::moveDirectionPush.x * c.push * kStep / 60, 1e-3f);
        EXPECT_NEAR(v.z, People::moveDirectionPush.z * c.push * kStep / 60, 1e-3f);
        // DeltaAngle gives the shortest signed turn, so a step across 360 degrees still reads as
        // 20 and not 340. The sign is dropped below: either direction of spin passes.
        const float turned =
            tv::math::DeltaAngle(yaw, Obj("ReleasedPeople/Walker").transform().eulerAngles().y);
        EXPECT_NEAR(std::abs(turned), c.degreesPerStep, 1e-2f);
        EXPECT_EQ(Walker().ImpactSize, c.ring);

        // With the step above this makes 1.92 s, just short of the two seconds; the next 0.2 s
        // goes past them.
        StepSeconds(1.9);
        EXPECT_TRUE(Walker().HitFall) << "blast " << blast + 1;
        StepSeconds(0.2);
        EXPECT_FALSE(Walker().HitFall) << "blast " << blast + 1;
        EXPECT_EQ(Walker().ImpactSize, "");
        EXPECT_EQ(Walker().HitFalltime, 0);
        StepSeconds(10);  // long after, the next one
    }
}

INSTANTIATE_TEST_SUITE_P(People, Blasts,
                         ::testing::Values(BlastCase{"CLOSE", 20, 700}, BlastCase{"MEDIUM", 10, 500},
                                           BlastCase{"LONG", 5, 300}, BlastCase{"HUGE", 0, 0}),
                         [](const auto& info) { return std::string(info.param.ring); });

TEST_F(PeopleBehaviour, TheGroundTrapPutsThePersonBackWhereItStartedWhateverItDoes) {
    AddWalker("ReleasedPeople", "Walker", {8, 0, 3}, true);
    BeginStill();
    // More than 20 units from its start at (8, 0, 3), too far to walk in the steps below, so only
    // being put back can satisfy the last check.
    Put("ReleasedPeople/Walker", {20, 0, 20});
    Walker().HitFall = true;  // spinning: the trap waits until the spin is over
    Walker().TriggerGroundObject = true;
    Step();
    // The request is kept while HitFall is set, not dropped, and is carried out in the first step
    // after the spin.
    EXPECT_TRUE(Walker().TriggerGroundObject);
    Walker().HitFall = false;
    // Cowering does not hold the trap up: the person is put back although it is terrified.
    Walker().Terrified = true;
    Step();
    EXPECT_FALSE(Walker().TriggerGroundObject);
    EXPECT_NEAR(glm::distance(WalkerAt(), glm::vec3(8, 0, 3)), 0, 0.05f);
}

TEST_F(PeopleBehaviour, ACoweringFollowerStandsStillAndCallsOut) {
    AddWalker("ReleasedPeople", "Walker", {6, 0, 0}, true);
    BeginStill();
    Put("ReleasedPeople/Walker", {6, 0, 0});
    Walker().Terrified = true;
    // EntryStart is static, so it applies to every person in the scene, not just to this one.
    SafeZoneTrigger::EntryStart = true;  // cowering comes before the walk in
    Step(10);
    EXPECT_NEAR(WalkerAt().x, 6, 0.01f);
    EXPECT_TRUE(Heading(WalkerAnim(), "Terrified"));
    // Ten steps of cowering leave a single line, so the call is not started anew each step.
    EXPECT_EQ(Audio("ReleasedPeople/Walker/BossAudio").voiceClips(),
              std::vector<std::string>{Clips::PeopleTerrifyAudioClip[0]->name()});
}

struct WalkCase {
    const char* name;
    // The zero vector stands for "not set", so the world origin itself cannot serve as a person's
    // own target.
    glm::vec3 own;  // MyNextPostion; zero: never set
};

class SafeZoneWalk : public PeopleBehaviour, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SafeZoneWalk, WalksToItsTargetStopsWithinAThirdOfAUnitAndSaysItsLineOnce) {
    const WalkCase& c = GetParam();
    AddWalker("ReleasedPeople", "Walker", {-20, 0, -20}, true, 2, "claireAudio");
    BeginStill();
    Put("ReleasedPeople/Walker", {-20, 0, -20});
    // The shared target is set in both cases; in the second the person's own one must win over it.
    // Both lie 4 units from the start, about 2 s at Speed 2.
    People::NextPostion = {-16, 0, -20};
    Walker().MyNextPostion = c.own;
    SafeZoneTrigger::EntryStart = true;
    // The squared length is above zero as soon as one component is set, which picks the person's
    // own target.
    const glm::vec3 target = glm::dot(c.own, c.own) > 0 ? c.own : People::NextPostion;

    tv::AudioSource& voice = Audio("ReleasedPeople/Walker/claireAudio");
    int lines = 0;
    bool wasPlaying = false;
    for (int i = 0; i < 250; ++i) {  // 5 s
        Step();
        // Counts the moments when the voice goes from silent to playing, so a line lasting many
        // steps counts once and a repeat would count again.
        if (voice.isPlaying() && !wasPlaying) ++lines;
        wasPlaying = voice.isPlaying();
    }
    const float d = glm::distance(WalkerAt(), target);
    EXPECT_LE(d, 0.3f);
    // A step at Speed 2 is 0.04 units, so stopping at the first position within 0.3 leaves about
    // 0.26.
    EXPECT_GT(d, 0.2f) << "it stops once within reach of the waypoint";
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Walker().SafeZoneSound);
    EXPECT_FLOAT_EQ(voice.volume, 0.25f);
    // The flag is still set after the person has stopped, so here it does not tell whether it is
    // moving.
    EXPECT_TRUE(Walker().Running);
}

INSTANTIATE_TEST_SUITE_P(People, SafeZoneWalk,
                         ::testing::Values(WalkCase{"ToTheSharedTargetWhenItHasNone", {0, 0, 0}},
                                           WalkCase{"ToItsOwnTarget", {-20, 0, -16}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleBehaviour, AWinnerFacesTheWallCameraAndDances) {
    AddWalker("ReleasedPeople", "Walker", {0, 0, -2}, true);
    BeginStill();
    Put("ReleasedPeople/Walker", {0, 0, -2});
    SafeZoneTrigger::EntryStart = true;
    Walker().PeopleWinning = true;
    Step(30);
    EXPECT_TRUE(Walker().Dance);
    EXPECT_TRUE(Heading(WalkerAnim(), "Dance"));
    // The player at the origin is on the +z side of the person, so facing -z means turning away
    // from it, which tells the dance apart from following.
    EXPECT_GT(glm::dot(Obj("ReleasedPeople/Walker").transform().forward(), glm::vec3(0, 0, -1)), 0.99f);
    EXPECT_NEAR(WalkerAt().z, -2, 0.01f) << "dancing on the spot";
}

TEST_F(PeopleBehaviour, APersonWithNoAnimatorIsWarnedAboutOnceAndStillFollows) {
    // Written out by hand with People as its only component: there is no Animator and no Rigidbody
    // either, and following must work without both.
    GroupChildren("ReleasedPeople")
        .push_back({{"name", "Walker"},
                    {"position", {5, 0, 0}},
                    {"components", {{{"type", "People"}, {"Released", true}, {"Speed", 3}}}}});
    BeginStill();
    Put("ReleasedPeople/Walker", {5, 0, 0});
    Step(10);
    // Ten steps cover 0.6 units; asking for more than nine steps, 0.54, leaves one step of leeway.
    EXPECT_LT(WalkerAt().x, 5 - 9 * 3 * kStep);
    EXPECT_TRUE(Walker().Running);
    int warnings = 0;
    // Each matching log line adds 1. Ten steps were run, so a warning given every step would be
    // counted too.
    for (const std::string& line : LogLines())
        warnings += line.find("'ReleasedPeople/Walker' has no Animator") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PeopleBehaviour, ATrappedPersonCallsOutAndCowersByTurns) {
    AddWalker("ArrestPeople", "Walker", {4, 0, 4}, false);
    Begin();
    const tv::Animator& anim = *Obj("ArrestPeople/Walker").GetComponent<tv::Animator>();
    EXPECT_EQ(anim.GetCurrentStateName(), "Trapped") << "waving for help";
    // The waits are counted in whole rounds of the animations, so they depend on the clip lengths
    // and must change with them.
    StepSeconds(4.6);  // three waves
    EXPECT_TRUE(Heading(anim, "TrappedCower"));
    StepSeconds(3.2);  // two cowers
    EXPECT_TRUE(Heading(anim, "Trapped"));
}

TEST_F(PeopleBehaviour, ATrappedPersonIgnoresZombiesThePlayerAndTheSafeZone) {
    AddWalker("ArrestPeople", "Walker", {4, 0, 4}, false);
    AddZombie("DynamicZombies", "Z", 5);
    Begin();
    Put("ArrestPeople/Walker", {4, 0, 4});
    People& p = Person("ArrestPeople/Walker");
    tv::Animator& anim = *Obj("ArrestPeople/Walker").GetComponent<tv::Animator>();

    // Three stages of 0.6 s, each adding one thing that a released person reacts to: a zombie, the
    // call into the safe zone, and the Terrified flag.
    Step(30);  // a zombie 5 units from the player, which frightens followers
    SafeZoneTrigger::EntryStart = true;
    People::NextPostion = {4, 0, 14};
    Step(30);
    p.Terrified = true;
    Step(30);

    EXPECT_NEAR(glm::distance(Obj("ArrestPeople/Walker").transform().position(), glm::vec3(4, 0, 4)), 0,
                0.01f);
    // Still empty, so no reaction has been requested at all, not even "Idle".
    EXPECT_EQ(Ok("get ArrestPeople/Walker People.AnimationName")["value"], "");
    // The 90 steps make 1.8 s, less than the three waves before the first cower, so the state must
    // still be the waving one.
    EXPECT_EQ(anim.GetCurrentStateName(), "Trapped");
    EXPECT_FALSE(p.Running);
    EXPECT_TRUE(Audio("ArrestPeople/Walker/BossAudio").voiceClips().empty());
}

}  // namespace
}  // namespace tvtest
