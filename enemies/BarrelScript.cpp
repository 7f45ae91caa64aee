/*
 * Runs a barrel on one flag, Bullethit. While it is false, each trigger step burns the player
 * standing in the volume; HitBarrel raises it at the first hit and afterwards only pushes and
 * turns the barrel. HitBarrelBy leads into the same path for callers that hold an object rather
 * than a transform.
 */
#include "enemies/BarrelScript.h"

#include <stdexcept>

#include "hud/SceneNames.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"
#include "player/HealthScript.h"

namespace {
constexpr float kPush = 1500;          ///< force per metre of the push direction, newtons
constexpr float kBurstTurn = 50;       ///< degrees about the barrel's own vertical at the burst
constexpr float kBurstAgainTurn = 25;  ///< degrees at every later hit
constexpr float kBurn = 0.5f;          ///< hit points a whole barrel takes each step the player stands in it
}  // namespace

TV_REGISTER_COMPONENT(BarrelScript) {
    t.Field("Bullethit", &BarrelScript::Bullethit);
    t.State("MoveDirectionPush", &BarrelScript::MoveDirectionPush);
    t.Operation("HitBarrel", &BarrelScript::HitBarrelBy);
}

void BarrelScript::Start() {
    Bullethit = false;
    MoveDirectionPush = glm::vec3(0.0f);
}

tv::Rigidbody& BarrelScript::Body() const {
    tv::Rigidbody* body = GetComponent<tv::Rigidbody>();
    if (!body) throw std::runtime_error("the barrel \"" + gameObject().path() + "\" has no Rigidbody");
    return *body;
}

void BarrelScript::HitBarrel(const tv::Transform& BulletTransform) {
    tv::Rigidbody& body = Body();
    MoveDirectionPush = transform().position() - BulletTransform.position();
    // The height difference gives way to a fixed lift: a bullet at (0, 1, 0) and a barrel at (2,
    // 0, 0) make (2, 0.3, 0), a force of (3000, 450, 0). Being unnormalised, the push grows with
    // the distance between them.
    MoveDirectionPush.y = 0.3f;
    body.AddForce(MoveDirectionPush * kPush, tv::ForceMode::Force);
    // The push above is common to both cases; only the turn and the fire depend on the flag.
    if (Bullethit) {
        transform().Rotate({0, kBurstAgainTurn, 0}, tv::Space::Self);
        return;
    }
    transform().Rotate({0, kBurstTurn, 0}, tv::Space::Self);
    if (tv::ParticleSystem* fire = GetComponentInChildren<tv::ParticleSystem>()) fire->Stop();
    Bullethit = true;
}

void BarrelScript::HitBarrelBy(tv::Object& bullet) {
    HitBarrel(bullet.transform());
}

void BarrelScript::OnTriggerStay(tv::Collider& other) {
    if (Bullethit) return;
    tv::Object& victim = other.gameObject();
    if (!victim.CompareTag(names::tag::PlayerHeadGo)) return;
    victim.Require<HealthScript>(*this).TakeDamage(kBurn);
}
