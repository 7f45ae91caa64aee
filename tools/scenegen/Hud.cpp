// The heads-up display at the 1280 x 720 reference: joystick bottom left, fire, punch, jump and
// weapon buttons bottom right, counters top left, minimap top right, alert box top centre.
#include "UiParts.h"

namespace scenegen {

namespace hud = names::hud;
using names::Leaf;

// A button's click: an operation of the player's Player component.
std::string PlayerCall(const char* operation) { return std::string(names::object::Player) + ":Player." + operation; }

// The anchor is a point of the parent and the pivot a point of the element, both as shares from 0
// to 1 with y upwards; x and y lead from one to the other. Elements hung from the top therefore
// take a negative y. The z of both vectors is ignored.
J Rect(V3 anchor, V3 pivot, float x, float y, float w, float h) {
    return {{"anchor", Vec2(anchor.x, anchor.y)}, {"pivot", Vec2(pivot.x, pivot.y)}, {"anchoredPosition", Vec2(x, y)},
            {"size", Vec2(w, h)}};
}
// With the anchors at opposite corners, sizeDelta is added to the parent's size, so an inset is
// the total for both sides: Stretch(14, 14) in the 236-wide minimap frame gives a view 222 wide.
J Stretch(float insetX, float insetY) {
    return {{"anchorMin", Vec2(0, 0)}, {"anchorMax", Vec2(1, 1)}, {"sizeDelta", Vec2(-insetX, -insetY)}};
}

J Ui(const std::string& name, J rect) {
    J o = Obj(name);
    o["rect"] = std::move(rect);
    return o;
}

// Passing false for `raycast` lets touches go through the image to what lies under it, which
// decorations over a button or the joystick depend on.
J Img(const std::string& sprite, J color, bool raycast) {
    J fields = J::object();
    if (!sprite.empty()) fields["sprite"] = sprite;
    fields["color"] = std::move(color);
    if (!raycast) fields["raycastTarget"] = false;
    return Comp("Image", fields);
}

// The shadow is put on every text; a caller that wants none makes it transparent afterwards, as
// SwitchHint does.
J Txt(const std::string& text, float size, J color, const std::string& align, bool bold) {
    J fields = {{"text", text}, {"fontSize", Num(size)}, {"color", std::move(color)}};
    if (align != "MiddleCenter") fields["alignment"] = align;
    if (bold) fields["bold"] = true;
    fields["shadowColor"] = Rgba(0, 0, 0, 0.65f);
    return Comp("Text", fields);
}

// The order of the two components is relied on: callers set the click through components[1], the
// Button, so the Image must stay first. The icon ignores touches so that a tap on it still reaches
// the button.
J RoundButton(const std::string& name, V3 anchor, float x, float y, float size, J color, const std::string& icon) {
    J b = Ui(name, Rect(anchor, {0.5f, 0.5f}, x, y, size, size));
    AddComp(b, Img("ui/circle", std::move(color)));
    AddComp(b, Comp("Button"));
    J i = Ui("Icon", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, size * 0.58f, size * 0.58f));
    AddComp(i, Img(icon, Rgba(1, 1, 1, 1), false));
    AddChild(b, i);
    return b;
}

namespace {

J Icon(const std::string& name, const std::string& sprite, float x, float y, float size, J color, bool active = true) {
    J i = Ui(name, Rect({0, 1}, {0, 1}, x, y, size, size));
    if (!active) Inactive(i);
    AddComp(i, Img(sprite, std::move(color), false));
    return i;
}

J Counter(const std::string& name, const std::string& text, float x, float y) {
    J t = Ui(name, Rect({0, 1}, {0, 1}, x, y, 120, 42));
    AddComp(t, Txt(text, 30, Rgba(1, 1, 1, 1), "MiddleLeft"));
    return t;
}

// The three stocks (a count image and a zero image on one spot, the number beside them) and
// the people counter.
J Counters() {
    J panel = Ui(Leaf(hud::Counters), Rect({0, 1}, {0, 1}, 16, -14, 300, 188));
    AddComp(panel, Img("ui/panel", Rgba(0.06f, 0.08f, 0.12f, 0.62f), false));
    const J red = Rgba(0.9f, 0.22f, 0.2f, 0.9f);
    const struct {
        const char* count;
        const char* zero;
        const char* text;
        const char* sprite;
        J color;
    } stocks[] = {
        {hud::ImagePistolBulletCount, hud::ImagePistolBulletsZero, hud::txtPistolBullets, "ui/icon-pistol",
         Rgba(1, 0.85f, 0.35f)},
        {hud::ImageShotBulletCount, hud::ImageShotBulletZero, hud::txtShotGunBullets, "ui/icon-shotgun",
         Rgba(1, 0.62f, 0.28f)},
        {hud::ImagePunchCount, hud::ImagePunchZero, hud::txtPunchCount, "ui/icon-fist", Rgba(1, 0.5f, 0.25f)},
    };
    // Rows are 42 high and 44 apart, at y = -10, -54, -98 and -142. The last ends at -184, just
    // inside the panel's 188, so a further row needs a taller panel and a lower health bar.
    float y = -10;
    for (const auto& s : stocks) {
        AddChild(panel, Icon(Leaf(s.count), s.sprite, 14, y, 42, s.color));
        // Starts inactive on the same spot as the count image, so one of the two shows at the
        // start; the Player component has a reference to each.
        AddChild(panel, Icon(Leaf(s.zero), s.sprite, 14, y, 42, red, false));
        AddChild(panel, Counter(Leaf(s.text), "0", 66, y));
        y -= 44;
    }
    // Uses the y left by the loop, so the people row follows the stocks however many there are.
    AddChild(panel, Icon("PeopleIcon", "ui/icon-person", 14, y, 42, Rgba(0.55f, 0.85f, 1)));
    AddChild(panel, Counter(Leaf(hud::txtPeopleSaveCount), "0/0", 66, y));
    return panel;
}

J HealthBar() {
    // The counters panel ends at -14 - 188 = -202, which leaves a gap of 10 above the bar.
    // Starting at x = 52 makes room for the heart, which spans 12 to 48.
    J bar = Ui(Leaf(hud::HealthBar), Rect({0, 1}, {0, 1}, 52, -212, 264, 26));
    AddComp(bar, Img("ui/bar", Rgba(0, 0, 0, 0.55f), false));
    // Pivot at the left: the health component scales it along x to the share of health left.
    J fill = Ui(Leaf(hud::HealthImage), {{"anchorMin", Vec2(0, 0)}, {"anchorMax", Vec2(1, 1)}, {"pivot", Vec2(0, 0.5f)},
                               {"anchoredPosition", Vec2(3, 0)}, {"sizeDelta", Vec2(-6, -6)}});
    // The offset of 3 and the size cut of 6 leave an even border of 3: the full fill is 258 x 20
    // inside 264 x 26.
    AddComp(fill, Img("ui/bar", Rgba(0.35f, 0.9f, 0.35f), false));
    AddChild(bar, fill);
    J heart = Ui("Heart", Rect({0, 0.5f}, {1, 0.5f}, -4, 0, 36, 36));
    AddComp(heart, Img("ui/icon-heart", Rgba(0.95f, 0.25f, 0.3f), false));
    AddChild(bar, heart);
    return bar;
}

J Alert() {
    J alert = Ui(Leaf(hud::AlertGo), Rect({0.5f, 1}, {0.5f, 1}, 0, -16, 560, 60));
    Inactive(alert);
    AddComp(alert, Img("ui/panel", Rgba(0.16f, 0.08f, 0.06f, 0.88f), false));
    AddComp(alert, Comp("HideAfterShown", {{"Seconds", 4.5}}));
    J text = Ui(Leaf(hud::AlertText), Stretch(24, 10));
    // The text starts empty because the Player component refers to it as AlertText. Txt takes no
    // outline, so those two fields are added to its result.
    J t = Txt("", 16, Rgba(1, 0.94f, 0.72f));
    t["outlineColor"] = Rgba(0, 0, 0, 0.8f);
    t["outlineWidth"] = 1.5;
    AddComp(text, t);
    AddChild(alert, text);
    return alert;
}

J Minimap() {
    J frame = Ui(Leaf(hud::Minimap), Rect({1, 1}, {1, 1}, -16, -14, 236, 236));
    AddComp(frame, Img("ui/panel", Rgba(0.06f, 0.08f, 0.12f, 0.85f), false));
    J view = Ui("MinimapView", Stretch(14, 14));
    J image = Img("", Rgba(1, 1, 1, 1), false);
    // Must equal the name of the minimap camera's targetTexture. That texture is square, and so is
    // this view, so the map is not distorted.
    image["texture"] = "Minimap";
    AddComp(view, image);
    AddChild(frame, view);
    J north = Ui("North", Rect({0.5f, 1}, {0.5f, 1}, 0, -4, 30, 24));
    AddComp(north, Txt("N", 18, Rgba(1, 1, 1, 0.9f)));
    AddChild(frame, north);
    return frame;
}

J Gift() {
    // Left of the minimap, clear of the alert box and the buttons below.
    J gift = RoundButton(Leaf(hud::Giftbtn), {1, 1}, -296, -60, 84, Rgba(0.95f, 0.45f, 0.8f, 0.95f), "ui/icon-gift");
    // At the 1280 reference width the button spans x = 942 to 1026, between the alert box ending
    // at 920 and the minimap starting at 1028.
    Inactive(gift);
    gift["components"][1]["onClick"] = PanelCall("OpenGiftVideoPanel");
    return gift;
}

J GiftHand() {
    // Centred under the gift button: that ends at y = -60 - 42 = -102 and this box starts at -106,
    // so the arrow points up at it.
    J hand = Ui(Leaf(hud::HandGo), Rect({1, 1}, {0.5f, 0.5f}, -296, -136, 70, 60));
    Inactive(hand);
    AddComp(hand, Txt("\u25B2", 44, Rgba(1, 0.9f, 0.3f)));
    return hand;
}

J Joystick() {
    J bg = Ui(Leaf(hud::Joystick), Rect({0, 0}, {0.5f, 0.5f}, 190, 185, 250, 250));
    AddComp(bg, Img("ui/circle", Rgba(1, 1, 1, 0.22f)));
    AddComp(bg, Comp("Joystick"));
    J knob = Ui("Knob", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, 104, 104));
    // The knob ignores touches, so a drag that begins on it is still taken by the disc carrying
    // the Joystick component.
    AddComp(knob, Img("ui/circle", Rgba(1, 1, 1, 0.75f), false));
    AddChild(bg, knob);
    return bg;
}

J WeaponButton() {
    J b = Ui(Leaf(hud::WeaponButton), Rect({1, 0}, {0.5f, 0.5f}, -320, 272, 104, 104));
    AddComp(b, Img("ui/circle", Rgba(0.1f, 0.12f, 0.16f, 0.72f)));
    // The operation is named by a string, so its spelling must match the name the Player component
    // answers to.
    AddComp(b, Comp("Button", {{"onClick", PlayerCall("WeponChange")}}));
    const struct {
        const char* name;
        const char* sprite;
        bool enabled;
    } icons[] = {{hud::HandImage, "ui/icon-fist", true}, {hud::PistolImage, "ui/icon-pistol", false},
                 {hud::RifleImage, "ui/icon-shotgun", false}};
    for (const auto& i : icons) {
        J o = Ui(Leaf(i.name), Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, 62, 62));
        J img = Img(i.sprite, Rgba(1, 1, 1, 1), false);
        // Switches off the Image and not the object, since the Player component refers to these
        // three as Image components. They share one spot, and the fist is the one shown at the
        // start.
        if (!i.enabled) img["enabled"] = false;
        AddComp(o, img);
        AddChild(b, o);
    }
    return b;
}

J SwitchHint() {
    // The pivot is at the bottom edge: the weapon button's top is at 272 + 52 = 324, so the hint
    // floats 8 above it.
    J hint = Ui(Leaf(hud::SwitchHandImage), Rect({1, 0}, {0.5f, 0}, -320, 332, 270, 42));
    Inactive(hint);
    AddComp(hint, Img("ui/panel", Rgba(1, 0.85f, 0.3f, 0.92f), false));
    J label = Ui("Label", Stretch(12, 4));
    AddComp(label, Txt("Tap \u25BC to switch weapon", 19, Rgba(0.2f, 0.12f, 0.02f)));
    // The label is dark on yellow, so the dark shadow from Txt is made transparent. Index 0 is the
    // Text, the label's sole component.
    label["components"][0]["shadowColor"] = Rgba(0, 0, 0, 0);
    AddChild(hint, label);
    return hint;
}

J AutoShootToggle(const std::string& name, const std::string& label, J color, bool active) {
    // Both versions take the same place, so no more than one should be active at a time. A tap on
    // either opens the same panel.
    J t = Ui(name, Rect({1, 0}, {0.5f, 0.5f}, -480, 64, 124, 50));
    if (!active) Inactive(t);
    AddComp(t, Img("ui/button", std::move(color)));
    AddComp(t, Comp("Button", {{"onClick", PanelCall("OpenAutoShootPanel")}}));
    J text = Ui("Label", Stretch(8, 4));
    AddComp(text, Txt(label, 20, Rgba(1, 1, 1, 1)));
    AddChild(t, text);
    return t;
}

// Returns the cross and appends the ring to `out`, so the caller must add both to the canvas. Each
// starts inactive.
J CentreMarks(std::vector<J>& out) {
    // The aim: the camera's line of sight crosses the middle of the screen.
    J round = Ui(Leaf(hud::AimRound), Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, 64, 64));
    Inactive(round);
    AddComp(round, Txt("\u25CB", 60, Rgba(1, 1, 1, 0.8f), "MiddleCenter", false));
    out.push_back(round);
    J cross = Ui(Leaf(hud::CrossAim), Rect({0.5f, 0.5f}, {0.5f, 0.5f}, 0, 0, 64, 64));
    Inactive(cross);
    AddComp(cross, Txt("\u2715", 40, Rgba(1, 0.25f, 0.2f, 0.95f)));
    return cross;
}

}  // namespace

J Hud() {
    J canvas = Obj(hud::Canvas);
    AddComp(canvas, Comp("Canvas"));
    // The Player component's CanvasAudio refers to this source, so it belongs on the canvas
    // itself; the music has its own object and can loop apart from it.
    AddComp(canvas, Comp("AudioSource", {{"volume", 0.6}}));

    J music = Obj(Leaf(hud::BackgroundAudio));
    AddComp(music, Comp("AudioSource", {{"volume", 0.25}, {"loop", true}}));
    AddChild(canvas, music);

    J splash = Ui(Leaf(hud::PlayerBloodSplashScreen), Stretch());
    Inactive(splash);
    // Covers the whole screen but ignores touches, so the controls keep working during the 0.35
    // seconds it shows.
    AddComp(splash, Img("", Rgba(0.75f, 0.02f, 0.02f, 0.32f), false));
    AddComp(splash, Comp("HideAfterShown", {{"Seconds", 0.35}}));
    AddChild(canvas, splash);

    std::vector<J> marks;
    J cross = CentreMarks(marks);
    for (J& m : marks) AddChild(canvas, m);
    AddChild(canvas, cross);

    AddChild(canvas, Counters());
    AddChild(canvas, HealthBar());
    AddChild(canvas, Minimap());
    AddChild(canvas, Gift());
    AddChild(canvas, GiftHand());
    AddChild(canvas, Joystick());

    // Spans y = 368 to 492, above the joystick, whose disc ends at 310. Like the right fire button
    // it calls Shoot, and both start inactive because the hand is the first weapon shown; the
    // punch button is there from the start.
    J left = RoundButton(Leaf(hud::ShootButtonLeft), {0, 0}, 140, 430, 124, Rgba(0.9f, 0.2f, 0.2f, 0.9f), "ui/icon-fire");
    Inactive(left);
    left["components"][1]["onClick"] = PlayerCall("Shoot");
    AddChild(canvas, left);
    J fire = RoundButton(Leaf(hud::ShootButton), {1, 0}, -160, 168, 172, Rgba(0.9f, 0.2f, 0.2f, 0.9f), "ui/icon-fire");
    Inactive(fire);
    fire["components"][1]["onClick"] = PlayerCall("Shoot");
    AddChild(canvas, fire);
    J punch = RoundButton(Leaf(hud::PunchButton), {1, 0}, -352, 96, 116, Rgba(0.95f, 0.55f, 0.15f, 0.92f), "ui/icon-fist");
    punch["components"][1]["onClick"] = PlayerCall("Punch");
    AddChild(canvas, punch);
    J jump = RoundButton(Leaf(hud::JumpButton), {1, 0}, -110, 352, 116, Rgba(0.25f, 0.6f, 1, 0.92f), "ui/icon-jump");
    jump["components"][1]["onClick"] = PlayerCall("Playerjump");
    AddChild(canvas, jump);
    AddChild(canvas, WeaponButton());
    AddChild(canvas, SwitchHint());
    AddChild(canvas, AutoShootToggle(Leaf(hud::EnableAutoShoot), "AUTO", Rgba(0.3f, 0.75f, 0.35f, 0.95f), true));
    AddChild(canvas, AutoShootToggle(Leaf(hud::DisableAutoShoot), "MANUAL", Rgba(0.4f, 0.42f, 0.46f, 0.95f), false));
    AddChild(canvas, Alert());

    J dark = Ui(Leaf(hud::ScreenDark), Stretch());
    Inactive(dark);
    // Unlike the red splash this image does take touches, so while it is shown the controls
    // beneath it are blocked.
    AddComp(dark, Img("", Rgba(0, 0, 0, 1)));
    AddChild(canvas, dark);
    // Added after the dark screen: later siblings are normally drawn over earlier ones on a
    // canvas, so the panel stays visible when the screen goes black.
    AddChild(canvas, WinningPanel());
    AddPanels(canvas);
    return canvas;
}

}  // namespace scenegen
