// The in-game panels drawn over the play scene in an offscreen window: each one covers the middle
// of the screen while shown and is gone once closed.
#include <memory>
#include <string>

#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"
#include "savedata/SaveFixture.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tvtest {
namespace {

namespace hud = names::hud;

class PanelRenderTest : public SaveTest {
  protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The offscreen driver and Mesa keep allocations for the life of the process.
        __lsan_disable();
#endif
        SaveTest::SetUp();
        try {
            window_ = std::make_unique<tv::Window>();
            window_->Open("panel test", 640, 360);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window here: " << e.what();
        }
    }
    void TearDown() override {
        window_.reset();
        SaveTest::TearDown();
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }
    std::vector<unsigned char> Draw() {
        tv::FrameRenderer::Draw();
        return window_->ReadPixels();
    }
    /// Share of the pixels in the middle third of the screen that differ between two frames.
    double MiddleDiffers(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) const {
        const int w = tv::Screen::width, h = tv::Screen::height;
        int n = 0, all = 0;
        for (int y = h / 3; y < 2 * h / 3; ++y)
            for (int x = w / 3; x < 2 * w / 3; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
                ++all;
            }
        return static_cast<double>(n) / all;
    }

    std::unique_ptr<tv::Window> window_;
};

TEST_F(PanelRenderTest, EachPanelCoversTheMiddleWhileShown) {
    MakeSave();
    LoadingScript::Level = 2;
    LoadScene(names::GameScene);
    Step(3);
    const struct {
        const char* open;
        const char* close;
    } panels[] = {
        {"click Canvas/PauseButton", "call Canvas PanelScript.Resume"},
        {"call Canvas PanelScript.OpenLosePanel 2", "call Canvas PanelScript.CloseLosePanel"},
        {"call Canvas PanelScript.OpenLosePanel 0", "call Canvas PanelScript.CloseLosePanel"},
        {"click Canvas/EnableAutoShoot", "call Canvas PanelScript.CloseAutoShootPanel"},
        {"call Canvas PanelScript.OpenGiftVideoPanel", "call Canvas PanelScript.CloseGiftVideoPanel"},
        {"click Canvas/PeopleCountButton", "call Canvas PanelScript.PeopleCountPanelOK"},
        {"call Canvas ErrorMessageScript.OpenErrorMessage \"Reward video advertising show failed.\"",
         "call Canvas ErrorMessageScript.CloseErrorMessage"},
    };
    for (const auto& p : panels) {
        // Time stands while a panel draws, so the scene behind is the same frame for frame.
        tv::Time::timeScale = 0;
        Step();
        const auto before = Draw();
        Ok(p.open);
        Step();
        EXPECT_GT(MiddleDiffers(before, Draw()), 0.6) << p.open;
        Ok(p.close);
        tv::Time::timeScale = 0;
        Step();
        EXPECT_LT(MiddleDiffers(before, Draw()), 0.01) << p.close;
    }
}

}  // namespace
}  // namespace tvtest
