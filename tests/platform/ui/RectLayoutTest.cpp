/*
 * Checks where UI rectangles land on the screen, in pixels with y growing upwards from the bottom
 * left. Small Canvas/Parent/Child scenes are loaded case by case, and the child's rectangle is
 * read both from the object itself and from the pass over the whole canvas, so the two ways of
 * computing it cannot drift apart. Further tests cover fields read by command, the canvas scale
 * factor and the conversion of screen points to local ones. The screen size is static state, so it
 * has to be set before the layout that depends on it is read.
 */
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;

// One scene and its expected result. The two key strings are pasted into JSON text: parent, when
// given, must end with a comma because the children key follows it, while child must not, because
// its object closes right after it.
struct LayoutCase {
    const char* name;
    int screenW, screenH;
    // Against a 1280 × 720 reference, 0 scales by the width ratio, 1 by the height ratio, and
    // values between blend the two.
    float match;
    const char* parent;  // object keys of Canvas/Parent ("" for none)
    const char* child;   // object keys of Canvas/Parent/Child
    float minX, minY, maxX, maxY;  // expected screen rectangle of Child, pixels
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

// 2340 × 1080 (a 19.5:9 phone) at match 0.5: the geometric mean of both ratios.
const float kPhone = std::sqrt(2340.0f / 1280.0f * 1080.0f / 720.0f);

// Sizes in canvas units are multiplied by the scale factor. In FullHdChildInParent the factor is
// 1.5, so the 400 × 200 parent covers 600 × 300 pixels around (960, 540), from (660, 390) to
// (1260, 690). The child hangs from the top left corner at 150 × 75 pixels, which gives (660, 615)
// to (810, 690). NoRectFillsParent shows that a plain position does not move a child without a
// rect.
const LayoutCase kLayoutCases[] = {
    {"CentredFixedSize", 1280, 720, 0.5f, "", R"("rect": {"anchor": [0.5, 0.5], "size": [200, 100]})", 540, 310, 740, 410},
    {"BottomLeftPivotAndOffset", 1280, 720, 0.5f, "",
     R"("rect": {"anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 30], "size": [100, 50]})", 20, 30, 120, 80},
    {"StretchWithMargins", 1280, 720, 0.5f, "", R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]})",
     20, 10, 1260, 710},
    {"TopRightCorner", 1280, 720, 0.5f, "",
     R"("rect": {"anchor": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "size": [100, 100]})", 1170, 610, 1270, 710},
    {"ChildAtParentsTopLeft", 1280, 720, 0.5f, R"("rect": {"size": [400, 200]},)",
     R"("rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [100, 50]})", 440, 410, 540, 460},
    {"ParentScaleTwoAboutItsPivot", 1280, 720, 0.5f, R"("scale": [2, 2, 1], "rect": {"size": [400, 200]},)",
     R"("rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [100, 50]})", 240, 460, 440, 560},
    {"NoRectFillsParent", 1280, 720, 0.5f, R"("rect": {"size": [400, 200]},)", R"("position": [5, 5, 0])", 440, 260, 840, 460},
    {"DoubleScreenCentred", 2560, 1440, 0.5f, "", R"("rect": {"anchor": [0.5, 0.5], "size": [200, 100]})", 1080, 620, 1480, 820},
    {"DoubleScreenTopRight", 2560, 1440, 0.5f, "",
     R"("rect": {"anchor": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "size": [100, 100]})", 2340, 1220, 2540, 1420},
    {"FullHdChildInParent", 1920, 1080, 0.5f, R"("rect": {"size": [400, 200]},)",
     R"("rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [100, 50]})", 660, 615, 810, 690},
    {"PhoneStretchBlendsScale", 2340, 1080, 0.5f, "", R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]})",
     20 * kPhone, 10 * kPhone, 2340 - 20 * kPhone, 1080 - 10 * kPhone},
    {"PhoneMatchHeightKeepsHeight", 2340, 1080, 1.0f, "", R"("rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [100, 720]})",
     0, 0, 150, 1080},
    {"PhoneMatchWidthKeepsWidth", 2340, 1080, 0.0f, "", R"("rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [1280, 10]})",
     0, 0, 2340, 10 * 2340.0f / 1280.0f},
};

class RectLayout : public EngineTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesChildAndBothLayoutPathsAgree) {
    const LayoutCase& c = GetParam();
    tv::Screen::width = c.screenW;
    tv::Screen::height = c.screenH;
    // A Parent without a rect fills the canvas, so the cases that give none place Child directly
    // against the screen.
    LoadSceneText(std::string(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": )") +
                  std::to_string(c.match) + R"(}], "children": [{"name": "Parent", )" + c.parent +
                  R"( "children": [{"name": "Child", )" + c.child + "}]}]}]}");
    Object* child = Object::Find("Canvas/Parent/Child");
    ASSERT_NE(child, nullptr);
    tv::UiRect r = tv::ui::LayoutOf(*child).screen();
    const float eps = 0.01f;
    EXPECT_NEAR(r.min.x, c.minX, eps);
    EXPECT_NEAR(r.min.y, c.minY, eps);
    EXPECT_NEAR(r.max.x, c.maxX, eps);
    EXPECT_NEAR(r.max.y, c.maxY, eps);

    // The per-frame pass over the whole canvas gives the same rectangle.
    const tv::UiFrame& frame = engine().GetSystem<tv::UiSystem>().Layout();
    // Without this flag the loop would pass silently if the layout left the child out.
    bool found = false;
    for (const tv::UiElement& e : frame.elements) {
        if (e.object != child) continue;
        found = true;
        EXPECT_NEAR(e.layout.screen().min.x, c.minX, eps);
        EXPECT_NEAR(e.layout.screen().max.y, c.maxY, eps);
    }
    EXPECT_TRUE(found);
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public EngineTest {};

TEST_F(RectTransformTest, ShorthandAnchorAndSizeSetTheFieldsAndScreenRectIsReadable) {
    LoadSceneText(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "B", "rect": {"anchor": [1, 0], "pivot": [1, 0], "size": [64, 32]}}]}]})");
    auto value = [&](const std::string& field) { return Ok("get Canvas/B RectTransform." + field)["value"]; };
    EXPECT_EQ(value("anchorMin"), nlohmann::json::parse("[1.0, 0.0]"));
    EXPECT_EQ(value("anchorMax"), nlohmann::json::parse("[1.0, 0.0]"));
    EXPECT_EQ(value("sizeDelta"), nlohmann::json::parse("[64.0, 32.0]"));
    // The order is min x, min y, max x, max y. With the pivot on the right edge, x runs from 1280
    // - 64 = 1216 to 1280, which relies on the fixture starting at 1280 × 720.
    EXPECT_EQ(value("screenRect"), nlohmann::json::parse("[1216.0, 0.0, 1280.0, 32.0]"));
    // The screen rectangle follows the screen at once, without a frame.
    tv::Screen::width = 2560;
    tv::Screen::height = 1440;
    EXPECT_EQ(value("screenRect"), nlohmann::json::parse("[2432.0, 0.0, 2560.0, 64.0]"));
}

// The blend is geometric: 1024 × 768 gives the ratios 0.8 and 1.067, and the square root of their
// product is 0.924. One canvas serves all cases, so the factor has to follow the current screen
// size and match value at each call.
TEST_F(RectTransformTest, CanvasScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        int w, h;
        float match, expected;
    } cases[] = {
        {1280, 720, 0.5f, 1.0f},   {2560, 1440, 0.5f, 2.0f},      {1920, 1080, 0.0f, 1.5f},
        {2340, 1080, 0.0f, 2340.0f / 1280.0f}, {2340, 1080, 1.0f, 1.5f}, {2340, 1080, 0.5f, kPhone},
        {1024, 768, 0.5f, std::sqrt(0.8f * 768.0f / 720.0f)},
    };
    auto& canvas = Make("Canvas").AddComponent<tv::Canvas>();
    for (const Case& c : cases) {
        tv::Screen::width = c.w;
        tv::Screen::height = c.h;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(RectTransformTest, ScreenPointToLocalPointUsesThePivotAsOrigin) {
    LoadSceneText(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Centred", "rect": {"anchor": [0.5, 0.5], "size": [200, 100]}},
        {"name": "Corner", "rect": {"anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 50], "size": [200, 100]}}]}]})");
    auto& centred = *Object::Find("Canvas/Centred")->GetComponent<tv::RectTransform>();
    auto& corner = *Object::Find("Canvas/Corner")->GetComponent<tv::RectTransform>();
    struct Case {
        const char* name;
        tv::RectTransform* rect;
        int screenW, screenH;
        // Local points are in canvas units from the pivot. On the double screen (1380, 670) lies
        // (100, -50) pixels from the centre (1280, 720), and dividing by the factor 2 gives (50,
        // -25).
        glm::vec2 screen, local;
    } cases[] = {
        {"centre", &centred, 1280, 720, {640, 360}, {0, 0}},
        {"inside", &centred, 1280, 720, {690, 335}, {50, -25}},
        {"outside still converts", &centred, 1280, 720, {0, 0}, {-640, -360}},
        {"double screen halves", &centred, 2560, 1440, {1380, 670}, {50, -25}},
        {"corner pivot", &corner, 1280, 720, {150, 60}, {50, 10}},
    };
    for (const Case& c : cases) {
        tv::Screen::width = c.screenW;
        tv::Screen::height = c.screenH;
        // A value that no case expects, so a call that returns true without writing its result
        // still fails.
        glm::vec2 local{-999.0f};
        EXPECT_TRUE(tv::RectTransformUtility::ScreenPointToLocalPointInRectangle(*c.rect, c.screen, nullptr, local)) << c.name;
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.name;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.name;
    }
    tv::Screen::width = 1280;
    tv::Screen::height = 720;
    // (540, 310) is the bottom left corner of the 200 × 100 box around (640, 360), so the lower
    // edges count as inside, while one pixel further left is outside.
    EXPECT_TRUE(tv::RectTransformUtility::RectangleContainsScreenPoint(centred, {540, 310}));
    EXPECT_FALSE(tv::RectTransformUtility::RectangleContainsScreenPoint(centred, {539, 310}));
    // A rectangle scaled to nothing has no plane to hit.
    centred.transform().SetLocalScale({0, 0, 1});
    glm::vec2 local;
    EXPECT_FALSE(tv::RectTransformUtility::ScreenPointToLocalPointInRectangle(centred, {640, 360}, nullptr, local));
}

}  // namespace
}  // namespace tvtest
