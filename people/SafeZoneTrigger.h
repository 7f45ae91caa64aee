#pragma once
// A trigger volume of the safe house. The house holds a chain of them: the gate
// "EntryTrigger21", waypoints "EntryTrigger" N (3, 2, 1, 0 on the way in, 6 a side entrance)
// and "MainTrigger" inside. A walker entering waypoint N goes on to N − 1 (6 to 3, 0 to
// "MainTrigger").
//
// The player at the gate with calm followers begins the entry: the level music stops, the
// joystick and the lamp houses go, every zombie dies, and the player and the people walk in
// from waypoint to waypoint. Without followers, or with a cowering first one, the gate throws
// the player back with a blast and "First Save Peoples...!!!". The player in "MainTrigger" wins:
// the house camera takes over, the trees go, and the winning panel opens 6 s later.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace tv {
class AudioSource;
class ParticleSystem;
}  // namespace tv
class People;
class Player;

class SafeZoneTrigger : public tv::Component {
    friend struct tv::TypeDescriber<SafeZoneTrigger>;

  public:
    static inline bool EntryStart = false;  ///< the walk into the safe zone has begun
    static inline bool FallBack = false;    ///< the safe zone is throwing the player back

    // Scene: each trigger needs only those its role uses.
    tv::Handle<tv::Object> HouseCamera;          ///< the house's camera (a Camera, disabled until the win)
    tv::Handle<tv::Object> ScreenDark;           ///< full-screen dark overlay
    tv::Handle<tv::Object> Joystick;             ///< hidden when the entry begins
    tv::Handle<tv::Object> WinningPanel;         ///< opened 6 s after the win
    tv::Handle<tv::Object> TreesGo;              ///< trees hiding the house; gone at the win
    tv::Handle<tv::Object> LampHouseGo;          ///< deactivated when the entry begins
    tv::Handle<tv::AudioSource> SafeZoneAudio;   ///< plays the turn-away's blast
    tv::Handle<tv::ParticleSystem> FallBackVfx;  ///< the turn-away's blast

    void OnTriggerEnter(tv::Collider& other) override;
    void OnTriggerStay(tv::Collider& other) override;

  private:
    int value = 0;        ///< waypoint a person was last sent to
    int PlayerValue = 0;  ///< waypoint the player was last sent to

    void PersonEnters(People& person);
    void PlayerEnters(Player& player);
    void Win();
    void TurnAway(Player& player);
    void BeginEntry(Player& player);
    /// This trigger's number: its name without "EntryTrigger"; an error naming it otherwise.
    int Number() const;
    bool IsMainTrigger() const;
    void EnableHouseCamera();

    tv::Sequence WaitScreenAnimation();
    tv::Sequence waitforDance();
    void PlayWinningSound();
    tv::Sequence WaitWinningSound();
    void StartWaitScreenAnimation() { StartSequence(WaitScreenAnimation()); }
    void StartwaitforDance() { StartSequence(waitforDance()); }
    void StartWaitWinningSound() { StartSequence(WaitWinningSound()); }
};
