#pragma once
// The panel after a won level. At its first activation it fills in the people saved, the
// zombies killed since the program started and the next level's number, then reveals its
// pieces one by one: up to level 16 the win (HeyGo, YouGo, WinGo, SymbolGo, PromotedGo, LevelGO,
// 1.6 s apart), past it the completed game (AwesomeGo, AwesomeSymbol, CompletedGo, TarnvaleGo,
// 1.8 s apart, then MeetAgainGo); then BlastImage, KilledZombies, PeopleGo, BatchImage and, last,
// NextBtn, whose press is Player.LevelComplete. Pieces stay shown once revealed; the reveal counts
// game time, so a pause holds it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace tv {
class Text;
}

class WinningPanelScript : public tv::Component {
    friend struct tv::TypeDescriber<WinningPanelScript>;

  public:
    // Scene: every piece starts hidden.
    tv::Handle<tv::Object> BatchImage;     ///< both reveals, tenth
    tv::Handle<tv::Object> PeopleGo;       ///< both reveals, ninth
    tv::Handle<tv::Object> BlastImage;     ///< both reveals, seventh
    tv::Handle<tv::Object> HeyGo;          ///< win, first
    tv::Handle<tv::Object> YouGo;          ///< win, second
    tv::Handle<tv::Object> WinGo;          ///< win, third
    tv::Handle<tv::Object> SymbolGo;       ///< win, fourth
    tv::Handle<tv::Object> PromotedGo;     ///< win, fifth
    tv::Handle<tv::Object> LevelGO;        ///< win, sixth
    tv::Handle<tv::Object> NextBtn;        ///< both reveals, last: the button that leads on
    tv::Handle<tv::Object> KilledZombies;  ///< both reveals, eighth
    tv::Handle<tv::Object> AwesomeGo;      ///< completed game, first
    tv::Handle<tv::Object> AwesomeSymbol;  ///< completed game, second
    tv::Handle<tv::Object> CompletedGo;    ///< completed game, third
    tv::Handle<tv::Object> TarnvaleGo;     ///< completed game, fourth: the game's logo
    tv::Handle<tv::Object> MeetAgainGo;    ///< completed game, fifth
    tv::Handle<tv::Text> peopleSavedText;  ///< "Saved People - " and the count
    tv::Handle<tv::Text> KilledEnemyText;  ///< "Zombies Killed - " and the count
    tv::Handle<tv::Text> LevelText;        ///< "Level " and the next level's number

    void Awake() override;

  private:
    tv::Sequence WaitforSeconds();
    void StartWaitforSeconds() { StartSequence(WaitforSeconds()); }
};
