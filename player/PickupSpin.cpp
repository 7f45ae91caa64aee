/*
 * Animates a pickup from the pose it had at start. Each frame advances a clock and computes turn
 * and lift afresh from that rest pose, so no error builds up, and any other change to the local
 * pose is overwritten.
 */
#include "player/PickupSpin.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(PickupSpin) {
    t.Field("DegreesPerSecond", &PickupSpin::DegreesPerSecond);
    t.Field("BobHeight", &PickupSpin::BobHeight);
    t.Field("BobSeconds", &PickupSpin::BobSeconds);
}

void PickupSpin::Start() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void PickupSpin::Update() {
    time_ += tv::Time::deltaTime;
    // Pickups are laid on their side: turn and lift in the world's terms, not the parent's.
    const tv::Transform* parent = transform().parent();
    const glm::quat up = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    const glm::quat yaw = tv::math::Euler(0, static_cast<float>(time_) * DegreesPerSecond, 0);
    // Read from the right: rest pose, into world terms, turn about the vertical, back into the
    // parent's terms.
    transform().SetLocalRotation(glm::inverse(up) * yaw * up * restRotation_);
    // The remainder is taken in double, so the bob stays smooth after long play. A period of 0
    // means no bob.
    const float phase = BobSeconds > 0 ? static_cast<float>(std::fmod(time_, BobSeconds) / BobSeconds) : 0;
    // Starts at 0 and peaks at the full `BobHeight` at half the period.
    const float lift = BobHeight * 0.5f * (1 - std::cos(phase * 6.2831853f));
    transform().SetLocalPosition(restPosition_ + glm::inverse(up) * glm::vec3(0, lift, 0));
}
