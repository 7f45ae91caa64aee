/*
 * A single sequence started in Start waits, announces the level and then decides whether to ask
 * for a rating; after that only the buttons act. The level comes from the static
 * LoadingScript::Level, whereas the rating answer is read from the save. Both save accesses follow
 * one pattern: a guard on con, then OpenSave, then the SaveStore call.
 */
#include "frontend/NextLevelScript.h"

#include "frontend/LoadingScript.h"
#include "frontend/StorePages.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/scenefile/Fields.h"
#include "savedata/DbScript.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"
#include "savedata/SqliteConnection.h"

TV_REGISTER_COMPONENT(NextLevelScript) {
    t.Field("RatePanel", &NextLevelScript::RatePanel);
    t.Field("AlertObject", &NextLevelScript::AlertObject);
    t.Field("ButtonSaveNow", &NextLevelScript::ButtonSaveNow);
    t.Field("NewsText", &NextLevelScript::NewsText);
    t.Field("HeadText", &NextLevelScript::HeadText);
    t.Field("CanvasAudio", &NextLevelScript::CanvasAudio);
    t.State("ConnectionString", &NextLevelScript::ConnectionString);
    t.Operation("RateNow", &NextLevelScript::RateNow);
    t.Operation("RateLater", &NextLevelScript::RateLater);
    t.Operation("SaveNow", &NextLevelScript::SaveNow);
}

namespace {
/// Closes the connection of one access however the access ends: connections are never kept
/// between accesses.
struct CloseAfter {
    // Refers to the member itself, so a connection opened after the guard is built is still
    // closed, also when an exception leaves the scope. Resetting an empty pointer does nothing.
    std::unique_ptr<SqliteConnection>& con;
    ~CloseAfter() { con.reset(); }
};
}  // namespace

// Defined here, where the forward-declared codec and connection are complete types, as their
// unique_ptr members need for deletion.
NextLevelScript::NextLevelScript() = default;
NextLevelScript::~NextLevelScript() = default;

void NextLevelScript::Start() { StartSequence(WaitforSeconds()); }

tv::Sequence NextLevelScript::WaitforSeconds() {
    co_await tv::Wait(2);
    // The announcement goes first because it needs no save access: if the rating check throws, the
    // button to continue is already showing.
    AnalizeLevel();
    AnaliyzeRatedorNot();
}

void NextLevelScript::AnalizeLevel() {
    const int level = LoadingScript::Level;
    if (level <= 16) {
        HeadText->text = "Alert..";
        NewsText->fontSize = 30;
        NewsText->text = std::to_string(level) +
                         (level >= 2 ? " peoples has been trapped zombies place..." : " person has been trapped zombies place...");
    } else {
        HeadText->color = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
        HeadText->text = "you Won...";
        NewsText->fontSize = 25;
        NewsText->text = "you have completed Game...Do you want to play, Save 16 Peoples...";
    }
    AlertObject->SetActive(true);
    ButtonSaveNow->SetActive(true);
}

// Must run before a SaveStore call in this class, since the callers dereference EncryptInstance,
// which is null until the first access.
void NextLevelScript::OpenSave() {
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    con = std::make_unique<SqliteConnection>(ConnectionString);
}

void NextLevelScript::AnaliyzeRatedorNot() {
    CloseAfter close{con};
    OpenSave();
    const std::string rated = SaveStore::ReadText(SaveValue::Rated, ConnectionString, *EncryptInstance);
    // With "0" stored, level 1 shows nothing and level 2 shows the request; any other stored text
    // suppresses it.
    if (rated == "0" && LoadingScript::Level >= 2) RatePanel->SetActive(true);
}

// The inner block ends the access before the page opens. If the write throws, no page opens and
// the request stays up.
void NextLevelScript::RateNow() {
    {
        CloseAfter close{con};
        OpenSave();
        SaveStore::Write(SaveValue::Rated, 1, ConnectionString, *EncryptInstance);
    }
    tv::Device::OpenURL(RatePageUrl);
    RatePanel->SetActive(false);
    PlayButtonSound();
}

void NextLevelScript::RateLater() {
    PlayButtonSound();
    RatePanel->SetActive(false);
}

void NextLevelScript::SaveNow() {
    PlayButtonSound();
    tv::SceneManager::LoadScene("Loading");
}

void NextLevelScript::PlayButtonSound() { CanvasAudio->PlayOneShot(GameSceneAudioSourceClips::ButtonAudio); }
