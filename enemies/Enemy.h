#pragma once
// A zombie's brain. Once per physics step it decides, from the player's distance and its flags,
// whether the zombie spins after a barrel blast, dies because the walk into the safe zone has
// begun, idles over a dead player, stands (dead, screaming, flinching), finishes its spawn leap,
// or turns, frightens the followers, runs at the player and attacks. AnimationandAudio turns each
// decision into animator triggers and sounds, sending a trigger only when the decision changes.
//
// The zombie's object carries a rigid body, an animator (triggers "Run", "Attack", "Idle",
// "Gut", "Dead"; bool "IsScream"; state "Jump Attack"), its health (Target) and, among its
// children, an audio source whose object's name picks the voice: "WarZombieAudio",
// "YakuAudio" or "ZombieGirlAudio" (any other name: no roar, hurt or death sound).
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Physics.h"

namespace tv {
class Animator;
class AudioSource;
class Rigidbody;
}  // namespace tv
class Player;

class Enemy final : public tv::Component {
    friend struct tv::TypeDescriber<Enemy>;

  public:
    float speed = 0;                ///< scene or spawner: running speed, units per second
    tv::Handle<tv::Animator> anim;  ///< the zombie's own animator, taken at start
    float Distance = 0;             ///< scene: attack range, units
    bool Hitting = false;           ///< in its attack: the limb hitboxes hurt only now
    bool Dead = false;              ///< has died; further hits are ignored
    bool GutTime = false;           ///< flinching from a hit: stands still
    bool AlreadyRunning = false;    ///< "Run" was the last trigger sent
    bool AlreadyAttacking = false;  ///< "Attack" was the last trigger sent
    bool AlreadyIdle = false;       ///< "Idle" was the last trigger sent (over a dead player)
    bool JumpAttack = false;        ///< the spawn roar has been played; never cleared
    bool IsScream = false;          ///< scene: stands screaming and does not pursue until woken
    bool BarrelBulletHit = false;   ///< spinning from a barrel blast
    std::string Name;               ///< scene: kind ("zombiegirl" attacks from 1.5; spawners read it)
    std::string
        ImpactName;  ///< ring of the blast that hit it ("CLOSE", "MEDIUM", "LONG"); empty when not spinning
    float BulletHittime = 0;  ///< seconds spent spinning after a blast

    /// Hit reaction: flinch (stand still) for 1.5 s with the hurt animation and sound.
    void Gut();
    /// Death: animation and sound, a light body thrown away from the player.
    void IamDead();
    /// A barrel blast centred on `targetTransform` reached the zombie in ring `Impactname`.
    void HitBarrelBullet(const tv::Transform& targetTransform, const std::string& Impactname);

    void Start() override;
    void FixedUpdate() override;

  private:
    tv::Handle<tv::Object> target;                       ///< the player's object (tag "PlayerHeadGo")
    glm::vec3 TargetLook{0.0f};                          ///< the point last turned to face
    glm::vec3 moveDirectionPush{0.0f};                   ///< push at death or from a blast (not normalised)
    tv::Handle<tv::Object> ReleasedPeople;               ///< the group of freed followers
    tv::Handle<tv::AudioSource> Audio;                   ///< first audio source on the zombie or below
    tv::AudioClipRef RespawnAudio, GutAudio, DeadAudio;  ///< voice clips; null when the voice is unknown
    tv::RaycastHit hit;                                  ///< the last wall and obstacle probe

    tv::Handle<Player> player_;       ///< the Player on `target`
    tv::Handle<tv::Rigidbody> body_;  ///< the zombie's own rigid body

    /// Animator triggers and sounds for one request ("Run", "Attack", "Gut", "Dead",
    /// "PlayerDead", "Jump Attack"); any other text does nothing.
    void AnimationandAudio(const std::string& Animation);
    void BindAudio();
    void Scream();
    /// A one-in-three chance of a second of slow motion; started by name only.
    tv::Sequence NormalTime();
    tv::Sequence WaitGutTime();
    void StartNormalTime();
    void StartWaitGutTime();

    /// One step of the brain after the spin, the safe-zone clean-up and the standing checks.
    void Pursue(float dt);
    void MoveTowardsPlayer(const glm::vec3& playerPosition, float distance, float dt);
    void Probe(const glm::vec3& playerPosition, float dt);
    Player& ThePlayer() const;
    tv::Animator& Anim() const;
    tv::Rigidbody& Body() const;
};
