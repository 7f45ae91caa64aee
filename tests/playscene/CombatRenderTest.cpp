// The punch and a barrel blast drawn in the real play scene in an offscreen window, at a phone's
// landscape size: the glowing fists and the fireball reach the screen and fill a fair part of
// it. With TARNVALE_SHOTS set to a folder, each test also writes its frames there as PNG files,
// to be looked at.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/Target.h"
#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scenefile/Templates.h"
#include "platform/ui/Text.h"
#include "player/CameraScript.h"
#include "player/Player.h"
#include "savedata/SaveFixture.h"
#include "support/OffscreenWindow.h"

namespace tvtest {
namespace {

class CombatRenderTest : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        std::string why;
        window_ = &OffscreenWindow::Shared(960, 540, &why);
        if (!window_->isOpen()) GTEST_SKIP() << "no offscreen window here: " << why;
        tv::Animator::evaluatePoses = true;
        MakeSave();
        LoadingScript::Level = 1;
        LoadScene(names::GameScene);
        StepSeconds(3);  // the camera has closed in; a press now is a single punch
        ASSERT_TRUE(ErrorLines().empty()) << ErrorLines().front();
        player().AutoShootNo();
        player().GetComponent<tv::Rigidbody>()->isKinematic = true;
    }
    void TearDown() override {
        tv::Animator::evaluatePoses = false;
        LoadingScript::Level = 0;
        SaveTest::TearDown();
    }

    Player& player() { return Player::Find("the test"); }
    /// A screaming war zombie (it stands and never strikes) at `at`, facing `face`.
    tv::Object& ZombieAt(glm::vec3 at, glm::vec3 face) {
        tv::Object& group = tv::Object::RequireWithTag(names::tag::DynamicZombies, "the test");
        tv::Object& zombie = tv::Instantiate(*tv::Templates::Find(names::templates::WarZombie), at,
                                             glm::quat(1, 0, 0, 0), &group);
        if (!zombie.GetComponent<Enemy>()) zombie.AddComponent<Enemy>();
        if (!zombie.GetComponent<Target>()) zombie.AddComponent<Target>();
        zombie.GetComponent<Enemy>()->IsScream = true;
        zombie.transform().LookAt({face.x, at.y, face.z});
        return zombie;
    }
    std::vector<unsigned char> Draw(const std::string& shot) {
        tv::FrameRenderer::Draw();
        if (const char* dir = std::getenv("TARNVALE_SHOTS")) {
            std::string error;
            EXPECT_TRUE(window_->Save(std::string(dir) + "/" + shot + ".png", &error)) << error;
        }
        return window_->Read();
    }
    /// Pixels of the play area round the middle of the screen (clear of the HUD) that have the
    /// fire's colour (`fire`) or the fists' bright blue glow.
    static int Coloured(const std::vector<unsigned char>& px, bool fire) {
        int n = 0;
        const int w = tv::Screen::width, h = tv::Screen::height;
        for (int y = h / 6; y < 5 * h / 6; ++y) {
            for (int x = w / 3; x < 2 * w / 3; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                const int r = px[i], g = px[i + 1], b = px[i + 2];
                n += fire ? (r > 200 && g >= 60 && g <= 235 && b < 110 && r - b > 120)
                          : (b > 220 && g > 180 && b - r > 40);
            }
        }
        return n;
    }

    OffscreenWindow* window_ = nullptr;
};

TEST_F(CombatRenderTest, APunchLandingShowsTheGlowingFists) {
    const tv::Transform& self = player().transform();
    ZombieAt(self.position() + self.forward() * 1.1f, self.position());
    Step(2);
    tv::Object::RequireNamed(names::hud::txtPunchCount, "the test").GetComponent<tv::Text>()->text = "5";
    const auto before = Draw("punch-before");
    player().Punch();
    StepSeconds(0.45);  // the cross punch at its full reach
    ASSERT_TRUE(player().PunchAttack);
    const auto landing = Draw("punch-landing");
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    EXPECT_GT(Coloured(landing, false), Coloured(before, false) + 300);
}

TEST_F(CombatRenderTest, ABarrelBlastFillsItsPartOfTheScreen) {
    // A barrel of the map 8 m ahead of the player with three zombies about it, the camera held
    // behind the player and a little above, its line of sight on the barrel's middle.
    tv::Object& camera = tv::Object::RequireNamed(names::object::MainCamera, "the test");
    camera.GetComponent<CameraScript>()->SetEnabled(false);
    const tv::Transform& self = player().transform();
    const glm::vec3 ahead = self.forward(), side = self.right();
    tv::Object& barrel = *tv::Object::FindWithTag(names::tag::Barrel);
    const glm::vec3 at = self.position() + ahead * 8.0f + glm::vec3(0, 0.5f, 0);
    barrel.transform().SetPosition(at);
    const glm::vec3 ground = at - glm::vec3(0, 0.5f, 0);
    ZombieAt(ground + side * 1.6f + ahead * 0.5f, self.position());
    ZombieAt(ground - side * 2.2f + ahead * 1.0f, self.position());
    ZombieAt(ground + ahead * 3.5f, self.position());
    camera.transform().SetPosition(self.position() - ahead * 3.0f + glm::vec3(0, 2.6f, 0));
    camera.transform().LookAt(at);
    Step(3);
    const auto before = Draw("blast-before");

    player().Shoot();  // the hand: a barrel answers it all the same
    StepSeconds(0.15);
    const auto blast = Draw("blast");
    StepSeconds(0.35);
    Draw("blast-later");

    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    EXPECT_GT(Coloured(blast, true), Coloured(before, true) + 3000);
}

}  // namespace
}  // namespace tvtest
