/*
 * Plays the result panel as a single timed sequence. Awake starts it; it writes the three texts,
 * chooses one of two lists of pieces by the level number, and then joins a closing list that both
 * paths share. Each step activates one object and waits, and nothing here hides a piece again. The
 * pieces are paired with their field names, so that an unset one can be reported by name.
 */
#include "people/WinningPanelScript.h"

#include <string>

#include "frontend/LoadingScript.h"
#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace {

constexpr int kLastLevel = 16;     // past it the game is completed
constexpr double kWinStep = 1.6;   // seconds between pieces, and of the common reveal
constexpr double kDoneStep = 1.8;  // seconds between the completed game's first pieces

/// A piece of the panel and the name of its field, for the error when it is unset.
struct Piece {
    // A reference into the component, not a copy. The lists built below live across the waits, so
    // the component must outlive the running sequence.
    const tv::Handle<tv::Object>& object;
    const char* field;
};

void Show(const Piece& piece) {
    tv::Need(piece.object, std::string("WinningPanelScript.") + piece.field).SetActive(true);
}

}  // namespace

TV_REGISTER_COMPONENT(WinningPanelScript) {
    t.Field("BatchImage", &WinningPanelScript::BatchImage);
    t.Field("PeopleGo", &WinningPanelScript::PeopleGo);
    t.Field("BlastImage", &WinningPanelScript::BlastImage);
    t.Field("HeyGo", &WinningPanelScript::HeyGo);
    t.Field("YouGo", &WinningPanelScript::YouGo);
    t.Field("WinGo", &WinningPanelScript::WinGo);
    t.Field("SymbolGo", &WinningPanelScript::SymbolGo);
    t.Field("PromotedGo", &WinningPanelScript::PromotedGo);
    t.Field("LevelGO", &WinningPanelScript::LevelGO);
    t.Field("NextBtn", &WinningPanelScript::NextBtn);
    t.Field("KilledZombies", &WinningPanelScript::KilledZombies);
    t.Field("AwesomeGo", &WinningPanelScript::AwesomeGo);
    t.Field("AwesomeSymbol", &WinningPanelScript::AwesomeSymbol);
    t.Field("CompletedGo", &WinningPanelScript::CompletedGo);
    t.Field("TarnvaleGo", &WinningPanelScript::TarnvaleGo);
    t.Field("MeetAgainGo", &WinningPanelScript::MeetAgainGo);
    t.Field("peopleSavedText", &WinningPanelScript::peopleSavedText);
    t.Field("KilledEnemyText", &WinningPanelScript::KilledEnemyText);
    t.Field("LevelText", &WinningPanelScript::LevelText);

    // Running this starts the whole reveal again from the texts on; pieces already visible stay
    // visible.
    t.Operation("WaitforSeconds", &WinningPanelScript::StartWaitforSeconds);
}

// Created with the panel's first activation: the reveal runs once per panel.
void WinningPanelScript::Awake() {
    StartSequence(WaitforSeconds());
}

tv::Sequence WinningPanelScript::WaitforSeconds() {
    // Read once, so the texts and the choice of list agree even if the static changes during the
    // waits. Level 3 gives "Saved People - 3" and "Level 4"; level 0 gives 1 in both.
    const int level = LoadingScript::Level;
    // The demonstration level saves one person as well.
    tv::Need(peopleSavedText, "WinningPanelScript.peopleSavedText").text =
        "Saved People - " + std::to_string(level == 0 ? 1 : level);
    tv::Need(KilledEnemyText, "WinningPanelScript.KilledEnemyText").text =
        "Zombies Killed - " + std::to_string(Player::KilledEnemy);
    tv::Need(LevelText, "WinningPanelScript.LevelText").text = "Level " + std::to_string(level + 1);

    // Level 16 still takes the win list; 17 is the first to take the other.
    if (level <= kLastLevel) {
        co_await tv::Wait(kWinStep);
        const Piece win[] = {{HeyGo, "HeyGo"},       {YouGo, "YouGo"},           {WinGo, "WinGo"},
                             {SymbolGo, "SymbolGo"}, {PromotedGo, "PromotedGo"}, {LevelGO, "LevelGO"}};
        for (const auto& w : win) {
            Show(w);
            co_await tv::Wait(kWinStep);
        }
    } else {
        co_await tv::Wait(kDoneStep);
        const Piece done[] = {{AwesomeGo, "AwesomeGo"},
                              {AwesomeSymbol, "AwesomeSymbol"},
                              {CompletedGo, "CompletedGo"},
                              {TarnvaleGo, "TarnvaleGo"}};
        for (const auto& d : done) {
            Show(d);
            co_await tv::Wait(kDoneStep);
        }
        // Appears 9.0 s after the start, being the fifth step of 1.8 s; the shorter wait after it
        // brings in the common list at 10.6 s.
        Show({MeetAgainGo, "MeetAgainGo"});
        co_await tv::Wait(kWinStep);
    }

    // On the win path this list starts at 11.2 s, after seven waits of 1.6 s.
    const Piece common[] = {{BlastImage, "BlastImage"},
                            {KilledZombies, "KilledZombies"},
                            {PeopleGo, "PeopleGo"},
                            {BatchImage, "BatchImage"}};
    for (const auto& c : common) {
        Show(c);
        co_await tv::Wait(kWinStep);
    }
    // Four more waits have passed, so the button comes at 17.6 s after a win and at 17.0 s after
    // the completed game. Coming last, it cannot be pressed before everything else is shown.
    Show({NextBtn, "NextBtn"});
}
