// Draws a small UI into an offscreen window and reads the pixels back.
#include "platform/core/Screen.h"
#include "platform/core/Stats.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/OffscreenWindow.h"

namespace tvtest {
namespace {

using tv::Object;

// A red panel in the middle (hidden at first) and a counter at the top left.
const char* kScene = R"({"scene": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "rect": {"size": [400, 200]},
     "components": [{"type": "Image", "sprite": "ui/panel", "color": [0.9, 0.1, 0.1, 1]}]},
    {"name": "Counter", "rect": {"anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -20], "size": [300, 80]},
     "components": [{"type": "Text", "text": "", "fontSize": 60, "bold": true, "alignment": "MiddleLeft"}]}]}]})";

class UiRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (std::string why = window_.Open(640, 360); !why.empty()) GTEST_SKIP() << "no offscreen window here: " << why;
        ASSERT_EQ(tv::Screen::width, 640);
        LoadSceneText(kScene);
        Step();
    }
    // RGBA of a pixel, origin bottom left like the UI.
    static glm::ivec4 Pixel(const Frame& f, int x, int y) { return f.At(x, y); }
    Frame Draw() {
        Step();
        tv::FrameRenderer::Draw();
        return {window_.Read(), 640, 360};
    }
    static int Differing(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1) {
        return a.Differing(b, x0, y0, x1, y1);
    }
    Object* Obj(const std::string& path) { return tv::FindByPath(engine().roots(), path); }

    OffscreenWindow window_;
};

TEST_F(UiRenderTest, PanelIsDrawnOnlyWhileShown) {
    auto hidden = Draw();
    Obj("Canvas/Panel")->SetActive(true);
    auto shown = Draw();
    // The canvas is 1280 × 720 units on a 640 × 360 screen: the panel covers 220..420 × 130..230.
    glm::ivec4 centre = Pixel(shown, 320, 180);
    EXPECT_GT(centre.x, 180) << "red panel";
    EXPECT_LT(centre.y, 60);
    EXPECT_NE(Pixel(hidden, 320, 180), centre);
    EXPECT_EQ(Pixel(hidden, 100, 180), Pixel(shown, 100, 180)) << "outside the panel nothing changed";
    EXPECT_GT(tv::Stats::drawCalls, 0u);
    EXPECT_GT(tv::Stats::triangles, 0u);
    // A disabled image is not drawn either.
    Obj("Canvas/Panel")->GetComponent<tv::Graphic>()->SetEnabled(false);
    EXPECT_EQ(Differing(hidden, Draw(), 220, 130, 420, 230), 0);
}

TEST_F(UiRenderTest, CounterTextIsDrawnAndFollowsItsValue) {
    auto empty = Draw();
    Ok(R"(set Canvas/Counter Text.text "12")");
    auto twelve = Draw();
    Ok(R"(set Canvas/Counter Text.text "47")");
    auto fortySeven = Draw();
    // The counter's box: 10..160 × 300..350 on this screen.
    int inked = Differing(empty, twelve, 10, 300, 160, 350);
    EXPECT_GT(inked, 150) << "glyph pixels of \"12\"";
    EXPECT_GT(Differing(twelve, fortySeven, 10, 300, 160, 350), 50) << "another value draws other pixels";
    EXPECT_EQ(Differing(empty, twelve, 200, 0, 640, 360), 0) << "nothing drawn outside the counter";
    // Text with enabled=false is not drawn.
    Obj("Canvas/Counter")->GetComponent<tv::Text>()->SetEnabled(false);
    EXPECT_EQ(Differing(empty, Draw(), 0, 0, 640, 360), 0);
}

TEST_F(UiRenderTest, SecondWindowDrawsWithFreshGlObjects) {
    Ok(R"(set Canvas/Counter Text.text "5")");
    auto first = Draw();
    // A new context: the renderer must not use the old one's textures and buffers.
    ASSERT_EQ(window_.Open(640, 360), "");
    auto second = Draw();
    EXPECT_EQ(Differing(first, second, 0, 0, 640, 360), 0);
}

}  // namespace
}  // namespace tvtest
