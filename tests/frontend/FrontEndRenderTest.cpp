// The front-end scenes drawn into an offscreen window: what the code shows and hides reaches
// the screen.
#include "FrontEndFixture.h"
#include "platform/core/Screen.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tvtest {
namespace {

class FrontEndRenderTest : public FrontEndTest {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The offscreen driver and Mesa keep allocations for the life of the process.
        __lsan_disable();
#endif
        FrontEndTest::SetUp();
        try {
            window_ = std::make_unique<tv::Window>();
            window_->Open("front end test", 640, 360);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window here: " << e.what();
        }
    }
    void TearDown() override {
        window_.reset();
        FrontEndTest::TearDown();
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }
    std::vector<unsigned char> Draw() {
        tv::FrameRenderer::Draw();
        return window_->ReadPixels();
    }
    /// Red, green, blue (x, y, z) of a pixel, origin bottom left like the UI; a screen pixel is
    /// two canvas units here.
    glm::ivec3 Pixel(const std::vector<unsigned char>& px, int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(tv::Screen::height - 1 - y) * tv::Screen::width + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    /// Pixels of [x0, x1) × [y0, y1) that differ between two frames.
    int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Pixel(a, x, y) != Pixel(b, x, y);
        }
        return n;
    }

    std::unique_ptr<tv::Window> window_;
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
