// Defeat and the end of a won level.
#include "frontend/LoadingScript.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "player/Player.h"
#include "savedata/DbScript.h"
#include "savedata/SaveStore.h"

void Player::PlayerDie() {
    if (Dead) return;
    Dead = true;
    Need(anim, "anim").SetTrigger("Dead");
    // The lose panel that follows two seconds later comes with the in-game panels.
}

void Player::LevelComplete() {
    Need(CanvasAudio, "CanvasAudio").PlayOneShot(GameSceneAudioSourceClips::ButtonAudio);
    // A failed save write ends here: the stored level stays and the scene stays.
    NextLevel();
    tv::SceneManager::LoadScene(names::NextLevel);
}

void Player::NextLevel() {
    LoadingScript::Level += 1;
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    SaveStore::Write(SaveValue::UnlockLevels, LoadingScript::Level, ConnectionString, *EncryptInstance);
}
