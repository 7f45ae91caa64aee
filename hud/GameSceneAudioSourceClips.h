#pragma once
// The play scene's sounds, loaded by resource path once per process into static slots that
// every other component reads when it plays a sound (or copies when it starts). The people
// lists are indexed by person (0 "BossAudio", 1 "claireAudio", 2 "ajAudio", 3 "jasperAudio"),
// the zombie lists by kind (0 "WarZombieAudio", 1 "YakuAudio", 2 "ZombieGirlAudio"). A path
// with no sound leaves its slot null. The slots are bound before any other component of the
// scene starts (its execution order is first).
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class GameSceneAudioSourceClips : public tv::Component {
    friend struct tv::TypeDescriber<GameSceneAudioSourceClips>;

public:
    static inline tv::AudioClipRef PlayerWalkSound;
    static inline tv::AudioClipRef PlayerRunSound;
    static inline tv::AudioClipRef PlayerPistolSound;
    static inline tv::AudioClipRef PlayerPistolSoundEmpty;
    static inline tv::AudioClipRef PlayerShotGunSound;
    static inline tv::AudioClipRef PlayerShotGunSoundEmpty;
    static inline tv::AudioClipRef PlayerPunchSound;
    static inline tv::AudioClipRef PlayerPunchSoundEmpty;
    static inline tv::AudioClipRef PlayerFallSound;
    static inline tv::AudioClipRef PlayerHurryUpSound;
    static inline tv::AudioClipRef PlayerWinningSound;
    static inline tv::AudioClipRef ButtonAudio;
    static inline tv::AudioClipRef SafeZoneBompBlast;
    static inline tv::AudioClipRef PlayerBompBlastTerrified;
    static inline tv::AudioClipRef WallBreakSoundClip;
    static inline tv::AudioClipRef PlayerGunReloadSound;
    static inline tv::AudioClipRef PlayerMessageAlertSound;
    static inline tv::AudioClipRef PlayerImportantAlertSound;
    static inline tv::AudioClipRef PlayerBarrelSound;
    static inline tv::AudioClipRef PlayerEventuallySound;

    static inline std::vector<tv::AudioClipRef> PeopleTerrifyAudioClip;
    static inline std::vector<tv::AudioClipRef> PeopleSaveAudioClip;
    static inline std::vector<tv::AudioClipRef> PeopleReleasedAudioClip;
    static inline std::vector<tv::AudioClipRef> EnemyRespawnAudio;
    static inline std::vector<tv::AudioClipRef> EnemyAttackAudio;
    static inline std::vector<tv::AudioClipRef> EnemyGutAudio;
    static inline std::vector<tv::AudioClipRef> EnemyDeadAudio;

    /// A person's voice (the name of its audio object) as an index into the people lists, or -1.
    static int PersonVoice(const std::string& audioObjectName);
    /// A zombie's voice as an index into the zombie lists, or -1.
    static int ZombieVoice(const std::string& audioObjectName);
    /// Entry `index` of a list, or null where the list has none.
    static tv::AudioClipRef At(const std::vector<tv::AudioClipRef>& clips, int index);

    void Start() override;

private:
    static inline bool AudioBinded = false;  ///< the slots are filled; reset only with them (ResetStatics)

    void BindAudio();
    void PlayerBindAudio();
    void PeopleBindAudio();
    void EnemyBindAudio();
    void CanvasAudio();
};
