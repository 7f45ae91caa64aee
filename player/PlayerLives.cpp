// Defeat, coming back and the end of a level: a death starts the 2 s lose sequence, which opens
// the lose panel with the lives in the save; using a life (or a rewarded video) brings the player
// back at a new place; a won level saves the next level and moves on.
#include "frontend/LoadingScript.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/PanelScript.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "player/HealthScript.h"
#include "player/Player.h"
#include "savedata/DbScript.h"
#include "savedata/SaveStore.h"

namespace {
constexpr double kLoseDelaySeconds = 2;
constexpr float kBackHealth = 100;
}  // namespace

void Player::PlayerDie() {
    if (Dead) return;
    Dead = true;
    Need(anim, "anim").SetTrigger("Dead");
    StartLoseTrigger();
}

tv::Sequence Player::LoseTrigger() {
    co_await tv::Wait(kLoseDelaySeconds);
    // An unreadable save ends the sequence here with the error: no panel, the player stays out.
    const int lives = LifesCount();
    Need(panelscript, "panelscript").OpenLosePanel(lives);
}

int Player::LifesCount() {
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    return SaveStore::ReadInt(SaveValue::Lifecount, ConnectionString, *EncryptInstance);
}

void Player::PlayerBack() {
    LoctionAllocation();
    PunchAttack = false;
    punch = false;
    Dead = false;
    tv::Animator& animator = Need(anim, "anim");
    animator.ResetTrigger("Dead");
    fall = false;
    animator.ResetTrigger("fall");
    gameObject().Require<HealthScript>(*this).AddHealth(kBackHealth);
    animator.SetTrigger("IamBack");
    tv::Time::timeScale = 1;
}

void Player::LevelComplete() {
    Need(CanvasAudio, "CanvasAudio").PlayOneShot(GameSceneAudioSourceClips::ButtonAudio);
    // A failed write stops here: the level is raised in memory only and the scene stays.
    NextLevel();
    tv::SceneManager::LoadScene(names::NextLevel);
}

void Player::NextLevel() {
    ++LoadingScript::Level;
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    SaveStore::Write(SaveValue::UnlockLevels, LoadingScript::Level, ConnectionString, *EncryptInstance);
}
