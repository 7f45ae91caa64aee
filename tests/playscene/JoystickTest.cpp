// The on-screen joystick driven by real touches through the UI: deflection measured from the
// background's pivot, full at a third of its width (or height), the knob following, and the
// release that stops the player.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "player/Joystick.h"
#include "player/Player.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

// At 1280 x 720 a canvas unit is a pixel. The background's pivot (its centre) is at (200, 180).
std::string Scene(int width, int height) {
    return R"({ "scene": "JoystickTest", "objects": [
      { "name": "Player", "tag": "PlayerHeadGo",
        "components": [ { "type": "Animator", "controller": "Player" }, { "type": "Player", "enabled": false } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Joystick", "rect": { "anchor": [0, 0], "anchoredPosition": [200, 180], "size": [)" +
           std::to_string(width) + ", " + std::to_string(height) + R"(] },
          "components": [ { "type": "Image", "sprite": "ui/circle" }, { "type": "Joystick" } ],
          "children": [ { "name": "Knob", "rect": { "size": [90, 90] },
                          "components": [ { "type": "Image", "sprite": "ui/circle", "raycastTarget": false } ] } ] } ] }
    ] })";
}

class JoystickTest : public EngineTest {
protected:
    void Load(int width = 240, int height = 240) {
        LoadSceneText(Scene(width, height));
        Step();
        joystick = tv::Object::Find("Canvas/Joystick")->GetComponent<Joystick>();
        knob = tv::Object::Find("Canvas/Joystick/Knob")->GetComponent<tv::RectTransform>();
        ASSERT_NE(joystick, nullptr);
    }
    void Touch(const char* phase, float x, float y) {
        Ok(std::string("touch 0 ") + phase + " " + std::to_string(x) + " " + std::to_string(y));
        Step();
    }
    Joystick* joystick = nullptr;
    tv::RectTransform* knob = nullptr;
};

struct DeflectionCase {
    const char* name;
    glm::vec2 offset;  ///< from the pivot, pixels
    glm::vec2 input;   ///< Horizontal(), Vertical()
};

class JoystickDeflection : public JoystickTest, public ::testing::WithParamInterface<DeflectionCase> {};

// 240 px wide: full deflection 80 px from the pivot; beyond it the vector is cut to length 1
// (the corner of the square background is farther than that).
TEST_P(JoystickDeflection, GrowsWithTheOffsetUpToAThirdOfTheWidth) {
    const DeflectionCase& c = GetParam();
    Load();
    Touch("began", 200 + c.offset.x, 180 + c.offset.y);
    EXPECT_NEAR(joystick->Horizontal(), c.input.x, 1e-4);
    EXPECT_NEAR(joystick->Vertical(), c.input.y, 1e-4);
    EXPECT_NEAR(knob->anchoredPosition.x, c.input.x * 80, 1e-3) << "the knob travels a third of the width at most";
    EXPECT_NEAR(knob->anchoredPosition.y, c.input.y * 80, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickDeflection,
                         ::testing::Values(DeflectionCase{"FullRightAtAThird", {80, 0}, {1, 0}},
                                           DeflectionCase{"HalfUp", {0, 40}, {0, 0.5f}},
                                           DeflectionCase{"FullDownLeftDiagonal", {-60, -80}, {-0.6f, -0.8f}},
                                           DeflectionCase{"SmallOffset", {8, -4}, {0.1f, -0.05f}},
                                           DeflectionCase{"CornerIsCutToOne", {110, 110}, {0.70711f, 0.70711f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, DragsFollowTheFingerOutsideTheBackground) {
    Load();
    Touch("began", 200, 180);
    EXPECT_EQ(joystick->Horizontal(), 0);
    Touch("moved", 220, 180);
    EXPECT_NEAR(joystick->Horizontal(), 0.25, 1e-4);
    Touch("moved", 200, 600);  // far above the background, still held
    EXPECT_NEAR(joystick->Vertical(), 1, 1e-4);
    EXPECT_NEAR(knob->anchoredPosition.y, 80, 1e-3);
}

TEST_F(JoystickTest, UpAndDownCountTheHeightButTheKnobTheWidth) {
    Load(240, 120);  // full deflection 40 px up, the knob still up to 80 units
    Touch("began", 200, 180 + 40);
    EXPECT_NEAR(joystick->Vertical(), 1, 1e-4);
    EXPECT_NEAR(knob->anchoredPosition.y, 80, 1e-3);
}

TEST_F(JoystickTest, LiftingTheFingerRecentresAndStopsThePlayer) {
    Load();
    auto* anim = tv::Object::Find("Player")->GetComponent<tv::Animator>();
    Ok(R"(set Player Player.anim {"path": "Player", "component": "Animator"})");  // what the level set-up takes
    Touch("began", 260, 200);
    anim->SetBool("Run", true);
    Ok("set Player Player.input [0.75, 0.25]");
    Touch("ended", 260, 200);
    EXPECT_EQ(joystick->Horizontal(), 0);
    EXPECT_EQ(joystick->Vertical(), 0);
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(0, 0));
    EXPECT_FALSE(anim->GetBool("Run"));
    EXPECT_EQ(Ok("get Player Player.input")["value"], nlohmann::json::array({0.0, 0.0})) << "StopInput ran";
    for (const std::string& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(JoystickTest, LiftingTheFingerWithNoPlayerRecentresAndSaysWhoLookedForIt) {
    Load();
    tv::DestroyImmediate(tv::Object::Find("Player"));
    Touch("began", 260, 200);
    Touch("ended", 260, 200);
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(0, 0));
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no active object tagged \"PlayerHeadGo\", which Joystick on \"Canvas/Joystick\" needs"),
              std::string::npos)
        << errors[0];
}

TEST_F(JoystickTest, UntouchedTheKeyboardAxesStandIn) {
    Load();
    Ok("key d down");
    StepSeconds(0.5);
    EXPECT_GT(joystick->Horizontal(), 0.9f) << "the axis, smoothed toward 1";
    EXPECT_EQ(joystick->Vertical(), 0);
    Touch("began", 240, 140);  // a finger on the stick wins over the key
    EXPECT_NEAR(joystick->Horizontal(), 0.5, 1e-4);
    EXPECT_NEAR(joystick->Vertical(), -0.5, 1e-4);
    Touch("moved", 200, 140);  // straight down: x is 0 on the stick, so the key reads again
    EXPECT_NEAR(joystick->Horizontal(), 1, 1e-4);
    EXPECT_NEAR(joystick->Vertical(), -0.5, 1e-4);
}

}  // namespace
}  // namespace tvtest
