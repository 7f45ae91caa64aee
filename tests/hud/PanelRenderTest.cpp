// The in-game panels drawn over the play scene in an offscreen window: each one covers the middle
// of the screen while shown and is gone once closed.
#include <string>

#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Time.h"
#include "platform/render/FrameRenderer.h"
#include "savedata/SaveFixture.h"
#include "support/OffscreenWindow.h"

namespace tvtest {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class PanelRenderTest : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (std::string why = window_.Open(kWidth, kHeight); !why.empty())
            GTEST_SKIP() << "no offscreen window here: " << why;
    }
    Frame Draw() {
        tv::FrameRenderer::Draw();
        return {window_.Read(), kWidth, kHeight};
    }
    /// Share of the pixels in the middle third of the screen that differ between two frames.
    static double MiddleDiffers(const Frame& a, const Frame& b) {
        const int x0 = kWidth / 3, x1 = 2 * kWidth / 3, y0 = kHeight / 3, y1 = 2 * kHeight / 3;
        return static_cast<double>(a.Differing(b, x0, y0, x1, y1)) / ((x1 - x0) * (y1 - y0));
    }

    OffscreenWindow window_;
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
