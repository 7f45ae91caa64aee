/*
 * Sends touches through the input queue and checks which UI object receives them. A test queues an
 * event and steps a frame; the topmost target under the finger is found, and the outcome is read
 * from the counter in UiProbe or the recorded events in PointerProbe. A finger stays with the
 * object it went down on, which most of the drag and press checks rest on. Positions are screen
 * pixels with the origin at the bottom left and the centre at (640, 360).
 */
#include "UiProbes.h"
#include "platform/input/Input.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;
using tv::TouchPhase;

// A button at the centre (540..740 × 310..410), a panel over it (490..790 × 285..435), a
// joystick at the bottom left (40..240 × 40..240) with a knob, and empty space elsewhere.
const char* kScene = R"({"scene": "S", "objects": [
  {"name": "Menu", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick", "rect": {"anchor": [0, 0], "pivot": [0.5, 0.5], "anchoredPosition": [140, 140], "size": [200, 200]},
     "components": [{"type": "Image", "sprite": "ui/circle"}, {"type": "PointerProbe"}],
     "children": [{"name": "Knob", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "ui/circle"}]}]},
    {"name": "Button", "rect": {"size": [200, 100]},
     "components": [{"type": "Image", "sprite": "ui/button"}, {"type": "Button", "onClick": "Menu:UiProbe.Play"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "PLAY"}]}]},
    {"name": "Panel", "active": false, "rect": {"size": [300, 150]}, "components": [{"type": "Image", "sprite": "ui/panel"}]}
  ]}]})";

class PointerEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kScene);
        Step();
    }
    // Inactive objects included.
    Object* Obj(const std::string& path) { return tv::FindByPath(engine().roots(), path); }
    tv::UiSystem& ui() { return engine().GetSystem<tv::UiSystem>(); }
    UiProbe& menu() { return *Object::Find("Menu")->GetComponent<UiProbe>(); }
    // Goes through Obj(), so the recorded events can also be read while the joystick is inactive.
    PointerProbe& joystick() { return *Obj("Canvas/Joystick")->GetComponent<PointerProbe>(); }
    // Queues one touch event and runs the frame that delivers it.
    void Touch(int finger, TouchPhase phase, glm::vec2 at) {
        tv::Input::QueueTouch(finger, phase, at);
        Step();
    }
    // Takes two frames, one for the down and one for the lift, at the same point.
    void Tap(glm::vec2 at) {
        Touch(1, TouchPhase::Began, at);
        Touch(1, TouchPhase::Ended, at);
    }
    std::string HitName(glm::vec2 at) {
        Object* o = ui().Raycast(at);
        return o ? o->name : "none";
    }
};

TEST_F(PointerEventsTest, RaycastFindsTheTopmostTarget) {
    // The rows run in order on one scene, and what a setup changes stays for the rows after it:
    // the panel edge at (500, 290) is hit because the row before enabled the Image. That point
    // lies inside the panel, which starts at x = 490, but left of the button, which starts at 540.
    struct Case {
        const char* name;
        const char* setup;  // automation command, or ""
        glm::vec2 at;
        const char* expected;
    } cases[] = {
        {"button under a hidden panel", "", {640, 360}, "Button"},
        {"label text lets the touch through to its button", "", {600, 330}, "Button"},
        {"knob over the joystick", "", {140, 140}, "Knob"},
        {"joystick edge outside the knob", "", {50, 140}, "Joystick"},
        {"empty space", "", {1000, 600}, "none"},
        {"shown panel covers the button", "set Canvas/Panel Image.enabled true", {640, 360}, "Panel"},
        {"panel edge beyond the button", "", {500, 290}, "Panel"},
        {"panel that is no raycast target lets it through", "set Canvas/Panel Image.raycastTarget false", {640, 360}, "Button"},
        {"disabled image is not hit", "set Canvas/Panel Image.enabled false", {500, 290}, "none"},
    };
    Obj("Canvas/Panel")->SetActive(true);
    // With its Image off the active panel cannot be hit; the first rows rely on this until one of
    // them enables it.
    Obj("Canvas/Panel")->GetComponent<tv::Image>()->SetEnabled(false);
    for (const Case& c : cases) {
        if (*c.setup) Ok(c.setup);
        EXPECT_EQ(HitName(c.at), c.expected) << c.name;
    }
    // An inactive object is ignored even as a raycast target.
    Ok("set Canvas/Panel Image.enabled true");
    Ok("set Canvas/Panel Image.raycastTarget true");
    // The panel has to be hit here first, so that the change in the last check can only come from
    // SetActive(false).
    EXPECT_EQ(HitName({640, 360}), "Panel");
    Obj("Canvas/Panel")->SetActive(false);
    EXPECT_EQ(HitName({640, 360}), "Button");
}

TEST_F(PointerEventsTest, HigherSortOrderCanvasIsHitFirstThenSceneOrder) {
    // Adds a canvas with one Image that covers the screen centre and so the button. The Image
    // objects are all named "Cover", so the checks tell them apart by the name of the parent
    // canvas.
    auto addCover = [&](const std::string& name, int sortOrder) {
        Object& c = Make(name);
        c.AddComponent<tv::Canvas>().sortOrder = sortOrder;
        Make("Cover", &c).AddComponent<tv::Image>();
    };
    addCover("Later", 0);  // same order as Canvas, later in the scene: on top
    EXPECT_EQ(ui().Raycast({640, 360})->transform().parent()->gameObject().name, "Later");
    // 5 now beats the 0 of Later, although Later still comes after it in the scene; Top then beats
    // both with 9.
    Object::Find("Canvas")->GetComponent<tv::Canvas>()->sortOrder = 5;
    EXPECT_EQ(HitName({640, 360}), "Button");
    addCover("Top", 9);
    EXPECT_EQ(ui().Raycast({640, 360})->transform().parent()->gameObject().name, "Top");
}

TEST_F(PointerEventsTest, TouchDownAndUpInsidePressesTheButton) {
    Tap({640, 360});
    EXPECT_EQ(menu().played, 1);
    // Both events in one frame: the input shows the touch as began, then ended.
    tv::Input::QueueTouch(1, TouchPhase::Began, {600, 340});
    tv::Input::QueueTouch(1, TouchPhase::Ended, {600, 340});
    // Two frames are needed because the lift is shown one frame after the down, although both were
    // queued together.
    Step(2);
    EXPECT_EQ(menu().played, 2);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PointerEventsTest, PressIsCancelledOrBlocked) {
    // The counter is not reset between rows, so it has to stay at 0 through all four. The third
    // row turns interactable off and the last turns it on again, which leaves the panel as the
    // only thing in the way.
    struct Case {
        const char* name;
        const char* setup;
        glm::vec2 down, up;
    } cases[] = {
        {"lifted outside the button", "", {640, 360}, {900, 600}},
        {"went down outside, lifted inside", "", {900, 600}, {640, 360}},
        {"not interactable", "set Canvas/Button Button.interactable false", {640, 360}, {640, 360}},
        {"a panel over it", "set Canvas/Button Button.interactable true", {640, 360}, {640, 360}},
    };
    for (const Case& c : cases) {
        if (*c.setup) Ok(c.setup);
        if (std::string(c.name) == "a panel over it") Obj("Canvas/Panel")->SetActive(true);
        Touch(1, TouchPhase::Began, c.down);
        // Brings the finger to the point of the lift first, so that the lift itself happens
        // without a jump.
        Touch(1, TouchPhase::Moved, c.up);
        Touch(1, TouchPhase::Ended, c.up);
        EXPECT_EQ(menu().played, 0) << c.name;
    }
}

TEST_F(PointerEventsTest, SlidingOffAndBackStillPressesAndTintFollowsTheFinger) {
    auto* image = Object::Find("Canvas/Button")->GetComponent<tv::Image>();
    auto* button = Object::Find("Canvas/Button")->GetComponent<tv::Button>();
    Touch(1, TouchPhase::Began, {640, 360});
    EXPECT_TRUE(Ok("get Canvas/Button Button.pressed")["value"].get<bool>());
    EXPECT_EQ(image->drawColor(), button->pressedColor);
    // Leaving the button shows it as released but does not give up the press: coming back before
    // the finger lifts still counts as a click.
    Touch(1, TouchPhase::Moved, {900, 600});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->drawColor(), button->normalColor);
    Touch(1, TouchPhase::Moved, {650, 370});
    Touch(1, TouchPhase::Ended, {650, 370});
    EXPECT_EQ(menu().played, 1);
    button->interactable = false;
    Step();
    EXPECT_EQ(image->drawColor(), button->disabledColor);
}

TEST_F(PointerEventsTest, DragAndUpGoToTheObjectThatGotTheDown) {
    // Down on the knob bubbles up to the joystick, the nearest handler.
    Touch(3, TouchPhase::Began, {150, 130});
    // From here on the joystick keeps the finger wherever it goes, so it can end up over the
    // button without pressing it.
    Touch(3, TouchPhase::Moved, {180, 140});
    Touch(3, TouchPhase::Moved, {640, 360});  // far off the joystick, over the button
    Touch(3, TouchPhase::Ended, {640, 360});
    auto& j = joystick();
    ASSERT_EQ(j.kinds(), (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(j.events[0].data.pointerId, 3);
    // The raycast entry names what was hit, the knob, while pointerPress names the object that
    // handled the down, the joystick.
    EXPECT_EQ(j.events[0].data.pointerCurrentRaycast.get(), Object::Find("Canvas/Joystick/Knob"));
    EXPECT_EQ(j.events[0].data.pointerPress.get(), &j.gameObject());
    // The delta is the step since the event before, (180 - 150, 140 - 130), while pressPosition
    // keeps the point of the down.
    EXPECT_EQ(j.events[1].data.delta, glm::vec2(30, 10));
    EXPECT_EQ(j.events[1].data.pressPosition, glm::vec2(150, 130));
    EXPECT_EQ(j.events[2].data.position, glm::vec2(640, 360));
    EXPECT_EQ(j.events[0].data.pressEventCamera, nullptr);
    // Local points have the joystick's centre (140, 140) as origin, also outside it.
    EXPECT_EQ(j.events[0].local, glm::vec2(10, -10));
    // (640, 360) minus the joystick's centre (140, 140).
    EXPECT_EQ(j.events[2].local, glm::vec2(500, 220));
    // The button under the lifted finger was never pressed.
    EXPECT_EQ(menu().played, 0);
}

TEST_F(PointerEventsTest, FingersAreTrackedApartAndTellUiTouchesFromCameraDrags) {
    Touch(1, TouchPhase::Began, {140, 140});   // joystick
    Touch(2, TouchPhase::Began, {1000, 500});  // camera area
    Touch(4, TouchPhase::Began, {640, 360});   // button
    EXPECT_TRUE(tv::UiSystem::IsPointerOverUi(1));
    EXPECT_FALSE(tv::UiSystem::IsPointerOverUi(2));
    EXPECT_TRUE(tv::UiSystem::IsPointerOverUi(4));
    // A joystick finger sliding off is still a UI touch; a camera finger sliding over one is not.
    tv::Input::QueueTouch(1, TouchPhase::Moved, {700, 600});
    tv::Input::QueueTouch(2, TouchPhase::Moved, {180, 150});
    // Both moves are queued before this one step, so finger 1 leaves the joystick and finger 2
    // enters it in the same frame.
    Step();
    EXPECT_TRUE(tv::UiSystem::IsPointerOverUi(1));
    EXPECT_FALSE(tv::UiSystem::IsPointerOverUi(2));
    Touch(4, TouchPhase::Ended, {640, 360});
    EXPECT_EQ(menu().played, 1);
    EXPECT_TRUE(tv::UiSystem::IsPointerOverUi(4)) << "still true in the frame the finger lifts";
    Step();
    EXPECT_FALSE(tv::UiSystem::IsPointerOverUi(4));
    EXPECT_FALSE(tv::UiSystem::IsPointerOverUi(7)) << "a finger that never touched";
    // Only finger 1 reached the joystick: its down, its one drag.
    EXPECT_EQ(joystick().kinds(), (std::vector<std::string>{"down", "drag"}));
}

TEST_F(PointerEventsTest, DestroyedOrDeactivatedTargetsGetNothingMore) {
    Touch(1, TouchPhase::Began, {140, 140});
    // Switched off with the finger still down: the move and the lift that follow find no receiver,
    // so the record stays at "down".
    Obj("Canvas/Joystick")->SetActive(false);
    Touch(1, TouchPhase::Moved, {160, 140});
    Touch(1, TouchPhase::Ended, {160, 140});
    EXPECT_EQ(joystick().kinds(), (std::vector<std::string>{"down"}));
    Obj("Canvas/Joystick")->SetActive(true);
    Touch(2, TouchPhase::Began, {140, 140});
    // Destroyed in the middle of a press. joystick() can no longer be used after this, so the
    // empty error log is what is left to check.
    tv::Destroy(Obj("Canvas/Joystick"));
    Touch(2, TouchPhase::Moved, {160, 140});
    Touch(2, TouchPhase::Ended, {160, 140});
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace tvtest
