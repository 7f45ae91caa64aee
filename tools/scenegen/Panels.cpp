// The in-game panels over the play scene, each a dimmed backdrop (which also keeps touches from
// the game below) holding a window: pause, the lose panel, the auto-shoot question, the gift
// offer and its congratulations, the people report and the error message. PanelScript and
// ErrorMessageScript sit on the canvas; a pause button and the people counter open panels.
#include "UiParts.h"

namespace scenegen {
namespace {

namespace hud = names::hud;
using names::Leaf;

const J kWindowColor = Rgba(0.09f, 0.1f, 0.14f, 0.96f);
const J kOpaqueWindowColor = Rgba(0.09f, 0.1f, 0.14f, 1);  ///< over another panel, whose words would show through
const J kTitleColor = Rgba(1, 0.86f, 0.45f);
const J kTextColor = Rgba(0.92f, 0.94f, 1);
const J kGo = Rgba(0.24f, 0.68f, 0.32f);
const J kStop = Rgba(0.42f, 0.44f, 0.5f);
const J kVideo = Rgba(0.85f, 0.38f, 0.72f);

J Backdrop(const char* path, float alpha) {
    J b = Ui(Leaf(path), Stretch());
    Inactive(b);
    AddComp(b, Img("", Rgba(0, 0, 0, alpha)));
    return b;
}

J Window(float w, float h, const J& color = kWindowColor) {
    J win = Ui("Window", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, w, h));
    AddComp(win, Img("ui/panel", color));
    return win;
}

// A text placed by its centre from the middle of its parent.
J Label(const std::string& name, const std::string& text, float size, J color, float y, float w, float h) {
    J label = Ui(name, Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, y, w, h));
    AddComp(label, Txt(text, size, std::move(color)));
    return label;
}

J TextButton(const std::string& name, const std::string& label, J color, float x, float y, float w, float h,
             const std::string& onClick, float fontSize = 30) {
    J b = Ui(name, Rect({0.5f, 0.5f}, {0.5f, 0.5f}, x, y, w, h));
    AddComp(b, Img("ui/button", std::move(color)));
    AddComp(b, Comp("Button", {{"onClick", onClick}}));
    J text = Ui("Label", Stretch(8, 4));
    AddComp(text, Txt(label, fontSize, Rgba(1, 1, 1, 1)));
    AddChild(b, text);
    return b;
}

J Pause() {
    J panel = Backdrop(hud::PausePanel, 0.6f);
    J win = Window(520, 380);
    AddChild(win, Label("Title", "PAUSED", 48, kTitleColor, 120, 440, 70));
    AddChild(win, TextButton(Leaf(hud::ResumeButton), "RESUME", kGo, 0, 10, 300, 84, PanelCall("Resume")));
    AddChild(win, TextButton(Leaf(hud::MenuButton), "MENU", kStop, 0, -110, 300, 84, PanelCall("Menu")));
    AddChild(panel, win);
    return panel;
}

J Lose() {
    // The game goes on behind it: a lighter backdrop.
    J panel = Backdrop(hud::LosePanel, 0.45f);
    J win = Window(620, 470);
    AddChild(win, Label("Title", "YOU ARE DOWN!", 46, Rgba(1, 0.42f, 0.36f), 172, 560, 70));
    // Seen when no life is left: the use-a-life part, shown while lives are, covers it.
    AddChild(win, Label("NoLifes", "No lives left. Watch a video to go on.", 28, kTextColor, 40, 560, 90));
    J lifes = Ui(Leaf(hud::LosePanelUseLifes), Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 40, 560, 170));
    AddComp(lifes, Img("", Rgba(0.09f, 0.1f, 0.14f), false));
    AddChild(lifes, Label(Leaf(hud::LifeCountText), "", 36, kTextColor, 50, 520, 56));
    AddChild(lifes, TextButton(Leaf(hud::UseLifeButton), "USE A LIFE", kGo, 0, -30, 340, 84,
                               PanelCall("UseLifesBtnClick")));
    AddChild(win, lifes);
    AddChild(win, TextButton(Leaf(hud::LoseVideoButton), "WATCH VIDEO", kVideo, -140, -150, 260, 80,
                             PanelCall("AdvertismentBtnClick"), 26));
    AddChild(win,
             TextButton(Leaf(hud::LoseMenuButton), "MENU", kStop, 140, -150, 260, 80, PanelCall("Menu"), 26));
    AddChild(panel, win);
    return panel;
}

J AutoShoot() {
    J panel = Backdrop(hud::AutoShootPanel, 0.6f);
    J win = Window(620, 380);
    AddChild(win, Label("Title", "AUTO SHOOT", 44, kTitleColor, 120, 560, 64));
    AddChild(win, Label("Message", "Fire by itself at the zombie you aim at?", 28, kTextColor, 20, 560, 90));
    AddChild(win, TextButton(Leaf(hud::AutoShootYesButton), "YES", kGo, -130, -110, 220, 84,
                             PanelCall("AutoShootYes")));
    AddChild(win, TextButton(Leaf(hud::AutoShootNoButton), "NO", kStop, 130, -110, 220, 84,
                             PanelCall("AutoShootNo")));
    AddChild(panel, win);
    return panel;
}

J GiftVideo() {
    J panel = Backdrop(hud::GiftVideoPanel, 0.6f);
    J win = Window(640, 420);
    AddChild(win, Label("Title", "FREE GIFT", 46, kTitleColor, 140, 580, 66));
    J icon = Ui("Icon", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 62, 76, 76));
    AddComp(icon, Img("ui/icon-gift", Rgba(0.95f, 0.45f, 0.8f), false));
    AddChild(win, icon);
    AddChild(win,
             Label("Message", "Watch a video for 15 pistol bullets, 15 shotgun bullets and 2 power attacks!",
                   26, kTextColor, -28, 580, 90));
    AddChild(win, TextButton(Leaf(hud::GetGiftButton), "WATCH", kVideo, -140, -140, 250, 84,
                             PanelCall("GetGift")));
    AddChild(win, TextButton(Leaf(hud::GiftCloseButton), "NO THANKS", kStop, 140, -140, 250, 84,
                             PanelCall("CloseGiftVideoPanel"), 26));
    AddChild(panel, win);
    return panel;
}

J GiftCongrats() {
    // Opens above the gift offer, whose backdrop already dims the game.
    J panel = Backdrop(hud::GiftCongratsPanel, 0.2f);
    // Opaque and a little larger than the offer's window, whose words would show through.
    J win = Window(680, 440, kOpaqueWindowColor);
    AddChild(win, Label("Title", "CONGRATULATIONS!", 44, kTitleColor, 110, 560, 66));
    AddChild(win, Label("Message", "You got 15 pistol bullets, 15 shotgun bullets and 2 power attacks.", 26,
                        kTextColor, 10, 540, 90));
    AddChild(win, TextButton(Leaf(hud::GiftCongratsOkButton), "OK", kGo, 0, -110, 240, 84,
                             PanelCall("CloseGiftCongratsPanel")));
    AddChild(panel, win);
    return panel;
}

J PeopleCount() {
    J panel = Backdrop(hud::PeopleCountPanel, 0.6f);
    // Laid out small and drawn 2.4 times larger: the report's own font sizes (14 and 11) stay
    // as the game sets them and still read well on a phone.
    J win = Window(250, 150);
    win["scale"] = Vec(2.4f, 2.4f, 1);
    AddChild(win,
             Label(Leaf(hud::PPanelHeadText), "Hey, Peoples waiting for you...", 14, kTitleColor, 48, 236, 28));
    AddChild(win, Label(Leaf(hud::PPanelSavedText), "Saved People : 0", 14, kTextColor, 16, 236, 24));
    AddChild(win, Label(Leaf(hud::PPanelYettoSaveText), "Yet to Save : 1", 14,
                        Rgba(1, 0.92156863f, 0.015686275f), -12, 236, 24));
    AddChild(win, TextButton(Leaf(hud::PeopleCountOkButton), "OK", kGo, 0, -50, 90, 32,
                             PanelCall("PeopleCountPanelOK"), 14));
    AddChild(panel, win);
    return panel;
}

J ErrorMessage() {
    J panel = Backdrop(hud::ErrorMessagePanel, 0.5f);
    // It opens over the lose panel or the gift offer: opaque and as large as they are, so their
    // words do not show through.
    J win = Window(680, 500, kOpaqueWindowColor);
    AddChild(win, Label("Title", "SORRY", 44, Rgba(1, 0.5f, 0.4f), 100, 540, 64));
    AddChild(win, Label(Leaf(hud::ErrorMessageText), "", 28, kTextColor, 10, 540, 90));
    AddChild(win, TextButton(Leaf(hud::ErrorCloseButton), "CLOSE", kStop, 0, -100, 240, 80,
                             std::string(hud::Canvas) + ":ErrorMessageScript.CloseErrorMessage"));
    AddChild(panel, win);
    return panel;
}

}  // namespace

std::string PanelCall(const char* operation) {
    return std::string(hud::Canvas) + ":PanelScript." + operation;
}

void AddPanels(J& canvas) {
    auto text = [](const char* path) { return Ref(path, "Text"); };
    AddComp(canvas, Comp("PanelScript", {
                                            {"PausePanel", hud::PausePanel},
                                            {"LosePanel", hud::LosePanel},
                                            {"LosePanelUseLifes", hud::LosePanelUseLifes},
                                            {"PeopleCountPanel", hud::PeopleCountPanel},
                                            {"GiftVideoPanel", hud::GiftVideoPanel},
                                            {"AutoShootPanel", hud::AutoShootPanel},
                                            {"GiftCongratsPanel", hud::GiftCongratsPanel},
                                            {"LifeCountText", text(hud::LifeCountText)},
                                            {"PPanelHeadText", text(hud::PPanelHeadText)},
                                            {"PPanelSavedText", text(hud::PPanelSavedText)},
                                            {"PPanelYettoSaveText", text(hud::PPanelYettoSaveText)},
                                        }));
    AddComp(canvas, Comp("ErrorMessageScript", {
                                                   {"ErrorMessagePanel", hud::ErrorMessagePanel},
                                                   {"ErrorMessageText", text(hud::ErrorMessageText)},
                                                   {"CanvasAudio", Ref(hud::Canvas, "AudioSource")},
                                               }));

    // Under the minimap, clear of the jump button.
    J pause = RoundButton(Leaf(hud::PauseButton), {1, 1}, -212, -288, 64, Rgba(0.1f, 0.12f, 0.16f, 0.78f),
                          "ui/icon-pause");
    pause["components"][1]["onClick"] = PanelCall("Pause");
    AddChild(canvas, pause);
    // Over the people counter's row: tapping the counter opens the report.
    J people = Ui(Leaf(hud::PeopleCountButton), Rect({0, 1}, {0, 1}, 24, -150, 172, 52));
    AddComp(people, Img("", Rgba(1, 1, 1, 0)));
    AddComp(people, Comp("Button", {{"onClick", PanelCall("PeopleCountPanelEnable")}}));
    AddChild(canvas, people);

    for (J panel : {Pause(), Lose(), AutoShoot(), GiftVideo(), GiftCongrats(), PeopleCount(), ErrorMessage()})
        AddChild(canvas, std::move(panel));
}

}  // namespace scenegen
