/*
 * Drives the player's controller through the joystick, the keys and the automation commands, and
 * checks the resulting velocity, facing, animator flags, sounds and camera distance. Most tests
 * call Float() first, so that neither ground nor gravity disturbs the motion, then Start() and a
 * number of physics steps of 0.02 s. Expected values are worked out from that step length, so 50
 * steps are one second. Others cover jumps, blasts, the safe zone and the gift offer, setting the
 * player's flags directly instead of playing up to them.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "PlayerProbes.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/device/Device.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "player/CameraScript.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

namespace object = names::object;

// The helpers that change the scene's description, Float() and SceneObject(), have to run before
// Start(), which builds the level from it. Those that look up live objects, such as Body() and
// Position(), work only after it.
class ControllerTest : public PlayerTest {
protected:
    /// No ground below and no gravity: velocities set by the controller are the whole motion.
    void Float() {
        SceneObject("Ground")["position"] = {0, -1000, 0};
        // The rigid body is found by its place in the component list, so reordering the player's
        // components in the fixture's scene breaks this line.
        SceneObject(object::Player)["components"][1]["useGravity"] = false;
    }
    /// Floating at level 3, the player is killed and thrown by a medium blast 2 m away.
    void ThrowDeadByABlast() {
        Float();
        Start(3);
        // The blast lies on the positive z side, so the throw goes toward negative z.
        Make("Blast").transform().SetPosition(Position() + glm::vec3(0, 0, 2));
        Ok("set #PlayerHeadGo Player.HitImpactTransform \"Blast\"");
        Ok("set #PlayerHeadGo Player.ImpactSize \"MEDIUM\"");
        Ok("set #PlayerHeadGo Player.Dead true");
        Ok("set #PlayerHeadGo Player.HitFall true");
    }
    // The stick's upward part goes into the vector's third component; the second stays 0.
    void Deflect(float x, float up) {
        Ok("set HUD/Joystick Joystick.inputVector [" + std::to_string(x) + ", 0, " + std::to_string(up) + "]");
    }
    // Angles in degrees. A positive pitch looks down, and the zero yaw looks along positive z.
    void Camera(float pitch, float yaw) {
        Obj(object::MainCamera).transform().SetRotation(tv::math::Euler(pitch, yaw, 0));
    }
    tv::Rigidbody& Body() { return *Obj(object::Player).GetComponent<tv::Rigidbody>(); }
    tv::Animator& Anim() { return *Obj(object::Player).GetComponent<tv::Animator>(); }
    glm::vec3 Position() { return Obj(object::Player).transform().position(); }
    float Distance() { return Obj(object::MainCamera).GetComponent<CameraScript>()->distance; }
    static glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
};

// The stick is relative to the camera, while the direction is the one expected in the world.
struct HeadingCase {
    const char* name;
    float cameraYaw;
    glm::vec2 stick;
    glm::vec3 direction;
};

class JoystickHeading : public ControllerTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(JoystickHeading, FullDeflectionRunsSixUnitsASecondRelativeToTheCamera) {
    const HeadingCase& c = GetParam();
    Float();
    Start(3);
    Camera(0, c.cameraYaw);
    const glm::vec3 from = Position();
    Deflect(c.stick.x, c.stick.y);
    // 50 steps of 0.02 s make one second, so the distance covered equals the speed: 1 × 10 × 0.2 ×
    // 3 = 6.
    Step(50);
    EXPECT_NEAR(glm::distance(Position() - from, c.direction * 6.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Body().velocity(), c.direction * 6.0f), 0.0f, 1e-4f);
    EXPECT_TRUE(Anim().GetBool("Run"));
    // The animator is given the raw stick, not the direction turned by the camera.
    EXPECT_FLOAT_EQ(Anim().GetFloat("InputH"), c.stick.x);
    EXPECT_FLOAT_EQ(Anim().GetFloat("InputV"), c.stick.y);
    // The player has turned to face where it runs.
    EXPECT_GT(glm::dot(Obj(object::Player).transform().forward(), c.direction), 0.999f);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// With the camera at yaw 90 its forward is positive x, so pushing up runs along x. At yaw 180 its
// left is positive x, so pushing left gives the same direction.
INSTANTIATE_TEST_SUITE_P(
    Player, JoystickHeading,
    ::testing::Values(HeadingCase{"UpIsAwayFromTheCamera", 0, {0, 1}, {0, 0, 1}},
                      HeadingCase{"UpFollowsTheCamerasHeading", 90, {0, 1}, {1, 0, 0}},
                      HeadingCase{"RightIsTheCamerasRight", 0, {1, 0}, {1, 0, 0}},
                      HeadingCase{"LeftOfACameraLookingBack", 180, {-1, 0}, {1, 0, 0}},
                      HeadingCase{"DownIsTowardTheCamera", -90, {0, -1}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, HalfDeflectionWalks) {
    Float();
    Start(3);
    Camera(0, 0);
    const glm::vec3 from = Position();
    Deflect(0, 0.5f);
    Step(50);
    // No component of a movement of length 0.5 reaches 0.6: walking, 0.5 × 5 × 3 × 0.2.
    EXPECT_FALSE(Anim().GetBool("Run"));
    EXPECT_NEAR(glm::distance(Position() - from, glm::vec3(0, 0, 1.5f)), 0.0f, 1e-3f);
}

struct TiltCase {
    const char* name;
    float pitch;
    // Horizontal speed after one step. At 30 degrees the flat part of a full push is 0.866, above
    // the running limit of 0.6, which gives 6 × 0.866 = 5.2. At 60 degrees it is 0.5, so the
    // walking factor applies and the speed is 1.5.
    float firstSpeed;
    bool firstRuns;
};

class TiltedCamera : public ControllerTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltedCamera, ShrinksTheFirstStepAndTheCarriedVerticalPartRestoresIt) {
    Float();
    Start(3);
    Camera(GetParam().pitch, 0);
    Deflect(0, 1);
    Step();
    // Only the world x and z of the camera-turned movement make the speed (and the gait).
    EXPECT_NEAR(glm::length(Flat(Body().velocity())), GetParam().firstSpeed, 1e-4f);
    EXPECT_EQ(Anim().GetBool("Run"), GetParam().firstRuns);
    EXPECT_NEAR(Body().velocity().x, 0.0f, 1e-5f);
    // The movement's vertical part is kept into the next step and turned with it; the sequence
    // settles where the horizontal part is whole again.
    Step(100);
    // The same 6 for all tilts, so even the 60 degree case, which began at a walk, ends up
    // running.
    EXPECT_NEAR(glm::length(Flat(Body().velocity())), 6.0f, 0.01f);
    EXPECT_GT(Body().velocity().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Player, TiltedCamera,
                         ::testing::Values(TiltCase{"Level", 0, 6, true},
                                           TiltCase{"ThirtyDegrees", 30, 6 * std::cos(glm::radians(30.0f)), true},
                                           TiltCase{"SixtyDegreesWalks", 60, 0.5f * 5 * 3 * 0.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored move vector points opposite to the stick, and the velocity turns it round again: a
// stick of (0, 1) is kept as z -0.7 but moves the player along positive z.
struct ShootingCase {
    const char* name;
    glm::vec2 stick;
    glm::vec3 moveVector;  // after the clamp
    bool runs;
    glm::vec3 velocity;
};

class ShootingClamp : public ControllerTest, public ::testing::WithParamInterface<ShootingCase> {};

// Each component is limited by itself, not the vector's length, so a diagonal push changes
// direction a little: (0.8, 0.6) becomes 0.7 and 0.6.
TEST_P(ShootingClamp, LimitsEachComponentToSevenTenths) {
    Float();
    Start(3);
    Camera(0, 0);
    Ok("set #PlayerHeadGo Player.shooting true");
    Deflect(GetParam().stick.x, GetParam().stick.y);
    Step();
    const glm::vec3 m = player().MoveVector;
    EXPECT_NEAR(m.x, GetParam().moveVector.x, 1e-5f);
    EXPECT_NEAR(m.z, GetParam().moveVector.z, 1e-5f);
    EXPECT_EQ(Anim().GetBool("Run"), GetParam().runs);
    EXPECT_NEAR(glm::distance(Body().velocity(), GetParam().velocity), 0.0f, 1e-4f);
}

// Running at 0.7 gives 0.7 × 10 × 0.2 × 3 = 4.2 units a second. With both parts at 0.5 nothing is
// clamped and neither reaches 0.6, so each gives 0.5 × 5 × 0.2 × 3 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Player, ShootingClamp,
    ::testing::Values(ShootingCase{"FullAheadRunsAtSevenTenths", {0, 1}, {0, 0, -0.7f}, true, {0, 0, 0.7f * 10 * 0.2f * 3}},
                      ShootingCase{"DiagonalClampsOnlyTheLargePart", {0.8f, 0.6f}, {-0.7f, 0, -0.6f}, true,
                                   {0.7f * 10 * 0.2f * 3, 0, 0.6f * 10 * 0.2f * 3}},
                      ShootingCase{"SmallPartsWalk", {0.5f, 0.5f}, {-0.5f, 0, -0.5f}, false,
                                   {0.5f * 5 * 0.2f * 3, 0, 0.5f * 5 * 0.2f * 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, WithAPistolAndNoInputThePlayerTurnsToTheCamerasView) {
    Float();
    Start(3);
    // The view has a pitch of 20 as well as a yaw of 90, and the player is measured against the
    // whole rotation, so it takes on the tilt too.
    const glm::quat view = tv::math::Euler(20, 90, 0);
    Obj(object::MainCamera).transform().SetRotation(view);
    Obj(object::Player).transform().SetRotation(glm::quat(1, 0, 0, 0));
    Ok("set #PlayerHeadGo Player.pistol true");
    float before = tv::math::Angle(Obj(object::Player).transform().rotation(), view);
    for (int i = 0; i < 10; ++i) {
        Step();
        const float now = tv::math::Angle(Obj(object::Player).transform().rotation(), view);
        // The angle must shrink in every one of the ten steps, which a turn that overshoots or
        // stalls would fail.
        EXPECT_LT(now, before);
        before = now;
    }
    Step(90);
    EXPECT_LT(tv::math::Angle(Obj(object::Player).transform().rotation(), view), 0.5f);
    EXPECT_TRUE(Anim().GetBool("pistol"));
}

TEST_F(ControllerTest, WithBareHandsAndNoInputThePlayerKeepsItsFacing) {
    Float();
    Start(3);
    Camera(20, 90);
    // Far from the camera's heading, so that any turning toward the view would show up.
    const glm::quat facing = tv::math::Euler(0, -45, 0);
    Obj(object::Player).transform().SetRotation(facing);
    Step(50);
    EXPECT_LT(tv::math::Angle(Obj(object::Player).transform().rotation(), facing), 1e-3f);
}

// The two phases have their own flags: `jump` holds during the 0.3 s impulse, while `Jumping` also
// covers the two seconds after it. The steps are chosen to land shortly before and after each end.
TEST_F(ControllerTest, AJumpPushesUpWhileItsImpulseLastsThenHasATwoSecondTail) {
    Start(3);
    Step(60);  // dropped from 2 m onto the ground
    const float groundY = Position().y;
    Ok("call #PlayerHeadGo Player.Playerjump");
    EXPECT_TRUE(player().jump);
    EXPECT_TRUE(player().Jumping);
    EXPECT_TRUE(Anim().GetBool("jump"));
    Step(10);  // 0.2 s of the 0.3 s impulse
    EXPECT_TRUE(player().jump);
    EXPECT_GT(Position().y, groundY + 0.1f);
    Step(6);  // past 0.3 s
    EXPECT_FALSE(player().jump);
    EXPECT_FALSE(Anim().GetBool("jump"));
    EXPECT_TRUE(player().Jumping);
    Step(95);  // 1.9 s into the tail
    EXPECT_TRUE(player().Jumping);
    // 105 steps, or 2.1 s, since the check that found the impulse over.
    Step(10);
    EXPECT_FALSE(player().Jumping);
}

TEST_F(ControllerTest, NoJumpStartsAwayFromTheGround) {
    Float();
    Start(3);
    // An unchanged count shows that the refused jump left no sequence running, which the flags
    // alone would not tell.
    const std::size_t sequences = engine().sequenceCount();
    Ok("call #PlayerHeadGo Player.Playerjump");
    EXPECT_FALSE(player().jump);
    EXPECT_FALSE(player().Jumping);
    EXPECT_EQ(engine().sequenceCount(), sequences);
}

TEST_F(ControllerTest, TheSpaceKeyJumpsAndADeadPlayerCannot) {
    Start(3);
    // The player has to stand on the ground first; otherwise the refusal could come from being in
    // the air and not from being dead.
    Step(60);
    Ok("set #PlayerHeadGo Player.Dead true");
    Ok("call #PlayerHeadGo Player.Playerjump");
    EXPECT_FALSE(player().jump);
    Ok("set #PlayerHeadGo Player.Dead false");
    Ok("key space down");
    Step();
    EXPECT_TRUE(player().jump);
    EXPECT_TRUE(player().Jumping);
}

TEST_F(ControllerTest, WhileJumpingTheMoveKeepsAnUpwardSpeedOfFive) {
    Start(3);
    Step(60);
    Camera(0, 0);
    Ok("call #PlayerHeadGo Player.Playerjump");
    Deflect(0, 1);
    Step();
    // The impulse phase: three times the horizontal factor, 5 upward, no footstep.
    EXPECT_NEAR(Body().velocity().z, 1 * 10 * 0.2f * 3, 1e-3f);
    // Gravity is on in this test, so the upward speed is checked with room below 5 instead of
    // exactly.
    EXPECT_GT(Body().velocity().y, 4.0f);
}

TEST_F(ControllerTest, AReleasedJoystickStopsSettingTheVelocity) {
    Float();
    Start(3);
    Camera(0, 0);
    Deflect(0, 1);
    Step(10);
    Deflect(0, 0);
    Ok("call #PlayerHeadGo Player.StopInput");
    Step();
    EXPECT_EQ(player().input, glm::vec2(0));
    // The body keeps its last velocity (drag and friction are the scene's); nothing resets it.
    EXPECT_NEAR(Body().velocity().z, 6.0f, 1e-4f);
    // A different velocity tells a body left alone from one that is still being given 6 in each
    // step.
    Body().SetVelocity({1, 0, 0});
    Step(5);
    EXPECT_NEAR(glm::distance(Body().velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(ControllerTest, KeyboardAxesDriveThePlayerWhileTheJoystickIsUntouched) {
    Float();
    Start(3);
    Camera(0, 0);
    const glm::vec3 from = Position();
    Ok("key w down");
    Step(50);
    EXPECT_FLOAT_EQ(player().input.y, 1.0f);  // the smoothed axis has reached 1
    // Less than the 6 of a full second's run, because the key's axis needs time to climb to 1.
    EXPECT_GT(Position().z - from.z, 4.0f);
    EXPECT_NEAR(Position().x, from.x, 1e-3f);
    // A deflected stick's axis wins; the untouched one still reads the keys.
    Deflect(1, 0);
    Step();
    EXPECT_FLOAT_EQ(player().input.x, 1.0f);
    EXPECT_FLOAT_EQ(player().input.y, 1.0f);
    // The key is held until here, since the check above needs its axis to still read 1 beside the
    // deflected stick.
    Ok("key w up");
}

TEST_F(ControllerTest, TheCameraClosesInFromTenToJustUnderTwoPointSixTwo) {
    Start(3);
    // The first step already ran in Start(), so the camera has closed in by 3 × 0.02 = 0.06.
    EXPECT_NEAR(Distance(), 10 - 3 * 0.02f, 1e-4f);
    Step(49);
    EXPECT_NEAR(Distance(), 7.0f, 1e-3f);  // 3 units a second
    // From 10 down to 2.62 is 7.38, or 123 steps of 0.06, so 200 in all are plenty. The camera
    // stops at the first value not above the limit and can pass it by up to one step.
    Step(150);
    EXPECT_LE(Distance(), 2.62f);
    EXPECT_GT(Distance(), 2.62f - 3 * 0.02f);
    const float settled = Distance();
    Step(20);
    EXPECT_EQ(Distance(), settled);
}

TEST_F(ControllerTest, ABlastThrowsThePlayerForTwoSecondsAndTheCameraBacksOff) {
    Float();
    Start(3);
    // With the camera fully closed in, a distance above 5 later on can only come from the throw.
    Step(200);  // closed in
    tv::Object& blast = Make("Blast");
    // The blast is one unit to the left, so the push goes along positive x. The vertical part is a
    // fixed 0.3 for this size, whatever the height of the blast.
    blast.transform().SetPosition(Position() - glm::vec3(1, 0, 0));
    Ok("set #PlayerHeadGo Player.HitImpactTransform \"Blast\"");
    Ok("set #PlayerHeadGo Player.ImpactSize \"CLOSE\"");
    Ok("set #PlayerHeadGo Player.HitFall true");
    Deflect(0, 1);  // ignored while thrown
    Step();
    // (1, 0.3, 0) × 50 on a body of 1 kg.
    EXPECT_NEAR(glm::distance(Body().velocity(), glm::vec3(50, 15, 0)), 0.0f, 1e-2f);
    // With the step before, 101 steps or 2.02 s: just past the two seconds of the throw, while the
    // camera is still near the distance it backed off to.
    Step(100);
    EXPECT_FALSE(player().HitFall);
    EXPECT_EQ(player().ImpactSize, "");
    EXPECT_GT(Distance(), 5.0f);
    EXPECT_LE(Distance(), 5.0f + 2 * 0.02f + 1e-5f);
    const float backed = Distance();
    Step();
    EXPECT_NEAR(Distance(), backed - 3 * 0.02f, 1e-5f) << "closing in again";
}

TEST_F(ControllerTest, ADeadPlayerThrownByABlastSpins) {
    ThrowDeadByABlast();
    const float yaw = Obj(object::Player).transform().eulerAngles().y;
    Step();
    // DeltaAngle gives the shortest signed difference, so a yaw that passes 360 still counts as a
    // turn of 20.
    EXPECT_NEAR(tv::math::DeltaAngle(yaw, Obj(object::Player).transform().eulerAngles().y), 20.0f, 1e-3f);
    // For a medium blast the lift is 0.5 and the factor 30. The offset is not brought to length
    // one: from two units away the horizontal part is 2 × 30 = 60.
    EXPECT_NEAR(glm::distance(Body().velocity(), glm::vec3(0, 0.5f, -2) * 30.0f), 0.0f, 1e-2f);
}

TEST_F(ControllerTest, ADeadPlayersSpinLastsTheWholeTwoSecondsThenStops) {
    ThrowDeadByABlast();
    int spinning = 0;
    // The cap of 200 steps ends the loop if the throw never does, and the check on the time then
    // fails.
    while (player().HitFall && spinning < 200) {
        const float yaw = Obj("Player").transform().eulerAngles().y;
        Step();
        ++spinning;
        ASSERT_NEAR(tv::math::DeltaAngle(yaw, Obj("Player").transform().eulerAngles().y), 20.0f, 1e-2f)
            << "step " << spinning;
    }
    // The throw ends in the first step after 2 s of its own time: 20 degrees in every step until then.
    EXPECT_GE(spinning * 0.02f, 2.0f - 1e-4f);
    EXPECT_LE(spinning * 0.02f, 2.02f + 1e-4f);
    const float yaw = Obj("Player").transform().eulerAngles().y;
    Step(10);
    EXPECT_NEAR(tv::math::DeltaAngle(yaw, Obj("Player").transform().eulerAngles().y), 0.0f, 1e-3f)
        << "a dead player lies still once the throw is over";
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// The stick stays fully up throughout. Each flag is tried alone from a standstill, so a velocity
// other than zero means that flag did not hold the player. The last step shows that movement
// returns once all are cleared.
TEST_F(ControllerTest, SituationsThatHoldThePlayerStill) {
    Float();
    Start(3);
    Camera(0, 0);
    Deflect(0, 1);
    for (const char* flag : {"Dead", "fall", "drink"}) {
        Body().SetVelocity({0, 0, 0});
        Ok(std::string("set #PlayerHeadGo Player.") + flag + " true");
        Step(5);
        EXPECT_EQ(Body().velocity(), glm::vec3(0)) << flag;
        Ok(std::string("set #PlayerHeadGo Player.") + flag + " false");
    }
    Step();
    EXPECT_NEAR(Body().velocity().z, 6.0f, 1e-4f);
}

TEST_F(ControllerTest, TheWalkIntoTheSafeZoneMovesStraightToTheWaypoint) {
    Float();
    Start(3);
    const glm::vec3 from = Position();
    const glm::vec3 waypoint = from + glm::vec3(3, 0, 0);
    player().NextPostion = waypoint;
    SafeZoneTrigger::EntryStart = true;
    Deflect(0, 1);  // the joystick is ignored
    // Half a second at 4 units a second covers 2 of the 3 units, so the player is still under way
    // when its facing is checked.
    Step(25);
    EXPECT_TRUE(player().EntryStartExit);
    EXPECT_NEAR(Position().x - from.x, 25 * 0.02f * 4, 1e-3f);
    EXPECT_GT(glm::dot(Obj(object::Player).transform().forward(), glm::vec3(1, 0, 0)), 0.9999f);
    // The 0.7 units left before the stopping distance take about nine steps of 0.08; the rest show
    // that the player stays there.
    Step(100);
    EXPECT_NEAR(glm::distance(Position(), waypoint), 0.3f, 0.1f) << "stops within 0.3";
}

TEST_F(ControllerTest, WinningFacesTheHouseCameraOnce) {
    Float();
    Start(3);
    Make(object::WallHouseCamera).transform().SetPosition(Position() + glm::vec3(0, 4, -10));
    // Both statics are set, to show that winning goes before the walk into the zone:
    // EntryStartExit stays false.
    SafeZoneTrigger::EntryStart = true;
    Player::Winning = true;
    Step();
    EXPECT_TRUE(player().WinningExist);
    EXPECT_FALSE(player().EntryStartExit);
    const glm::vec3 forward = Obj(object::Player).transform().forward();
    // The camera is 4 up and 10 back, yet the expected forward is level: the difference in height
    // is left out of the turn.
    EXPECT_NEAR(glm::dot(forward, glm::vec3(0, 0, -1)), 1.0f, 1e-4f) << "upright, facing the camera";
}

TEST_F(ControllerTest, TheSafeZoneThrowsThePlayerBackOnceAndLetsGoAfterThreeSeconds) {
    Float();
    // The mass is set before the start. Even with 2500, the expected velocity is simply the
    // player's horizontal offset from the gate.
    SceneObject(object::Player)["components"][1]["mass"] = 2500;
    Start(1);
    player().MissionAllocation();  // the safe zone opens
    const glm::vec3 gate =
        Obj(names::Path({object::SafeZoneGo, object::EntryTrigger21})).transform().position();
    const glm::vec3 p = Position();
    SafeZoneTrigger::FallBack = true;
    player().PlayerFallBack = true;
    player().Zonefalltime = 0;
    Step();
    // The farther out the player stands, the faster the throw: two units from the gate gives two
    // units a second, with no upward part.
    EXPECT_NEAR(glm::distance(Body().velocity(), glm::vec3(p.x - gate.x, 0, p.z - gate.z)), 0.0f, 1e-2f);
    EXPECT_FALSE(player().PlayerFallBack);
    auto& action = *Obj("Player/Action").GetComponent<tv::AudioSource>();
    EXPECT_FLOAT_EQ(action.volume, 0.4f);
    // 141 steps since the throw are 2.82 s, still short of three; the next 12 bring it to 3.06 s.
    Step(140);
    EXPECT_TRUE(SafeZoneTrigger::FallBack);
    Step(12);
    EXPECT_FALSE(SafeZoneTrigger::FallBack);
    EXPECT_FLOAT_EQ(action.volume, 0.15f);
}

// A gift is offered if the level is at least 1, a network is reachable and a video is ready. Each
// refusing row breaks one of these three.
struct GiftInPlayCase {
    const char* name;
    int level;
    tv::NetworkReachability network;
    bool ready;
    bool offered;
};

class GiftInPlay : public ControllerTest, public ::testing::WithParamInterface<GiftInPlayCase> {};

TEST_P(GiftInPlay, ALowGunOffersTheGiftInTheNextStep) {
    tv::Device::SetInternetReachability(GetParam().network);
    Load(GetParam().level);
    auto& ads = Obj("Ads").AddComponent<FakeAds>();
    ads.ready = GetParam().ready;
    Step();
    // Drops the requests made while the level was starting, so the count begins with the step in
    // which the gun is low.
    ads.asked = 0;
    Ok("set HUD/txtPistolBullets Text.text \"3\"");
    Step();
    EXPECT_EQ(Obj("HUD/Giftbtn").activeSelf(), GetParam().offered);
    EXPECT_EQ(Obj("HUD/HandGo").activeSelf(), GetParam().offered);
    EXPECT_EQ(player().GiftEnabled, GetParam().offered);
    EXPECT_EQ(player().GiftTime, 0);
    Step(4);
    // Not ready: asked again in every step while the gun is low. Offered: asked no more.
    const bool asking = GetParam().level >= 1 && GetParam().network != tv::NetworkReachability::NotReachable;
    // One step and four more make five requests if no video is ready. An offered gift stops the
    // asking after the first, and on level 0 or without a network there is none at all.
    EXPECT_EQ(ads.asked, !asking ? 0 : GetParam().offered ? 1 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    Player, GiftInPlay,
    ::testing::Values(GiftInPlayCase{"LevelOneWithAVideo", 1, tv::NetworkReachability::ViaLocalArea, true, true},
                      GiftInPlayCase{"OnMobileData", 1, tv::NetworkReachability::ViaCarrier, true, true},
                      GiftInPlayCase{"NoVideoReady", 1, tv::NetworkReachability::ViaLocalArea, false, false},
                      GiftInPlayCase{"NoNetwork", 1, tv::NetworkReachability::NotReachable, true, false},
                      GiftInPlayCase{"NeverOnTheDemonstrationLevel", 0, tv::NetworkReachability::ViaLocalArea, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, TheGiftIsOfferedAfterHundredFiftySecondsOfPlay) {
    Load(1);
    auto& ads = Obj("Ads").AddComponent<FakeAds>();
    ads.ready = true;
    Step();
    // One step brings the time to 149.99, still too early, and the next to 150.01.
    Ok("set #PlayerHeadGo Player.GiftTime 149.97");
    Step();
    EXPECT_FALSE(Obj("HUD/Giftbtn").activeSelf());
    Step();
    EXPECT_TRUE(Obj("HUD/Giftbtn").activeSelf());
    EXPECT_TRUE(player().GiftEnabled);
}

struct GaitCase {
    const char* name;
    bool rifle, pistol, shooting;
    float stick;  // straight up (negative: down, toward the camera)
    float speed;  // units a second
    // The address of the clip reference, which is followed only when the test runs and not when
    // the table is built.
    const tv::AudioClipRef* clip;
    int steps;    // physics steps between footsteps
};

class Gaits : public ControllerTest, public ::testing::WithParamInterface<GaitCase> {};

TEST_P(Gaits, SetTheSpeedAndTheFootstepsOfEachWeapon) {
    const GaitCase& c = GetParam();
    Float();
    Start(3);
    Camera(0, 0);
    player().rifle = c.rifle;
    player().pistol = c.pistol;
    player().shooting = c.shooting;
    Deflect(0, c.stick);
    Step();
    EXPECT_NEAR(glm::length(Body().velocity()), c.speed, 1e-4f);
    auto plays = [&] { return Ok("get Player/FootSteps AudioSource.plays")["value"].get<int>(); };
    // Steps until the next footstep, counted from one footstep to the next.
    auto stepsToNext = [&] {
        const int before = plays();
        for (int n = 1; n <= 100; ++n) {
            Step();
            if (plays() > before) return n;
        }
        return -1;
    };
    // The first interval began at an unknown point of the footstep timer, so its length is thrown
    // away.
    stepsToNext();
    for (int i = 0; i < 3; ++i) {
        // The timer gathers 0.02 s a step in floating point: the interval may take one step more.
        const int n = stepsToNext();
        // Also catches the -1 returned when no footstep came within 100 steps.
        EXPECT_GE(n, c.steps);
        EXPECT_LE(n, c.steps + 1);
    }
    EXPECT_EQ(Ok("get Player/FootSteps AudioSource.lastPlayed")["value"], (*c.clip)->name());
}

using Clips = GameSceneAudioSourceClips;
// Steps are 0.02 s, so 15 of them put footsteps 0.3 s apart. Aiming clamps the stick: backing off
// with the shotgun at -1 moves as -0.7, giving 0.7 × 10 × 0.2 × 2.6 = 3.64 with the walking sound.
// With both weapon flags set, the speed and interval are the shotgun's.
INSTANTIATE_TEST_SUITE_P(
    Player, Gaits,
    ::testing::Values(GaitCase{"RunningBareHanded", false, false, false, 1, 6, &Clips::PlayerRunSound, 15},
                      GaitCase{"WalkingBareHanded", false, false, false, 0.5f, 1.5f, &Clips::PlayerWalkSound, 25},
                      GaitCase{"RunningWithThePistol", false, true, false, 1, 5.6f, &Clips::PlayerRunSound, 13},
                      GaitCase{"WalkingWithThePistol", false, true, false, 0.5f, 1.75f, &Clips::PlayerWalkSound, 20},
                      GaitCase{"BackingOffWithThePistolAimed", false, true, true, -0.5f, 1.75f, &Clips::PlayerWalkSound, 30},
                      GaitCase{"RunningWithTheShotgun", true, false, false, 1, 5.2f, &Clips::PlayerRunSound, 20},
                      GaitCase{"WalkingWithTheShotgun", true, false, false, 0.5f, 1.25f, &Clips::PlayerWalkSound, 36},
                      GaitCase{"BackingOffWithTheShotgunAimed", true, false, true, -1, 0.7f * 10 * 0.2f * 2.6f,
                               &Clips::PlayerWalkSound, 10},
                      GaitCase{"TheShotgunFlagComesFirst", true, true, false, 1, 5.2f, &Clips::PlayerRunSound, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, ACameraWithoutTheFollowComponentIsAnErrorEveryStep) {
    Load(3);
    // Removes the component but keeps the camera object, so the controller still finds a camera
    // and fails on what it lacks.
    tv::Destroy(Obj(object::MainCamera).GetComponent<CameraScript>());
    Step(3);
    std::vector<std::string> errors = ErrorLines();
    // At least two errors from three steps show that the message repeats and is not given just
    // once.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors.back().find("has no CameraScript"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace tvtest
