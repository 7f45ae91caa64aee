/*
 * Fills static clip slots from resource paths and turns audio object names into indexes for the
 * clip lists. Start runs the four binding steps; the flag guarding them is static like the slots,
 * so a later instance finds the slots filled and loads nothing. An index from PersonVoice or
 * ZombieVoice can go straight into At, which answers null for an unknown voice. The order of the
 * paths in each list must therefore match the order of the names in the two lookup methods.
 */
#include "hud/GameSceneAudioSourceClips.h"

#include <initializer_list>

#include "hud/SceneNames.h"
#include "platform/scenefile/Fields.h"

using Clips = GameSceneAudioSourceClips;

TV_REGISTER_COMPONENT(GameSceneAudioSourceClips) {
    // Other components copy slots in their own Start: bind before all of them.
    t.ExecutionOrder(-1000);
    // Each slot registered here is filled by one of the binding methods below; a new slot needs a
    // line in both places.
    t.Static("PlayerWalkSound", &Clips::PlayerWalkSound);
    t.Static("PlayerRunSound", &Clips::PlayerRunSound);
    t.Static("PlayerPistolSound", &Clips::PlayerPistolSound);
    t.Static("PlayerPistolSoundEmpty", &Clips::PlayerPistolSoundEmpty);
    t.Static("PlayerShotGunSound", &Clips::PlayerShotGunSound);
    t.Static("PlayerShotGunSoundEmpty", &Clips::PlayerShotGunSoundEmpty);
    t.Static("PlayerPunchSound", &Clips::PlayerPunchSound);
    t.Static("PlayerPunchSoundEmpty", &Clips::PlayerPunchSoundEmpty);
    t.Static("PlayerFallSound", &Clips::PlayerFallSound);
    t.Static("PlayerHurryUpSound", &Clips::PlayerHurryUpSound);
    t.Static("PlayerWinningSound", &Clips::PlayerWinningSound);
    t.Static("ButtonAudio", &Clips::ButtonAudio);
    t.Static("SafeZoneBompBlast", &Clips::SafeZoneBompBlast);
    t.Static("PlayerBompBlastTerrified", &Clips::PlayerBompBlastTerrified);
    t.Static("WallBreakSoundClip", &Clips::WallBreakSoundClip);
    t.Static("PlayerGunReloadSound", &Clips::PlayerGunReloadSound);
    t.Static("PlayerMessageAlertSound", &Clips::PlayerMessageAlertSound);
    t.Static("PlayerImportantAlertSound", &Clips::PlayerImportantAlertSound);
    t.Static("PlayerBarrelSound", &Clips::PlayerBarrelSound);
    t.Static("PlayerEventuallySound", &Clips::PlayerEventuallySound);
    t.Static("PeopleTerrifyAudioClip", &Clips::PeopleTerrifyAudioClip);
    t.Static("PeopleSaveAudioClip", &Clips::PeopleSaveAudioClip);
    t.Static("PeopleReleasedAudioClip", &Clips::PeopleReleasedAudioClip);
    t.Static("EnemyRespawnAudio", &Clips::EnemyRespawnAudio);
    t.Static("EnemyAttackAudio", &Clips::EnemyAttackAudio);
    t.Static("EnemyGutAudio", &Clips::EnemyGutAudio);
    t.Static("EnemyDeadAudio", &Clips::EnemyDeadAudio);
    // Read (and reset, for measuring a first binding) through the automation.
    t.Static("AudioBinded", &Clips::AudioBinded);
}

namespace {
// Returns the position of the first exact, case-sensitive match, so the order of the arguments
// defines the index. With the four names in PersonVoice, "ajAudio" gives 2 and "AjAudio" gives -1.
int IndexOf(const std::string& name, std::initializer_list<const char*> voices) {
    int i = 0;
    for (const char* voice : voices) {
        if (name == voice) return i;
        ++i;
    }
    return -1;
}

// Keeps one entry per path, also when a load yields null, so that a missing sound does not shift
// the entries after it to another voice.
std::vector<tv::AudioClipRef> LoadAll(std::initializer_list<const char*> paths) {
    std::vector<tv::AudioClipRef> out;
    out.reserve(paths.size());
    for (const char* p : paths) out.push_back(tv::AudioClip::Load(p));
    return out;
}
}  // namespace

int GameSceneAudioSourceClips::PersonVoice(const std::string& audioObjectName) {
    using namespace names::object;
    return IndexOf(audioObjectName, {BossAudio, claireAudio, ajAudio, jasperAudio});
}

int GameSceneAudioSourceClips::ZombieVoice(const std::string& audioObjectName) {
    using namespace names::object;
    return IndexOf(audioObjectName, {WarZombieAudio, YakuAudio, ZombieGirlAudio});
}

// Accepts the -1 of a failed lookup: in a list of four, 3 gives the last clip, while -1 and 4 give
// null. The size is cast to int because a comparison with the unsigned size would turn -1 into a
// huge number. While a list is still empty, every index gives null.
tv::AudioClipRef GameSceneAudioSourceClips::At(const std::vector<tv::AudioClipRef>& clips, int index) {
    return index >= 0 && index < static_cast<int>(clips.size()) ? clips[index] : nullptr;
}

void GameSceneAudioSourceClips::Start() { BindAudio(); }

void GameSceneAudioSourceClips::BindAudio() {
    if (AudioBinded) return;
    PlayerBindAudio();
    PeopleBindAudio();
    EnemyBindAudio();
    CanvasAudio();
    // Set last, so an exception in a binding step leaves the flag false and the next Start runs
    // all the steps again.
    AudioBinded = true;
}

void GameSceneAudioSourceClips::PlayerBindAudio() {
    using tv::AudioClip;
    PlayerWalkSound = AudioClip::Load("PlayerSounds/FootStepUpgrade");
    PlayerRunSound = AudioClip::Load("PlayerSounds/RunUpgrage");
    PlayerPistolSound = AudioClip::Load("PlayerSounds/Pistol");
    PlayerPistolSoundEmpty = AudioClip::Load("PlayerSounds/PistolEmpty");
    PlayerShotGunSound = AudioClip::Load("PlayerSounds/ShotGun Sound");
    PlayerShotGunSoundEmpty = AudioClip::Load("PlayerSounds/Shot Gun Empty");
    PlayerPunchSound = AudioClip::Load("PlayerSounds/PunchFireAttack");
    PlayerFallSound = AudioClip::Load("PlayerSounds/PlayerFallSound");
    PlayerMessageAlertSound = AudioClip::Load("PlayerSounds/AlertSound");
    // The folder does not follow from the slot's prefix: several Player slots load from
    // CanvasSound.
    PlayerHurryUpSound = AudioClip::Load("CanvasSound/Hurryup Music");
    PlayerWinningSound = AudioClip::Load("CanvasSound/Winning Music");
    PlayerPunchSoundEmpty = AudioClip::Load("PlayerSounds/Empty PowerAttack");
    SafeZoneBompBlast = AudioClip::Load("PlayerSounds/Bomb Blast");
    PlayerBompBlastTerrified = AudioClip::Load("PlayerSounds/FallBackSound");
    WallBreakSoundClip = AudioClip::Load("PlayerSounds/wall Breaking Sound");
    PlayerGunReloadSound = AudioClip::Load("PlayerSounds/GunReloadSound");
    PlayerImportantAlertSound = AudioClip::Load("CanvasSound/Important Alert");
    PlayerBarrelSound = AudioClip::Load("CanvasSound/Empty Barrel Sound");
    PlayerEventuallySound = AudioClip::Load("CanvasSound/eventually Alert");
}

void GameSceneAudioSourceClips::PeopleBindAudio() {
    // Entries follow PersonVoice: "jasperAudio" is 3, the jasper clip. The paths are resource
    // names whose spelling and case vary from list to list, so changing one here means renaming
    // the sound as well.
    PeopleTerrifyAudioClip = LoadAll({"PeopleSound/Boss Terrified Clip", "PeopleSound/Clarie Terrified Clip",
                                      "PeopleSound/Aj Terrified Clip", "PeopleSound/jasper Terrified Clip"});
    PeopleSaveAudioClip = LoadAll({"PeopleSound/Boss SafeZone Clip", "PeopleSound/Clarie SafeZone Clip",
                                   "PeopleSound/Aj SafeZone Clip", "PeopleSound/Jasper SafeZone Clip"});
    PeopleReleasedAudioClip = LoadAll({"PeopleSound/Boss Release Clip", "PeopleSound/Clarie SafeZone Clip",
                                       "PeopleSound/Aj Release Clip", "PeopleSound/Jasper Released Clip"});
}

void GameSceneAudioSourceClips::EnemyBindAudio() {
    // All four enemy lists keep the order of ZombieVoice. "YakuAudio" gives 1, and
    // At(EnemyAttackAudio, 1) then yields "EnemySound/Yaku Attack". A new kind needs its name
    // there and a path at the same position in each list.
    EnemyRespawnAudio = LoadAll({"EnemySound/WarZombie Respawn Audio", "EnemySound/Yaku Respawn Audio",
                                 "EnemySound/ZombieGirl Respawn Audio"});
    EnemyAttackAudio = LoadAll({"EnemySound/WarZombie Attack", "EnemySound/Yaku Attack", "EnemySound/ZombieGirl Attack"});
    EnemyGutAudio = LoadAll({"EnemySound/WarZombieGut", "EnemySound/YakuGut", "EnemySound/zombieGirlGut"});
    EnemyDeadAudio = LoadAll({"EnemySound/WarZombieDead", "EnemySound/YakuDead", "EnemySound/ZomieGirlDead"});
}

void GameSceneAudioSourceClips::CanvasAudio() { ButtonAudio = tv::AudioClip::Load("CanvasSound/Button Click Sound"); }
