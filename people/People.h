#pragma once
// A person of a mission: trapped in the mission's "ArrestPeople" group until its zombies are
// dead, then freed into "ReleasedPeople" to follow the player, cower near zombies, walk into the
// safe zone and dance there. The voice is picked by the name of the person's audio object:
// "BossAudio", "claireAudio", "ajAudio" or "jasperAudio" (any other name: silent).
//
// So far the person's start-up, its voice and the flags the zombies and the fights set; the
// per-step behaviour comes with the rescue work.
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Physics.h"

namespace tv {
class Animator;
class AudioSource;
}  // namespace tv

class People final : public tv::Component {
    friend struct tv::TypeDescriber<People>;

  public:
    static inline glm::vec3 NextPostion{0.0f};  ///< walk target of everyone during the safe-zone entry
    static inline glm::vec3 moveDirectionPush{
        0.0f};  ///< push of the last blast, shared; reset by every start

    bool Terrified = false;            ///< cowers and stands still (zombies near); cleared on release
    bool Released = false;             ///< scene: freed; until then the person just stands
    bool Running = false;              ///< the run reaction is the current one
    bool Dead = false;                 ///< the dead reaction has played; does nothing more
    bool Dance = false;                ///< the dance reaction is the current one
    bool SafeZoneSound = false;        ///< the safe-zone line has been played
    glm::vec3 MyNextPostion{0.0f};     ///< own walk target in the safe-zone entry; zero: NextPostion
    bool PeopleWinning = false;        ///< reached the safe zone's main trigger
    bool TriggerGroundObject = false;  ///< fell into the ground trap; put back at the next step
    float Speed = 0;                   ///< scene: walking speed, units per second
    float Distance = 0;                ///< how close it stays to the player, units (1 from start)
    float HitFalltime = 0;             ///< seconds spent spinning after the current blast
    bool HitFall = false;              ///< spinning from a blast
    std::string ImpactSize;  ///< ring of the blast ("CLOSE", "MEDIUM", "LONG"); empty when not spinning

    /// Plays the line "Terrified", "SafeZone" or "Release" unless the person's voice is playing.
    void PlayAudio(const std::string& ClipName);
    /// A barrel blast centred on `HitTransform` reached the person in ring `ImpactName`
    /// ("CLOSE", "MEDIUM", "LONG"): a push away from it and 2 s of spinning.
    void PeopleHit(const tv::Transform& HitTransform, const std::string& ImpactName);
    /// Switches to the reaction "Dead", "Running", "Idle", "Terrified" or "Dance"; the current
    /// one again, or any other text, does nothing.
    void PeopleReaction(const std::string& animation);

    void Start() override;
    void FixedUpdate() override;

  private:
    tv::Handle<tv::Animator> anim;                  ///< the person's own animator
    tv::Handle<tv::Object> PlayerGO;                ///< the player's object (tag "PlayerHeadGo")
    glm::vec3 Offset{0.0f};                         ///< person minus player at the last follow step
    glm::vec3 TargetPosition{0.0f};                 ///< the follow point next to the player
    glm::vec3 RespawnPosition{0.0f};                ///< where it stood at start
    std::string AnimationName;                      ///< the last reaction played
    tv::Handle<tv::AudioSource> PeopleActionAudio;  ///< first audio source on the person or below
    tv::RaycastHit hit;                             ///< the last probe
    tv::Handle<tv::Object> houseCamera_;            ///< "WallHouseCamera", found once the dance begins
    tv::AudioClipRef TerrifyAudioClip, SafeZoneAudioClip, ReleaseAudioClip;  ///< the three lines

    void BindAudio();

    /// Steps of FixedUpdate; each true when it ends the person's step.
    bool Spin(float dt);
    void WalkIntoSafeZone(float dt);
    void Follow(float dt);
    /// Turns about the vertical only, so the figure stays upright whatever the point's height.
    void FaceTowards(const glm::vec3& point);
};
