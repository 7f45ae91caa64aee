/*
 * Opens and closes the play scene's panels and keeps the global time scale in step with them. Most
 * panels that stop time open through StopTimeAndShow; the gift offer and the people report do the
 * same steps themselves because they look up more objects first. Update opens the pause panel on a
 * loss of focus or on Escape, after asking TimeStopped whether another such panel is already up.
 * The life and video buttons pass on to the save store, the player and the ad script, whose
 * GiftProcess tells which reward was asked for.
 */
#include "hud/PanelScript.h"

#include <string>

#include "ads/AdScript.h"
#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "savedata/DbScript.h"
#include "savedata/SaveStore.h"

TV_REGISTER_COMPONENT(PanelScript) {
    t.Field("PausePanel", &PanelScript::PausePanel);
    t.Field("LosePanel", &PanelScript::LosePanel);
    t.Field("LosePanelUseLifes", &PanelScript::LosePanelUseLifes);
    t.Field("PeopleCountPanel", &PanelScript::PeopleCountPanel);
    t.Field("GiftVideoPanel", &PanelScript::GiftVideoPanel);
    t.Field("AutoShootPanel", &PanelScript::AutoShootPanel);
    t.Field("GiftCongratsPanel", &PanelScript::GiftCongratsPanel);
    t.Field("LifeCountText", &PanelScript::LifeCountText);
    t.Field("PPanelHeadText", &PanelScript::PPanelHeadText);
    t.Field("PPanelSavedText", &PanelScript::PPanelSavedText);
    t.Field("PPanelYettoSaveText", &PanelScript::PPanelYettoSaveText);
    // False until UseLife first runs; the codec is then kept until the next use replaces it.
    t.Computed("EncryptInstance", [](const PanelScript& p) { return p.EncryptInstance != nullptr; });
    t.State("ConnectionString", &PanelScript::ConnectionString);
    t.State("LifesCount", &PanelScript::LifesCount);
    t.State("PeopleCount", &PanelScript::PeopleCount);
    t.State("SavedCount", &PanelScript::SavedCount);

    t.Operation("Pause", &PanelScript::Pause);
    t.Operation("Resume", &PanelScript::Resume);
    t.Operation("Menu", &PanelScript::Menu);
    t.Operation("OpenLosePanel", &PanelScript::OpenLosePanel);
    t.Operation("CloseLosePanel", &PanelScript::CloseLosePanel);
    t.Operation("UseLifesBtnClick", &PanelScript::UseLifesBtnClick);
    t.Operation("UseLife", &PanelScript::UseLife);
    t.Operation("OpenAutoShootPanel", &PanelScript::OpenAutoShootPanel);
    t.Operation("CloseAutoShootPanel", &PanelScript::CloseAutoShootPanel);
    t.Operation("AutoShootYes", &PanelScript::AutoShootYes);
    t.Operation("AutoShootNo", &PanelScript::AutoShootNo);
    t.Operation("OpenGiftVideoPanel", &PanelScript::OpenGiftVideoPanel);
    t.Operation("CloseGiftVideoPanel", &PanelScript::CloseGiftVideoPanel);
    t.Operation("AdvertismentBtnClick", &PanelScript::AdvertismentBtnClick);
    t.Operation("GetGift", &PanelScript::GetGift);
    t.Operation("OpenGiftCongrats", &PanelScript::OpenGiftCongrats);
    t.Operation("CloseGiftCongratsPanel", &PanelScript::CloseGiftCongratsPanel);
    t.Operation("PeopleCountPanelEnable", &PanelScript::PeopleCountPanelEnable);
    t.Operation("PeopleCountPanelOK", &PanelScript::PeopleCountPanelOK);
}

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kYellow{1, 0.92156863f, 0.015686275f, 1};  // 255, 235, 4

tv::Object& NeedPanel(const tv::Handle<tv::Object>& panel, const char* field) {
    return tv::Need(panel, std::string("PanelScript.") + field);
}
tv::Text& NeedText(const tv::Handle<tv::Text>& text, const char* field) {
    return tv::Need(text, std::string("PanelScript.") + field);
}
// A panel that is not there counts as not shown instead of raising an error, so Update can ask in
// every frame.
bool Shown(const tv::Handle<tv::Object>& panel) {
    return panel.get() && panel->activeSelf();
}

}  // namespace

void PanelScript::Awake() {
    // Losses counted before this component woke are taken as answered and do not open the pause
    // panel.
    seenFocusLosses_ = tv::Application::focusLosses();
}

void PanelScript::Update() {
    const std::uint64_t losses = tv::Application::focusLosses();
    if (losses != seenFocusLosses_) {
        // Recorded even when no pause follows; otherwise a loss that came while another panel was
        // open would open the pause panel as soon as that one closed. Several losses between two
        // updates lead to one pause.
        seenFocusLosses_ = losses;
        if (!TimeStopped()) Pause();
    }
    if (tv::Input::GetKeyDown("escape")) {
        if (Shown(PausePanel)) {
            Resume();
        } else if (!TimeStopped()) {
            Pause();
        }
    }
}

bool PanelScript::TimeStopped() const {
    // A new panel that stops time belongs in this list; without it Pause could open on top, and
    // Resume would then let time run while that panel is still shown.
    return Shown(PausePanel) || Shown(AutoShootPanel) || Shown(GiftVideoPanel) || Shown(PeopleCountPanel);
}

void PanelScript::StopTimeAndShow(const tv::Handle<tv::Object>& panel, const char* field) {
    // The lookup comes before the time scale changes, because it is the step that can fail.
    tv::Object& shown = NeedPanel(panel, field);
    tv::Time::timeScale = 0;
    shown.SetActive(true);
}

void PanelScript::Pause() {
    StopTimeAndShow(PausePanel, "PausePanel");
}

void PanelScript::Resume() {
    // Time runs again before the panel is looked up, so a failing lookup cannot keep the game
    // stopped. The other closing methods use the same order.
    tv::Time::timeScale = 1;
    NeedPanel(PausePanel, "PausePanel").SetActive(false);
}

void PanelScript::Menu() {
    // The time scale is global, not part of this scene, so a 0 set by Pause is cleared before the
    // switch.
    tv::Time::timeScale = 1;
    tv::SceneManager::LoadScene(names::MainScene);
}

void PanelScript::OpenLosePanel(int Lifes) {
    tv::Object& useLifes = NeedPanel(LosePanelUseLifes, "LosePanelUseLifes");
    if (Lifes <= 0) {
        // The count text is left as it was, since the part that holds it is hidden.
        useLifes.SetActive(false);
    } else {
        useLifes.SetActive(true);
        NeedText(LifeCountText, "LifeCountText").text = std::to_string(Lifes) + "Lifes more...";
    }
    // The game goes on behind the lose panel.
    NeedPanel(LosePanel, "LosePanel").SetActive(true);
}

void PanelScript::CloseLosePanel() {
    NeedPanel(LosePanel, "LosePanel").SetActive(false);
}

void PanelScript::UseLifesBtnClick() {
    // A failed save access stops here: the player stays out and the lose panel open.
    UseLife();
    Player::Find(*this).PlayerBack();
    CloseLosePanel();
}

void PanelScript::UseLife() {
    // Cleared first, so a read that throws leaves 0 here and not the count of an earlier use.
    LifesCount = 0;
    EncryptInstance = std::make_unique<EncryptandDecrypt>();
    ConnectionString = DbScript::ConnectionString;
    LifesCount = SaveStore::ReadInt(SaveValue::Lifecount, ConnectionString, *EncryptInstance);
    // A stored count of 0 or less is not written back; a stored 3 becomes 2.
    if (LifesCount <= 0) return;
    --LifesCount;
    SaveStore::Write(SaveValue::Lifecount, LifesCount, ConnectionString, *EncryptInstance);
}

void PanelScript::OpenAutoShootPanel() {
    StopTimeAndShow(AutoShootPanel, "AutoShootPanel");
}

void PanelScript::CloseAutoShootPanel() {
    tv::Time::timeScale = 1;
    NeedPanel(AutoShootPanel, "AutoShootPanel").SetActive(false);
}

void PanelScript::AutoShootYes() {
    AnswerAutoShoot(&Player::AutoShootYes);
}

void PanelScript::AutoShootNo() {
    AnswerAutoShoot(&Player::AutoShootNo);
}

// Both buttons share this path; `answer` is the Player method to call on the player found in the
// scene.
void PanelScript::AnswerAutoShoot(void (Player::*answer)()) {
    // The confirmation closes whatever the answer does, so time never stays stopped.
    try {
        (Player::Find(*this).*answer)();
    } catch (...) {
        CloseAutoShootPanel();
        // Passes the original error on once the panel is closed. The player lookup sits inside the
        // try as well, so a missing player also closes the panel.
        throw;
    }
    CloseAutoShootPanel();
}

void PanelScript::OpenGiftVideoPanel() {
    tv::Object& panel = NeedPanel(GiftVideoPanel, "GiftVideoPanel");
    // The hand is looked up before time stops, for the same reason as the panel.
    tv::Object& hand = tv::Need(Player::Find(*this).HandGo, "Player.HandGo");
    tv::Time::timeScale = 0;
    hand.SetActive(false);
    panel.SetActive(true);
}

void PanelScript::CloseGiftVideoPanel() {
    tv::Time::timeScale = 1;
    NeedPanel(GiftVideoPanel, "GiftVideoPanel").SetActive(false);
}

void PanelScript::AdvertismentBtnClick() {
    // A gift video that was never finished leaves GiftProcess at 1; the lose panel's video must
    // still bring the player back, not grant that gift.
    AdScript& ads = AdScript::Instance();
    ads.GiftProcess = 0;
    ads.ShowRewardAd();
}

void PanelScript::GetGift() {
    AdScript& ads = AdScript::Instance();
    // Must be set before the video is requested, since it marks the coming reward as the gift.
    ads.GiftProcess = 1;
    ads.ShowRewardAd();
}

void PanelScript::OpenGiftCongrats() {
    NeedPanel(GiftCongratsPanel, "GiftCongratsPanel").SetActive(true);
}

void PanelScript::CloseGiftCongratsPanel() {
    NeedPanel(GiftCongratsPanel, "GiftCongratsPanel").SetActive(false);
    // The congratulations do not touch time themselves; closing the offer with them is what sets
    // the scale back to 1.
    CloseGiftVideoPanel();
}

void PanelScript::PeopleCountPanelEnable() {
    // Everything is looked up before time stops, so a broken scene cannot freeze the game
    // without the panel that would let it go on.
    tv::Object& panel = NeedPanel(PeopleCountPanel, "PeopleCountPanel");
    tv::Text& head = NeedText(PPanelHeadText, "PPanelHeadText");
    tv::Text& saved = NeedText(PPanelSavedText, "PPanelSavedText");
    tv::Text& yetToSave = NeedText(PPanelYettoSaveText, "PPanelYettoSaveText");
    // The people freed so far are counted as the direct children of the tagged object.
    const int released =
        tv::Object::RequireWithTag(names::tag::ReleasedPeople, *this).transform().childCount();

    // Level 0 counts as one person; any other level has as many people as its number.
    PeopleCount = LoadingScript::Level == 0 ? 1 : LoadingScript::Level;
    SavedCount = released;
    saved.text = "Saved People : " + std::to_string(SavedCount);
    const int ofLevel = PeopleCount;
    // From here the field holds the people still to save: on level 5 with 2 released it goes from
    // 5 to 3, and the report reads "Yet to Save : 3".
    PeopleCount = ofLevel - SavedCount;
    const std::string remaining = "Yet to Save : " + std::to_string(PeopleCount);
    if (ofLevel == SavedCount) {
        head.fontSize = 14;
        head.text = "Hey You Almost Done...";
        // Both branches set size, colour and text, because the text object keeps what the previous
        // report gave it.
        yetToSave.fontSize = 11;
        yetToSave.color = kWhite;
        yetToSave.text = "Bring All People to Go SafeZone...";
    } else {
        if (SavedCount > 0) {
            head.fontSize = 14;
            // Any saved person selects this heading, so the two below appear only while nobody has
            // been saved.
            head.text = "Hey Good Job...";
        } else if (PeopleCount == 1) {
            head.fontSize = 11;
            head.text = "One Person waiting for you...";
        } else {
            head.fontSize = 11;
            head.text = "Hey, Peoples waiting for you...";
        }
        yetToSave.fontSize = 14;
        yetToSave.color = kYellow;
        yetToSave.text = remaining;
    }
    // Time stops only after all the texts are filled, directly before the panel is shown.
    tv::Time::timeScale = 0;
    panel.SetActive(true);
}

void PanelScript::PeopleCountPanelOK() {
    tv::Time::timeScale = 1;
    NeedPanel(PeopleCountPanel, "PeopleCountPanel").SetActive(false);
}
