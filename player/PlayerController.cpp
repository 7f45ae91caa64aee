// The player's physics step: which situation decides it, the joystick, turning, moving,
// jumping, the footsteps, the gift offer and the follow camera's zoom.
//
// The player moves by setting its body's velocity (impulses for jumps, pushes and the downward
// help) and turns by setting its rotation. Directions are relative to the camera.
#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdScript.h"
#include "frontend/LoadingScript.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "people/SafeZoneTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/CameraScript.h"
#include "player/Joystick.h"
#include "player/Player.h"

namespace {

using Clips = GameSceneAudioSourceClips;

/// Speed factor and footstep of one gait with one weapon.
struct Gait {
    // Multiplies the base speed in move, which is 10 for running and 5 for walking, so factors
    // compare only within one pace: a pistol walks at 5 * 3.5 = 17.5 but runs at 10 * 2.8 = 28.
    float k;
    float stepInterval;  ///< seconds between footsteps
    const tv::AudioClipRef* clip;
};

// The rifle is tested before the pistol, so it wins if both flags are set. Aiming ahead changes
// only the footsteps, never the speed, and has no effect on a running pistol or on bare hands.
Gait GaitFor(bool running, bool rifle, bool pistol, bool aimingAhead) {
    if (running) {
        if (rifle) return aimingAhead ? Gait{2.6f, 0.2f, &Clips::PlayerWalkSound} : Gait{2.6f, 0.4f, &Clips::PlayerRunSound};
        if (pistol) return {2.8f, 0.25f, &Clips::PlayerRunSound};
        return {3.0f, 0.3f, &Clips::PlayerRunSound};
    }
    if (rifle) return aimingAhead ? Gait{2.5f, 0.5f, &Clips::PlayerWalkSound} : Gait{2.5f, 0.72f, &Clips::PlayerWalkSound};
    if (pistol) return aimingAhead ? Gait{3.5f, 0.6f, &Clips::PlayerWalkSound} : Gait{3.5f, 0.4f, &Clips::PlayerWalkSound};
    return {3.0f, 0.5f, &Clips::PlayerWalkSound};
}

float StepTime() { return static_cast<float>(tv::Time::deltaTime); }

}  // namespace

// The situations are tested in order of precedence, and the first that applies ends the step:
// thrown by a hit, dead, pushed back at the zone, walking into it, falling, drinking. Only when
// none holds do the timers, punch, weapons, jump and joystick get their turn, so the place of a
// new test decides what it overrides.
void Player::FixedUpdate() {
    const float dt = StepTime();
    if (Settling && IsGrounded()) Settling = false;  // landed on the new place

    // Comes before the test for Dead so that a player killed by the hit is still thrown. The push
    // is worked out again in each step from the present distance to the impact, so it grows as the
    // body flies away. An ImpactSize other than CLOSE or MEDIUM gives no push, but still holds the
    // player for 2 s.
    if (HitFall) {
        HitFallTime += dt * NormalTime;
        moveDirectionPush = transform().position() - Need(HitImpactTransform, "HitImpactTransform").transform().position();
        if (Dead) {
            // A fixed turn per physics step, not scaled by time: a different step rate changes how
            // fast the body spins.
            transform().Rotate({0, 20, 0});
            moveDirectionPush.y = 0.5f;
        } else {
            moveDirectionPush.y = 0.3f;
        }
        if (ImpactSize == "CLOSE") {
            Need(Rbody, "Rbody").AddForce(moveDirectionPush * 50.0f, tv::ForceMode::Impulse);
        } else if (ImpactSize == "MEDIUM") {
            Need(Rbody, "Rbody").AddForce(moveDirectionPush * 30.0f, tv::ForceMode::Impulse);
        }
        if (HitFallTime > 2) {
            HitFall = false;
            HitFallTime = 0;
            ImpactSize.clear();
        }
        ZoomOut();
        return;
    }

    if (Dead) return;

    if (SafeZoneTrigger::FallBack) {
        Zonefalltime += dt * NormalTime;
        if (Zonefalltime > 3) {
            SafeZoneTrigger::FallBack = false;
            Need(PlayerActionAudioSource, "PlayerActionAudioSource").volume = 0.15f;
        }
        // PlayerFallBack makes the shove happen once, while the surrounding branch holds the
        // player for many steps. The impulse points away from the gate on the ground plane and
        // grows with the distance: 2 m off along x gives 5000.
        if (PlayerFallBack) {
            tv::AudioSource& action = Need(PlayerActionAudioSource, "PlayerActionAudioSource");
            action.PlayOneShot(Clips::PlayerBompBlastTerrified);
            action.volume = 0.4f;
            const glm::vec3 gate =
                tv::Object::RequireNamed(names::object::EntryTrigger21, *this).transform().position();
            const glm::vec3 p = transform().position();
            moveDirectionPush = {p.x - gate.x, 0, p.z - gate.z};
            Need(Rbody, "Rbody").AddForce({moveDirectionPush.x * 2500, 0, moveDirectionPush.z * 2500}, tv::ForceMode::Impulse);
            PlayerFallBack = false;
        }
        ZoomOut();
        return;
    }

    float& distance = CameraDistance();
    // Undoes ZoomOut at 3 units a second. It stands above the returns for entering, falling and
    // drinking, so the camera closes in during those too. The last step may pass 2.62 slightly, by
    // at most 0.06 at a 0.02 s step.
    if (distance > 2.62f) distance -= 3 * dt;

    if (SafeZoneTrigger::EntryStart) {
        WalkIntoSafeZone();
        return;
    }
    if (fall) return;
    OfferGift();
    if (drink) return;

    // These clocks stand still during the situations that returned above. Punch resets time to
    // tell a combo from a single blow, move resets MoveTime at each footstep, and PunchStates
    // resets PunchTime at each combo sound.
    time += dt * NormalTime;
    MoveTime += dt * NormalTime;
    PunchTime += dt * NormalTime;

    // Must run before move, which reads the punch flag cleared here, and before the return for a
    // released joystick, or a punch made while standing would not be settled.
    PunchStates();

    tv::Animator& animator = Need(anim, "anim");
    // This is still the input of the previous step, since GetInput reads the joystick further
    // down.
    const bool still = input.x == 0 && input.y == 0;
    animator.SetBool("pistol", pistol);
    if (pistol && still) turn();
    animator.SetBool("rifle", rifle);
    if (rifle && still) turn();

    if (tv::Input::GetKey("space")) Playerjump();
    // Repeated in each step while jump is set, until Waitjump clears it; the lift therefore
    // depends on WaitJumpValue as well as on JumpValue.
    if (jump) Need(Rbody, "Rbody").AddForce({0, JumpValue, 0}, tv::ForceMode::Impulse);

    Fun_AutoShoot();
    GetInput();
    // A released joystick leaves the velocity to friction and drag.
    if (input.x == 0 && input.y == 0) return;
    // While shooting the body faces where the camera looks, whatever way it walks; otherwise it
    // turns to the walking direction. calculateDirection must precede Rotate, which reads the
    // angle it stores.
    if (shooting) {
        turn();
    } else {
        calculateDirection();
        Rotate();
    }
    move();
}

void Player::TakeParts() {
    anim = GetComponent<tv::Animator>();
    Rbody = GetComponent<tv::Rigidbody>();
    CapsuleCol = GetComponent<tv::CapsuleCollider>();
    tv::Camera* mainCamera = tv::Camera::main();
    cam = mainCamera ? &mainCamera->gameObject() : nullptr;
}

// Adds 2 units a second and stops just past 5: with a 0.02 s step the distance ends at 5.04 at
// most.
void Player::ZoomOut() {
    float& distance = CameraDistance();
    if (distance <= 5) distance += 2 * StepTime();
}

// Returns a reference into the camera's own script, so callers change the live distance directly.
float& Player::CameraDistance() {
    return Need(cam, "cam").Require<CameraScript>(*this).distance;
}

// Entry is scripted: the position is set directly instead of through the body's velocity, and the
// joystick is not read. WinningExist and EntryStartExit keep each trigger to a single firing
// although this runs in every step.
void Player::WalkIntoSafeZone() {
    tv::Animator& animator = Need(anim, "anim");
    if (Winning) {
        if (!WinningExist) {
            FaceTowards(
                tv::Object::RequireNamed(names::object::WallHouseCamera, *this).transform().position());
            animator.SetTrigger("Winning");
            WinningExist = true;
        }
        return;
    }
    if (!EntryStartExit) {
        animator.SetTrigger("EntryStart");
        EntryStartExit = true;
    }
    const glm::vec3 p = transform().position();
    // The 0.3 margin ends the walk before the target is reached exactly, so the player does not
    // turn toward a point it stands on. With a 0.02 s step and MultiSlowValue 1 it advances 0.08
    // per step.
    if (glm::distance(p, NextPostion) > 0.3f) {
        FaceTowards(NextPostion);
        transform().SetPosition(tv::math::MoveTowards(p, NextPostion, StepTime() * MultiSlowValue * 4));
    }
}

void Player::FaceTowards(const glm::vec3& point) {
    // Turn about the vertical only: the player stays upright whatever the height of the point.
    const glm::vec3 p = transform().position();
    transform().LookAt({point.x, p.y, point.z});
}

// Makes one offer at a time: GiftEnabled, set when the button appears, blocks further ones until
// it is cleared elsewhere.
void Player::OfferGift() {
    if (tv::Device::internetReachability() == tv::NetworkReachability::NotReachable) return;
    if (LoadingScript::Level < 1 || GiftEnabled) return;
    // Low stocks skip the wait, as 151 already exceeds the 150 limit. Exactly 4 pistol bullets and
    // 3 shotgun bullets do not count as low.
    if (CounterValue(txtPistolBullets, "txtPistolBullets") < 4 || CounterValue(txtShotGunBullets, "txtShotGunBullets") < 3) {
        GiftTime = 151;
    }
    GiftTime += StepTime() * NormalTime;
    tv::Object& button = Need(Giftbtn, "Giftbtn");
    if (GiftTime > 150 && !button.activeSelf()) {
        if (AdScript::Instance().GiftLoaded()) {
            button.SetActive(true);
            Need(HandGo, "HandGo").SetActive(true);
            GiftTime = 0;
            GiftEnabled = true;
        } else {
            // With no video loaded the wait starts again from zero, except that low stocks put it
            // back to 151 in the next step and so try again at once.
            GiftTime = 0;
        }
    }
}

void Player::GetInput() {
    const Joystick& stick = Need(joystick, "joystick");
    input.x = stick.Horizontal();
    input.y = stick.Vertical();
    tv::Animator& animator = Need(anim, "anim");
    animator.SetFloat("InputH", input.x);
    animator.SetFloat("InputV", input.y);
}

// Holds only until the next GetInput, which reads the joystick afresh.
void Player::StopInput() {
    input = {0, 0};
    tv::Animator& animator = Need(anim, "anim");
    animator.SetFloat("InputH", 0);
    animator.SetFloat("InputV", 0);
}

void Player::calculateDirection() {
    // The arguments are x then y, so that pushing straight up gives 0 degrees and right gives 90.
    // With the camera at 30 degrees, a push to the right yields 120.
    angle = std::atan2(input.x, input.y) * 57.29578f + Need(cam, "cam").transform().eulerAngles().y;
}

void Player::Rotate() {
    targetrotation = tv::math::Euler(0, angle, 0);
    // Covers a share of the remaining turn, so it slows near the target: at a share of 0.2, 90
    // degrees leave 72, then 57.6.
    transform().SetRotation(tv::math::Slerp(transform().rotation(), targetrotation, turnspeed * StepTime() * MultiSlowValue));
}

void Player::turn() {
    const glm::quat view = Need(cam, "cam").transform().rotation();
    transform().SetRotation(tv::math::Nlerp(transform().rotation(), view, StepTime() * MultiSlowValue * 7));
}

// Turns the direction by the camera while keeping the length, so a half-pushed joystick stays half
// speed. The tiny length test avoids dividing by zero.
glm::vec3 Player::RotatewithView() {
    tv::Object* camera = cam.get();
    if (!camera) return MoveVector;
    glm::vec3 d = camera->transform().rotation() * MoveVector;
    const float length = glm::length(d);
    d = length > 0.00001f ? d / length : glm::vec3(0.0f);
    // Opposite to the travel: move's negative speed factors turn it round again.
    return -d * glm::length(MoveVector);
}

void Player::move() {
    const float dt = StepTime();
    MoveVector.x = input.x;
    MoveVector.z = input.y;
    MoveVector = RotatewithView();
    if (shooting) {
        // The limit of 0.7 lies above the running threshold of 0.6, so a shooting player can still
        // run, only less fast.
        MoveVector.x = std::clamp(MoveVector.x, -0.7f, 0.7f);
        MoveVector.z = std::clamp(MoveVector.z, -0.7f, 0.7f);
    }

    tv::Rigidbody& body = Need(Rbody, "Rbody");
    if (!IsGrounded() && !jump) body.AddForce({0, -DownValue, 0}, tv::ForceMode::Impulse);

    // Each axis is tested alone, after the turn by the camera: 0.7 along one axis runs, while 0.55
    // on both walks although its length is about 0.78.
    const bool running = std::abs(MoveVector.x) >= 0.6f || std::abs(MoveVector.z) >= 0.6f;
    Need(anim, "anim").SetBool("Run", running);

    const float s = running ? 10.0f : 5.0f;
    // Step time is part of the speed itself: at 0.02 s and MultiSlowValue 1 this is 0.2, and an
    // unarmed run at full push gives 10 * 0.2 * 3 = 6. Changing the physics step therefore changes
    // how fast the player moves.
    const float f = dt * MultiSlowValue * 10;
    if (jump) {
        // In a jump the weapon does not matter: the factor is 3 for all, the upward speed is held
        // at 5, and the return skips the footsteps.
        body.SetVelocity({MoveVector.x * -s * f * 3, 5, MoveVector.z * -s * f * 3});
        return;
    }
    const Gait gait = GaitFor(running, rifle, pistol, shooting && MoveVector.z > 0);
    body.SetVelocity({MoveVector.x * -s * f * gait.k, 0, MoveVector.z * -s * f * gait.k});

    // MoveTime also grows while the player stands, so the first step after a pause is heard at
    // once. Both punch tests are needed: the flag is set at the press, before the animator reaches
    // the punch state.
    if (MoveTime >= gait.stepInterval && !punch && !InPunchState()) {
        Need(PlayerFootStepAudio, "PlayerFootStepAudio").PlayOneShot(*gait.clip);
        MoveTime = 0;
    }
}

bool Player::IsGrounded() {
    const tv::Bounds box = Need(CapsuleCol, "CapsuleCol").bounds();
    const glm::vec3 bottom{box.center.x, box.min().y, box.center.z};
    // The capsule's radius of 1 reaches below the collider's bottom, so the player counts as
    // grounded slightly above the ground, including the first moments of a jump.
    return tv::Physics::CheckCapsule(box.center, bottom, 1.0f, GroundLayer);
}

void Player::Playerjump() {
    if (Dead || !IsGrounded()) return;
    // A jump under way is not tested: each call on the ground starts a further sequence.
    jump = true;
    Jumping = true;
    Need(anim, "anim").SetBool("jump", true);
    StartSequence(Waitjump());
}

// Jumping outlasts jump by 2 s. Playerfall accepts either flag, so coming down from a jump is not
// taken for a fall.
tv::Sequence Player::Waitjump() {
    co_await tv::Wait(WaitJumpValue);
    Need(anim, "anim").SetBool("jump", false);
    jump = false;
    co_await tv::Wait(2);
    Jumping = false;
}

bool Player::InPunchState() const {
    const std::string& state = Need(anim, "anim").GetCurrentStateName();
    return state == "CrossPunch" || state == "PunchCombo";
}
