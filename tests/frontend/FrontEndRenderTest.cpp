// The front-end scenes drawn into an offscreen window: what the code shows and hides reaches
// the screen.
#include "FrontEndFixture.h"
#include "platform/render/FrameRenderer.h"
#include "support/OffscreenWindow.h"

namespace tvtest {
namespace {

class FrontEndRenderTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        if (std::string why = window_.Open(640, 360); !why.empty()) GTEST_SKIP() << "no offscreen window here: " << why;
    }
    Frame Draw() {
        tv::FrameRenderer::Draw();
        return {window_.Read(), 640, 360};
    }
    /// Red, green, blue (x, y, z) of a pixel, origin bottom left like the UI; a screen pixel is
    /// two canvas units here.
    static glm::ivec3 Pixel(const Frame& f, int x, int y) { return glm::ivec3(f.At(x, y)); }
    static int Differing(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1) {
        return a.Differing(b, x0, y0, x1, y1);
    }

    OffscreenWindow window_;
};

TEST_F(FrontEndRenderTest, TheDeveloperPanelCoversTheMenuWhileShown) {
    LoadScene("MainScene");
    Step();
    const auto menu = Draw();
    Ok("click Canvas/DeveloperButton");
    const auto panel = Draw();
    // The window is 800 × 500 units in the middle: 120..520 × 55..305 pixels.
    EXPECT_GT(Differing(menu, panel, 140, 80, 500, 280), 300 * 180);
    const glm::ivec3 inside = Pixel(panel, 200, 130);
    EXPECT_LT(inside.x + inside.y + inside.z, 3 * 60) << "a dark panel";
    Ok("click Canvas/DeveloperPanel/Window/CloseButton");
    EXPECT_EQ(Differing(menu, Draw(), 0, 0, 640, 360), 0);
}

TEST_F(FrontEndRenderTest, TheLoadingBarFillsFromTheLeft) {
    SeedSave(2, 4);
    LoadScene("Loading");
    Step(10);
    const auto early = Draw();
    Step(590);
    const auto late = Draw();
    // The bar's fill starts at pixel 145 and grows to 495, at a height of 36 (canvas 72).
    const glm::ivec3 left = Pixel(early, 147, 36), middleEarly = Pixel(early, 320, 36), middleLate = Pixel(late, 320, 36);
    EXPECT_GT(left.x, 180) << "filled from the start";
    EXPECT_LT(middleEarly.x, 60) << "the empty track";
    EXPECT_GT(middleLate.x, 180) << "filled by frame 600";
    EXPECT_GT(middleLate.x, middleLate.z + 100) << "in the fill's orange";
}

}  // namespace
}  // namespace tvtest
