/*
 * Checks the vertices and batches that the draw list makes from a laid-out scene. Most tests load
 * a scene, run the UI system's layout, build the draw data and then measure ranges of vertices,
 * relying on six vertices per quad and on objects being emitted in draw order. The fixture keeps
 * one draw list through a test, so a rebuild shows changed fields without loading the scene again.
 * Line breaking and UTF-8 decoding are tested directly, without a scene.
 */
#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Object;

// The starting values are inside out, so the first vertex sets both corners; with no vertices min
// stays above max.
struct Bounds {
    glm::vec2 min{1e9f}, max{-1e9f};
    int quads = 0;
};

// Bounds of the vertices [first, first + count), six per quad.
Bounds BoundsOf(const tv::UiDrawData& d, std::size_t first, std::size_t count) {
    Bounds b;
    for (std::size_t i = first; i < first + count; ++i) {
        b.min = glm::min(b.min, d.vertices[i].position);
        b.max = glm::max(b.max, d.vertices[i].position);
    }
    b.quads = static_cast<int>(count / 6);
    return b;
}

class UiDrawListTest : public EngineTest {
protected:
    // children is a comma-separated run of JSON objects without the enclosing brackets, placed
    // under a single Canvas. A second call in the same test replaces the scene, which is why the
    // loops below can count vertices from 0.
    const tv::UiDrawData& Build(const std::string& children) {
        LoadSceneText(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
                      "]}]}");
        return Rebuild();
    }
    // Lays out and draws the scene as it stands. Take what is needed from an earlier result before
    // calling this, since the same draw list is built anew.
    const tv::UiDrawData& Rebuild() { return list_.Build(engine().GetSystem<tv::UiSystem>().Layout()); }
    Object* Obj(const std::string& path) { return tv::FindByPath(engine().roots(), path); }
    tv::UiDrawList list_{1024};
};

TEST_F(UiDrawListTest, ManyButtonsWithLabelsShareOneBatch) {
    std::string buttons;
    for (int i = 0; i < 20; ++i) {
        // Buttons are 56 wide and 60 apart, so the last one ends at 19 × 60 + 56 = 1196, inside
        // the 1280 units of the canvas. The label has no rect and so fills its button.
        buttons += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) + R"(", "rect": {"anchor": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [)" + std::to_string(60 * i) + R"(, 0], "size": [56, 40]},
            "components": [{"type": "Image", "sprite": "ui/button"}, {"type": "Button"}],
            "children": [{"name": "L", "components": [{"type": "Text", "text": "Go )" + std::to_string(i) + R"("}]}]})";
    }
    const auto& d = Build(buttons);
    ASSERT_FALSE(d.vertices.empty());
    EXPECT_EQ(d.batches.size(), 1u) << "sprites and glyphs come from one atlas";
    EXPECT_EQ(d.batches[0].count, d.vertices.size());
}

TEST_F(UiDrawListTest, NineSlicedCornersKeepTheirSizeUntilTheRectIsTooSmall) {
    // ui/button borders: 44, 48, 44, 44 texels at 2 texels a unit.
    struct Case {
        const char* name;
        int screenW, screenH;
        const char* size;
        // Left and bottom borders of 44 and 48 texels give 22 and 24 units, and twice as many
        // pixels on the double screen. A width of 22 cannot hold 22 + 22, so both side borders
        // shrink by half to 11, while the bottom one keeps its 24.
        glm::vec2 corner;  // drawn bottom left slice, pixels
    } cases[] = {
        {"reference screen", 1280, 720, "[320, 96]", {22, 24}},
        {"double screen", 2560, 1440, "[320, 96]", {44, 48}},
        {"too narrow: borders shrink evenly", 1280, 720, "[22, 96]", {11, 24}},
    };
    for (const Case& c : cases) {
        tv::Screen::width = c.screenW;
        tv::Screen::height = c.screenH;
        const auto& d = Build(std::string(R"({"name": "B", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": )") + c.size +
                              R"(}, "components": [{"type": "Image", "sprite": "ui/button"}]})");
        ASSERT_EQ(d.vertices.size() % 6, 0u);
        Bounds first = BoundsOf(d, 0, 6);
        EXPECT_EQ(first.min, glm::vec2(0, 0)) << c.name;
        EXPECT_NEAR(first.max.x, c.corner.x, 1e-3) << c.name;
        EXPECT_NEAR(first.max.y, c.corner.y, 1e-3) << c.name;
        Bounds all = BoundsOf(d, 0, d.vertices.size());
        // Nine slices are usual; in the narrow case the middle column has no width left, so 3 rows
        // of 2 remain. The choice hangs on the word "narrow" in the case name, so keep it when
        // renaming.
        EXPECT_EQ(all.quads, std::string(c.name).find("narrow") == std::string::npos ? 9 : 6) << c.name;
    }
}

TEST_F(UiDrawListTest, FillCutsPlainSpritesAndShrinksSlicedOnes) {
    const auto& d = Build(R"(
        {"name": "Star", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [100, 100]},
         "components": [{"type": "Image", "sprite": "ui/circle", "fillAmount": 0.25}]},
        {"name": "Bar", "rect": {"anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 200], "size": [200, 20]},
         "components": [{"type": "Image", "sprite": "ui/bar", "fillAmount": 0.5}]},
        {"name": "Up", "rect": {"anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [300, 0], "size": [40, 100]},
         "components": [{"type": "Image", "fillAmount": 0.3, "fillMethod": "Vertical"}]})");
    Bounds star = BoundsOf(d, 0, 6);
    EXPECT_EQ(star.max, glm::vec2(25, 100));
    // Saved as plain numbers, because the same list is built again below. Vertices 0 and 1 are the
    // left and right ends of one edge, so their difference is the width of sprite shown.
    float u0 = d.vertices[0].uv.x, u1 = d.vertices[1].uv.x;
    Obj("Canvas/Star")->GetComponent<tv::Image>()->fillAmount = 1;
    const auto& full = Rebuild();
    EXPECT_NEAR((full.vertices[1].uv.x - full.vertices[0].uv.x) * 0.25f, u1 - u0, 1e-6) << "a quarter of the sprite shows";
    // The bar keeps its rounded ends inside half its length.
    Bounds bar = BoundsOf(full, 6, 9 * 6);
    // All nine slices remain, fitted into 200 × 0.5 = 100 units, whereas the star was cut off.
    EXPECT_EQ(bar.quads, 9);
    EXPECT_EQ(bar.min, glm::vec2(0, 200));
    EXPECT_EQ(bar.max, glm::vec2(100, 220));
    // The star takes 6 vertices and the bar 9 × 6 = 54, so Up starts at vertex 60. Its vertical
    // fill grows from the bottom: 100 × 0.3 = 30.
    Bounds up = BoundsOf(full, 6 + 9 * 6, 6);
    EXPECT_EQ(up.min, glm::vec2(300, 0));
    EXPECT_NEAR(up.max.x, 340, 1e-3);
    EXPECT_NEAR(up.max.y, 30, 1e-3);
}

TEST_F(UiDrawListTest, HiddenThingsAreNotDrawnAndCanvasesDrawBySortOrder) {
    // Front comes first in the scene but has sort order 1, so it must be drawn after Back, which
    // gives none. The objects beside Blue are hidden for different reasons: an inactive object, a
    // disabled component, zero alpha, disabled text and an inactive parent.
    LoadSceneText(R"({"scene": "S", "objects": [
        {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
            {"name": "Red", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]}]},
        {"name": "Back", "components": [{"type": "Canvas"}], "children": [
            {"name": "Blue", "components": [{"type": "Image", "color": [0, 0, 1, 1]}]},
            {"name": "Off", "active": false, "components": [{"type": "Image"}]},
            {"name": "Disabled", "components": [{"type": "Image", "enabled": false}]},
            {"name": "Clear", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
            {"name": "Quiet", "components": [{"type": "Text", "text": "hidden", "enabled": false}]},
            {"name": "Hidden", "active": false, "children": [{"name": "Child", "components": [{"type": "Text", "text": "x"}]}]}]}]})");
    const auto& d = Rebuild();
    ASSERT_EQ(d.vertices.size(), 12u) << "only Blue and Red";
    EXPECT_EQ(d.vertices[0].color[2], 255) << "the canvas with the lower sort order first";
    EXPECT_EQ(d.vertices[6].color[0], 255);
    // Disabling a canvas takes what is beneath it out of the drawing too, which leaves Blue's 6
    // vertices.
    Obj("Front")->GetComponent<tv::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Rebuild().vertices.size(), 6u);
}

TEST_F(UiDrawListTest, TextAlignsInItsRectangle) {
    // Rect 400 × 100 at the screen centre: 440..840 × 310..410.
    struct Case {
        const char* alignment;
        int column, row;  // 0 left/upper, 1 centre, 2 right/lower
    } cases[] = {{"UpperLeft", 0, 0}, {"MiddleCenter", 1, 1}, {"LowerRight", 2, 2}, {"MiddleRight", 2, 1}};
    for (const Case& c : cases) {
        const auto& d = Build(std::string(R"({"name": "T", "rect": {"size": [400, 100]}, "components": [{"type": "Text", "text": "HIX",
            "fontSize": 40, "alignment": ")") + c.alignment + R"("}]})");
        Bounds b = BoundsOf(d, 0, d.vertices.size());
        ASSERT_EQ(b.quads, 3) << c.alignment;
        float slack = 6;  // glyph side bearings and descender space
        float x = c.column == 0 ? b.min.x : c.column == 1 ? (b.min.x + b.max.x) / 2 : b.max.x;
        EXPECT_NEAR(x, c.column == 0 ? 440.0f : c.column == 1 ? 640.0f : 840.0f, slack) << c.alignment;
        // Caps reach below the ascent at the top; the descent leaves room at the bottom.
        float y = c.row == 0 ? b.max.y : c.row == 1 ? (b.min.y + b.max.y) / 2 : b.min.y;
        // In the upper row the caps should end about 40 × 0.2 = 8 pixels below 410, and in the
        // lower row the letters should stand about 40 × 0.24 = 9.6 pixels above 310.
        EXPECT_NEAR(y, c.row == 0 ? 410 - 40 * 0.2f : c.row == 1 ? 360.0f : 310 + 40 * 0.24f, slack) << c.alignment;
        // Glyphs sit on whole pixels, which keeps them crisp.
        EXPECT_EQ(d.vertices[0].position, glm::round(d.vertices[0].position)) << c.alignment;
    }
}

TEST_F(UiDrawListTest, LinesBreakAtSpacesNewlinesAndInsideOverlongWords) {
    const tv::Font* font = tv::Font::Get(false);
    ASSERT_NE(font, nullptr);
    float scale = font->Scale(20);
    // Returns the text of each line and checks its width on the way. A width of 0 means no limit.
    // The cast to char holds for the ASCII text used here.
    auto lines = [&](const std::string& text, float width) {
        tv::TextBlock b = tv::LayoutText(*font, scale, text, width);
        std::vector<std::string> out;
        for (const auto& l : b.lines) {
            std::string s;
            for (std::size_t i = l.begin; i < l.end; ++i) s += static_cast<char>(b.text[i]);
            out.push_back(s);
            EXPECT_LE(l.width, width > 0 ? width : 1e9f) << s;
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(lines("one two three", 0), V{"one two three"});
    // The space at the break belongs to neither line.
    EXPECT_EQ(lines("one two three", 100), (V{"one two", "three"}));
    EXPECT_EQ(lines("a\nb\n\nc", 0), (V{"a", "b", "", "c"}));
    V broken = lines("abcdefghijklmnop", 60);
    EXPECT_GE(broken.size(), 3u);
    std::string joined;
    for (const auto& l : broken) joined += l;
    EXPECT_EQ(joined, "abcdefghijklmnop") << "a word too long for the line breaks inside it, losing nothing";
    EXPECT_EQ(lines("", 100), V{""});
    // Multi-byte text decodes to code points; broken bytes become replacement characters.
    EXPECT_EQ(tv::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
    EXPECT_EQ(tv::DecodeUtf8("x\xC3"), U"x\uFFFD");
    EXPECT_EQ(tv::DecodeUtf8("\xFFy"), U"\uFFFDy");
}

TEST_F(UiDrawListTest, FullAtlasStartsAgainWithWhatTheFrameShows) {
    // A small atlas of its own makes the glyphs run out of room: 13 sizes from 30 to 78, with 8
    // letters each, ask for 104 glyph pictures.
    tv::UiDrawList small(256);
    LoadSceneText(R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "T", "rect": {"size": [1200, 200]}, "components": [{"type": "Text", "text": "ABCDEFGH", "fontSize": 30}]}]}]})");
    auto* text = Obj("Canvas/T")->GetComponent<tv::Text>();
    std::uint32_t generation = small.atlas().generation();
    for (int size = 30; size < 80; size += 4) {
        text->fontSize = static_cast<float>(size);
        const auto& d = small.Build(engine().GetSystem<tv::UiSystem>().Layout());
        // This must hold even in the frame that starts the atlas again, where letters already
        // placed in the old atlas are needed in the new one.
        EXPECT_EQ(d.vertices.size(), 8u * 6u) << "every glyph of size " << size;
    }
    EXPECT_GT(small.atlas().generation(), generation) << "the atlas was started again";
}

}  // namespace
}  // namespace tvtest
