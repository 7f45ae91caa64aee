// The panel after a won level: a dimmed screen, the words of the win (or of the completed game)
// at the top, the next level in the middle, the zombies killed and the people saved on a banner
// with a badge, and the NEXT button. Every piece starts hidden; WinningPanelScript reveals them.
#include "UiParts.h"

namespace scenegen {
namespace {

namespace hud = names::hud;
using names::Leaf;

std::string Piece(const char* name) {
    return std::string(hud::WinningPanel) + "/" + name;
}

J Centred(const std::string& name, float x, float y, float w, float h) {
    J o = Ui(name, Rect({0.5f, 0.5f}, {0.5f, 0.5f}, x, y, w, h));
    Inactive(o);
    return o;
}

// A word of the reveal in large bold letters with a dark outline.
J Word(const std::string& name, const std::string& text, float x, float y, float w, float size, J color) {
    J o = Centred(name, x, y, w, size * 1.4f);
    J t = Txt(text, size, std::move(color));
    t["outlineColor"] = Rgba(0.1f, 0.03f, 0, 0.9f);
    t["outlineWidth"] = 3;
    AddComp(o, t);
    return o;
}

J Symbol(const std::string& name, float y, float size) {
    J o = Centred(name, 0, y, size, size);
    AddComp(o, Img("ui/icon-star", Rgba(1, 0.82f, 0.2f), false));
    return o;
}

// A line of the banner: an icon and a text filled in when the panel opens.
J Stat(const std::string& name, const std::string& textName, float y, const std::string& icon, J iconColor) {
    J row = Centred(name, -30, y, 460, 48);
    J i = Ui("Icon", Rect({0, 0.5f}, {0, 0.5f}, 0, 0, 44, 44));
    AddComp(i, Img(icon, std::move(iconColor), false));
    AddChild(row, i);
    J t = Ui(textName, Rect({0, 0.5f}, {0, 0.5f}, 60, 0, 400, 48));
    AddComp(t, Txt("", 32, Rgba(1, 1, 1), "MiddleLeft"));
    AddChild(row, t);
    return row;
}

}  // namespace

J WinningPanel() {
    J panel = Ui(Leaf(hud::WinningPanel), Stretch());
    Inactive(panel);
    // Catches every touch, so nothing of the HUD below answers while the panel is open.
    AddComp(panel, Img("", Rgba(0.02f, 0.03f, 0.07f, 0.8f)));

    const J gold = Rgba(1, 0.84f, 0.25f);
    const J orange = Rgba(1, 0.55f, 0.15f);
    // Up to the last level: HEY YOU WIN!, a star, PROMOTED TO and the next level.
    AddChild(panel, Word("HeyGo", "HEY", -230, 235, 220, 84, gold));
    AddChild(panel, Word("YouGo", "YOU", -10, 235, 220, 84, gold));
    AddChild(panel, Word("WinGo", "WIN!", 230, 235, 240, 84, orange));
    AddChild(panel, Symbol("SymbolGo", 130, 104));
    AddChild(panel, Word("PromotedGo", "PROMOTED TO", 0, 60, 520, 32, Rgba(0.85f, 0.92f, 1)));
    J level = Centred("LevelGO", 0, 5, 420, 72);
    J levelText = Ui("LevelText", Stretch());
    J lt = Txt("", 58, Rgba(0.45f, 1, 0.5f));
    lt["outlineColor"] = Rgba(0, 0.12f, 0.02f, 0.9f);
    lt["outlineWidth"] = 3;
    AddComp(levelText, lt);
    AddChild(level, levelText);
    AddChild(panel, level);

    // Past the last level: AWESOME!, a star, the completed game, the logo, and a farewell.
    AddChild(panel, Word("AwesomeGo", "AWESOME!", 0, 235, 640, 84, gold));
    AddChild(panel, Symbol("AwesomeSymbol", 140, 96));
    AddChild(panel, Word("CompletedGo", "ALL LEVELS COMPLETED", 0, 70, 760, 36, Rgba(0.85f, 0.92f, 1)));
    AddChild(panel, Word("TarnvaleGo", "TARNVALE", 0, 8, 560, 64, Rgba(0.45f, 1, 0.5f)));
    AddChild(panel, Word("MeetAgainGo", "SEE YOU AGAIN SOON", 0, -45, 560, 26, Rgba(1, 1, 1)));

    // Both: the banner, its two lines, the badge and the button.
    J blast = Centred("BlastImage", 0, -140, 700, 120);
    AddComp(blast, Img("ui/panel", Rgba(0.75f, 0.16f, 0.1f, 0.92f), false));
    AddChild(panel, blast);
    AddChild(panel, Stat("KilledZombies", "KilledEnemyText", -116, "ui/icon-fist", Rgba(1, 0.45f, 0.35f)));
    AddChild(panel, Stat("PeopleGo", "peopleSavedText", -164, "ui/icon-person", Rgba(0.55f, 0.85f, 1)));
    J badge = Centred("BatchImage", 300, -140, 128, 128);
    AddComp(badge, Img("ui/circle", gold, false));
    J badgeStar = Ui("Star", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, 84, 84));
    AddComp(badgeStar, Img("ui/icon-star", Rgba(0.75f, 0.16f, 0.1f), false));
    AddChild(badge, badgeStar);
    AddChild(panel, badge);

    J next = Centred(Leaf(hud::NextBtn), 0, -272, 280, 84);
    AddComp(next, Img("ui/button", Rgba(0.3f, 0.75f, 0.35f)));
    AddComp(next, Comp("Button", {{"onClick", PlayerCall("LevelComplete")}}));
    J label = Ui("Label", Stretch(10, 6));
    AddComp(label, Txt("NEXT", 40, Rgba(1, 1, 1)));
    AddChild(next, label);
    AddChild(panel, next);

    const char* pieces[] = {"BatchImage",    "PeopleGo",    "BlastImage",    "HeyGo",
                            "YouGo",         "WinGo",       "SymbolGo",      "PromotedGo",
                            "LevelGO",       "NextBtn",     "KilledZombies", "AwesomeGo",
                            "AwesomeSymbol", "CompletedGo", "TarnvaleGo",    "MeetAgainGo"};
    J fields = J::object();
    for (const char* p : pieces) fields[p] = Piece(p);
    fields["peopleSavedText"] = Ref(Piece("PeopleGo/peopleSavedText"), "Text");
    fields["KilledEnemyText"] = Ref(Piece("KilledZombies/KilledEnemyText"), "Text");
    fields["LevelText"] = Ref(Piece("LevelGO/LevelText"), "Text");
    AddComp(panel, Comp("WinningPanelScript", fields));
    return panel;
}

}  // namespace scenegen
