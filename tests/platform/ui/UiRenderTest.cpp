// Draws a small UI into an offscreen window and reads the pixels back.
#include "platform/core/Screen.h"
#include "platform/core/Stats.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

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
#ifdef __SANITIZE_ADDRESS__
        // The offscreen video driver and Mesa keep allocations for the life of the process
        // (opening a bare window shows them); the headless UI tests check our own memory.
        __lsan_disable();
#endif
        EngineTest::SetUp();
        try {
            window_ = std::make_unique<tv::Window>();
            window_->Open("ui test", 640, 360);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window here: " << e.what();
        }
        ASSERT_EQ(tv::Screen::width, 640);
        LoadSceneText(kScene);
        Step();
    }
    // RGBA of a pixel, origin bottom left like the UI.
    glm::ivec4 Pixel(const std::vector<unsigned char>& px, int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(tv::Screen::height - 1 - y) * tv::Screen::width + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    std::vector<unsigned char> Draw() {
        Step();
        tv::FrameRenderer::Draw();
        return window_->ReadPixels();
    }
    // Pixels of the region [x0, x1) × [y0, y1) that differ between two frames.
    int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Pixel(a, x, y) != Pixel(b, x, y);
        }
        return n;
    }
    Object* Obj(const std::string& path) { return tv::FindByPath(engine().roots(), path); }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }

    std::unique_ptr<tv::Window> window_;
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
    window_.reset();
    window_ = std::make_unique<tv::Window>();
    window_->Open("ui test again", 640, 360);
    auto second = Draw();
    EXPECT_EQ(Differing(first, second, 0, 0, 640, 360), 0);
}

}  // namespace
}  // namespace tvtest
