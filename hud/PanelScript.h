#pragma once
// The play scene's modal panels: pause, the lose panel with the use of a saved life, the
// auto-shoot confirmation, the gift video offer and its congratulations, and the report of the
// people saved and still to save. Pause, the auto-shoot confirmation, the gift offer and the
// people report stop game time while shown (time scale 0) and restore it (1) when they close;
// the lose panel and the congratulations leave it alone. Its operations are bound to the
// panels' buttons; the lose sequence and the rewarded video call it too.
//
// A phone game pauses when it is left: when the application loses focus (the window loses focus
// or is minimised), and when Escape is pressed, the pause panel opens as Pause does, unless a
// panel that stops time is already open (Escape on the open pause panel resumes).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "savedata/EncryptandDecrypt.h"

namespace tv {
class Text;
}  // namespace tv
class Player;

class PanelScript : public tv::Component {
    friend struct tv::TypeDescriber<PanelScript>;

  public:
    tv::Handle<tv::Object> PausePanel;         ///< scene: the pause menu
    tv::Handle<tv::Object> LosePanel;          ///< scene: shown after the player is out of play
    tv::Handle<tv::Object> LosePanelUseLifes;  ///< scene: the use-a-life part, shown while lives are left
    tv::Handle<tv::Object> PeopleCountPanel;   ///< scene: saved / still-to-save report
    tv::Handle<tv::Object> GiftVideoPanel;     ///< scene: the gift offer for watching a video
    tv::Handle<tv::Object> AutoShootPanel;     ///< scene: the auto-shoot confirmation
    tv::Handle<tv::Object> GiftCongratsPanel;  ///< scene: shown once the gift was granted
    tv::Handle<tv::Text> LifeCountText;        ///< scene: lives left, on the lose panel
    tv::Handle<tv::Text> PPanelHeadText;       ///< scene: heading of the people report
    tv::Handle<tv::Text> PPanelSavedText;      ///< scene: the saved line
    tv::Handle<tv::Text> PPanelYettoSaveText;  ///< scene: the still-to-save line

    void Pause();
    void Resume();
    /// Back to the start menu, with time running.
    void Menu();
    /// Shows the lose panel; its use-a-life part only while `Lifes` is above 0.
    void OpenLosePanel(int Lifes);
    void CloseLosePanel();
    /// Uses a saved life and brings the player back.
    void UseLifesBtnClick();
    void OpenAutoShootPanel();
    void CloseAutoShootPanel();
    void AutoShootYes();
    void AutoShootNo();
    void OpenGiftVideoPanel();
    void CloseGiftVideoPanel();
    /// The lose panel's video: its reward brings the player back (never the gift: it clears
    /// AdScript.GiftProcess first).
    void AdvertismentBtnClick();
    /// The gift offer's video.
    void GetGift();
    void OpenGiftCongrats();
    void CloseGiftCongratsPanel();
    /// Fills and shows the report of the people saved and still to save.
    void PeopleCountPanelEnable();
    void PeopleCountPanelOK();

    void Awake() override;
    void Update() override;

  private:
    std::unique_ptr<EncryptandDecrypt> EncryptInstance;  ///< a fresh codec for each save access
    std::string ConnectionString;                        ///< copy of the save path, per access
    int LifesCount = 0;                                  ///< lives read by UseLife, then lowered
    int PeopleCount = 0;                                 ///< people of the level, then still to save
    int SavedCount = 0;                                  ///< people freed so far
    std::uint64_t seenFocusLosses_ = 0;                  ///< the application's focus losses already answered

    /// Lowers the stored lives by one, unless none are left.
    void UseLife();
    /// A panel that stops game time is shown.
    bool TimeStopped() const;
    /// Stops game time and shows `panel`; nothing changes when the panel is not there, so a
    /// broken scene never freezes the game without a panel to leave it.
    void StopTimeAndShow(const tv::Handle<tv::Object>& panel, const char* field);
    /// The player's answer to the auto-shoot question, then the panel closes (also after an error).
    void AnswerAutoShoot(void (Player::*answer)());
};
