// Draws small scenes in an offscreen window and checks the pixels.
#include "platform/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Screen.h"
#include "platform/core/Stats.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "support/EngineFixture.h"
#include "support/OffscreenWindow.h"
#include "support/TestMeshes.h"

namespace tvtest {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;

struct Rgb {
    int r, g, b;
    // The sum of the differences per channel, from 0 for equal colours to 765 between black and
    // white. For example (250, 10, 0) against (255, 0, 0) gives 5 + 10 = 15.
    int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// Lets a failed check print the colour it saw.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Adding 0.5 before the cut rounds to the nearest step: 0.5 becomes 128. Values outside 0 to 1 are
// not clamped.
Rgb ToRgb(glm::vec3 c) { return {int(c.x * 255 + 0.5f), int(c.y * 255 + 0.5f), int(c.z * 255 + 0.5f)}; }

class SceneRenderingTest : public EngineTest {
protected:
    // The window is shared between tests. If there is none, the skip leaves SetUp early and the
    // test body does not run, so the null camera is never touched. The screen size has to equal
    // the window size, or projected points would miss the pixels that are read.
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        window_ = &OffscreenWindow::Shared(kWidth, kHeight, &why);
        if (!why.empty()) GTEST_SKIP() << "no offscreen window here: " << why;
        tv::Screen::width = kWidth;
        tv::Screen::height = kHeight;
        RegisterCube("draw_cube");
        tv::Object& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<tv::Camera>();
    }

    tv::MeshRenderer& Put(const std::string& name, glm::vec3 position, const std::string& mesh = "draw_cube") {
        tv::Object& o = Make(name);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<tv::MeshRenderer>();
        r.mesh = mesh;
        return r;
    }

    // Runs one frame, draws and reads the window back. The pixels stay as they are until the next
    // call, so a change to the scene shows up in At and Centre only after another Draw.
    void Draw() {
        Step();
        tv::SceneRenderer::Draw();
        pixels_ = window_->Read();
    }
    /// x from the left, y from the top.
    Rgb At(int x, int y) const {
        // Four bytes per pixel, row after row: (2, 1) starts at (1 × 160 + 2) × 4 = 648. There is
        // no range check, so x must stay below 160 and y below 90.
        std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb Centre() const { return At(kWidth / 2, kHeight / 2); }
    // Alpha is ignored.
    bool AllBlack() const {
        for (std::size_t i = 0; i < pixels_.size(); i += 4) {
            if (pixels_[i] || pixels_[i + 1] || pixels_[i + 2]) return false;
        }
        return true;
    }

    tv::Camera* camera = nullptr;
    OffscreenWindow* window_ = nullptr;
    std::vector<unsigned char> pixels_;
};

TEST_F(SceneRenderingTest, AMeshInFrontOfTheCameraChangesPixels) {
    Draw();
    // Kept as the reference for the checks below, which ask whether a pixel still shows sky.
    const Rgb sky = Centre();
    EXPECT_LE(sky.Distance(ToRgb(tv::RenderSettings::sky().fog)), 6) << "at eye level the sky is the fog colour";
    tv::MeshRenderer& cube = Put("Cube", {0, -0.5f, 4});
    Draw();
    EXPECT_GT(Centre().Distance(sky), 60) << Centre();
    EXPECT_LE(At(2, kHeight / 2).Distance(sky), 6) << "beside the cube the sky is untouched";
    const Rgb lit = Centre();
    // Facing away from the camera, its back faces are culled: from inside nothing is drawn.
    cube.transform().SetPosition({0, -0.5f, 0});
    Draw();
    EXPECT_EQ(Centre().Distance(sky), 0) << Centre();
    // A tint darkens it.
    cube.transform().SetPosition({0, -0.5f, 4});
    cube.color = {0.5f, 0.5f, 0.5f, 1};
    Draw();
    // Half the tint gives half the brightness, with 2 steps allowed for rounding.
    EXPECT_NEAR(Centre().r, lit.r / 2, 2);
    EXPECT_EQ(tv::Stats::drawCalls, 2u) << "the cube and the sky";
    // The sky is drawn with triangles too, so the total must exceed the cube's own 12.
    EXPECT_GT(tv::Stats::triangles, 12u);
}

TEST_F(SceneRenderingTest, ADisabledCameraDrawsNothing) {
    Put("Cube", {0, -0.5f, 4});
    camera->SetEnabled(false);
    Draw();
    // Black means that the frame is cleared even when no camera draws. The counters must drop to
    // zero as well and not keep the values of an earlier frame.
    EXPECT_TRUE(AllBlack());
    EXPECT_EQ(tv::Stats::drawCalls, 0u);
    EXPECT_EQ(tv::Stats::triangles, 0u);
    camera->SetEnabled(true);
    camera->gameObject().SetActive(false);
    Draw();
    EXPECT_TRUE(AllBlack());
    camera->gameObject().SetActive(true);
    Draw();
    EXPECT_FALSE(AllBlack());
}

TEST_F(SceneRenderingTest, TheSkyRunsFromFogAtTheHorizonToTheZenith) {
    for (int sky : {0, 7}) {
        tv::RenderSettings::skybox = sky;
        const tv::SkyMaterial& m = tv::RenderSettings::sky();
        // Negative pitch looks up. The top row is then the part of the picture nearest the zenith,
        // so it should be closer to that colour than to the fog.
        camera->transform().SetEulerAngles({-60, 0, 0});  // looking up
        Draw();
        EXPECT_LT(At(kWidth / 2, 0).Distance(ToRgb(m.zenith)), At(kWidth / 2, 0).Distance(ToRgb(m.fog))) << m.name;
        camera->transform().SetEulerAngles({30, 0, 0});  // looking down at no ground
        Draw();
        // Below the horizon the sky is the plain fog colour, so an exact match is asked for.
        EXPECT_EQ(At(kWidth / 2, kHeight - 1).Distance(ToRgb(m.fog)), 0) << m.name;
    }
    camera->clearFlags = tv::CameraClearFlags::SolidColor;
    camera->backgroundColor = {1, 0, 0, 1};
    Draw();
    EXPECT_EQ(At(kWidth / 2, kHeight - 1).Distance({255, 0, 0}), 0);
}

TEST_F(SceneRenderingTest, FogFadesFarMeshesIntoTheFogColour) {
    const tv::SkyMaterial& m = tv::RenderSettings::sky();
    tv::MeshRenderer& cube = Put("Cube", {0, -0.5f, 5});
    cube.transform().SetLocalScale(glm::vec3(1));
    Draw();
    const Rgb fog = ToRgb(m.fog);
    const Rgb nearColour = Centre();
    // The distance is 90 percent of the way from the start of the fog to its end.
    float d = m.fogStart + 0.9f * (m.fogEnd - m.fogStart);
    // Scale, height and distance grow by the same factor, so the cube covers the same pixels. For
    // d = 50 the scale is 10 and the height -5.
    cube.transform().SetLocalScale(glm::vec3(d / 5));  // as big on screen
    cube.transform().SetPosition({0, -0.5f * d / 5, d});
    Draw();
    EXPECT_LT(Centre().Distance(fog), nearColour.Distance(fog) / 4) << Centre();
    tv::RenderSettings::fog = false;
    Draw();
    EXPECT_LT(Centre().Distance(nearColour), 6) << "without fog it looks as it does up close";
}

TEST_F(SceneRenderingTest, ARenderTextureCameraDrawsIntoItsTexture) {
    RegisterCube("draw_red", {255, 0, 0, 255});
    Put("Red", {50, 0, 50}, "draw_red");
    tv::Object& map = Make("Minimap");
    // This camera hangs 30 units above the red cube and looks straight down on it.
    map.transform().SetPosition({50, 30, 50});
    map.transform().SetEulerAngles({90, 0, 0});
    auto& top = map.AddComponent<tv::Camera>();
    top.orthographic = true;
    // A size of 2 shows 4 units over 32 pixels, or 8 pixels per unit. Pixel (1, 1) is therefore
    // about 1.8 units off the middle on both axes, well beside the cube.
    top.orthographicSize = 2;
    top.clearFlags = tv::CameraClearFlags::SolidColor;
    top.backgroundColor = {0, 0, 1, 1};
    top.depth = 10;
    top.targetTexture = tv::RenderTexture::Get("TestMinimap", 32, 32);
    Draw();
    ASSERT_NE(top.targetTexture->textureId(), 0u);
    std::vector<unsigned char> texture = top.targetTexture->ReadPixels();
    ASSERT_EQ(texture.size(), 32u * 32 * 4);
    // Like At, but for rows of 32 pixels. The samples are the middle and a corner with nothing but
    // background around it, so it does not matter which row comes first.
    auto px = [&](int x, int y) { return Rgb{texture[(y * 32 + x) * 4], texture[(y * 32 + x) * 4 + 1], texture[(y * 32 + x) * 4 + 2]}; };
    EXPECT_GT(px(16, 16).r, 100) << px(16, 16);
    // The cube has no blue of its own, so any blue here would be the background showing through.
    EXPECT_EQ(px(16, 16).b, 0);
    EXPECT_EQ(px(1, 1).Distance({0, 0, 255}), 0) << "its own clear colour";
    EXPECT_LE(Centre().Distance(ToRgb(tv::RenderSettings::sky().fog)), 6) << "the screen camera still draws the screen";
}

TEST_F(SceneRenderingTest, FiguresTakeTheirAnimatorsPose) {
    tv::MeshRenderer& r = Put("Player", {0, 0, 0}, "player");
    auto& animator = r.gameObject().AddComponent<tv::Animator>();
    animator.controller = "Player";
    animator.mesh = "player";
    // The camera stands 2.5 units behind the figure at head height, so the head covers the centre
    // while it stands.
    camera->transform().SetPosition({0, 1.55f, -2.5f});
    Step();
    Draw();
    const Rgb sky = At(2, kHeight / 2);
    EXPECT_GT(Centre().Distance(sky), 60) << "standing, the head fills the centre";
    animator.SetTrigger("Dead");
    // The fall takes time to play, so the pose is read after two seconds and not right after the
    // trigger.
    StepSeconds(2);
    Draw();
    EXPECT_LE(Centre().Distance(sky), 6) << "fallen, the sky shows where the head was: " << Centre();
}

TEST_F(SceneRenderingTest, BlobShadowsDarkenTheGroundUnderCasters) {
    tv::MeshLibrary::Add("draw_ground", Grid(20));
    Put("Ground", {0, 0, 0}, "draw_ground");
    camera->transform().SetPosition({0, 6, -0.001f});
    camera->transform().SetEulerAngles({90, 0, 0});
    tv::MeshRenderer& pole = Put("Pole", {0, 0, 0});
    // The pole is made thin so that the ground next to it stays visible from above.
    pole.transform().SetLocalScale({0.1f, 1, 0.1f});
    pole.shadowRadius = 1.0f;
    // Beside the pole, inside the disc.
    glm::vec2 beside = glm::vec2(camera->WorldToScreenPoint({0.35f, 0, 0}));
    // Screen points count y from the bottom and At counts from the top, so y is flipped: 44
    // becomes 90 - 1 - 44 = 45.
    int x = static_cast<int>(beside.x), y = kHeight - 1 - static_cast<int>(beside.y);
    Draw();
    const Rgb plain = At(x, y);
    pole.castShadow = true;
    Draw();
    EXPECT_LT(At(x, y).g + 20, plain.g) << At(x, y) << " against " << plain;
    // The corner is compared with the plain colour from beside the pole, which works because the
    // ground has one even colour.
    EXPECT_EQ(At(2, 2).Distance(plain), 0) << "the ground further off is untouched";
}

TEST_F(SceneRenderingTest, ParticlesAreDrawnAsSoftDiscsFacingTheCamera) {
    camera->clearFlags = tv::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    // With the camera turned, a disc that ignored its rotation would be seen at an angle.
    camera->transform().SetEulerAngles({0, 20, 0});
    tv::Object& o = Make("Sparks");
    // The object stays inactive until the fields are set, so the system does not start with its
    // default values.
    o.SetActive(false);
    o.transform().SetPosition(camera->transform().position() + camera->transform().forward() * 5.0f);
    auto& sparks = o.AddComponent<tv::ParticleSystem>();
    // One still particle, two metres wide, right where the system is.
    sparks.rateOverTime = 0;
    // The burst is one particle at time 0. The pairs below are ranges with equal ends, which takes
    // chance out of speed, lifetime and size. A radius of 0 puts the particle exactly at the
    // object's position.
    sparks.bursts = {{0, 1}};
    sparks.startSpeed = {0, 0};
    sparks.startLifetime = {100, 100};
    sparks.startSize = {2, 2};
    sparks.startColor = sparks.startColor2 = {1, 0.2f, 0.1f, 1};
    sparks.shape = "sphere";
    sparks.radius = 0;
    o.SetActive(true);
    Draw();
    ASSERT_EQ(sparks.particleCount(), 1u);
    EXPECT_GT(Centre().r, 200) << Centre();
    EXPECT_EQ(At(1, 1).Distance({0, 0, 0}), 0);
    // The background is a plain clear and no sky is drawn, which leaves the particles as the
    // single call.
    EXPECT_EQ(tv::Stats::drawCalls, 1u);
    // Added light: two on top of each other are brighter than one.
    o.AddComponent<tv::ParticleRenderer>().additive = true;
    // A dim grey leaves headroom: one particle adds up to about 77 and two about 153. With a
    // bright colour both would end at 255 and look alike.
    sparks.startColor = sparks.startColor2 = {0.3f, 0.3f, 0.3f, 1};
    // The particle lives for 100 seconds, so it has to be cleared away. Playing again from the
    // start fires the burst at time 0 with the new colour.
    sparks.Stop();
    sparks.Clear();
    sparks.Play();
    Draw();
    int one = Centre().g;
    sparks.bursts = {{0, 2}};
    sparks.Stop();
    sparks.Clear();
    sparks.Play();
    Draw();
    ASSERT_EQ(sparks.particleCount(), 2u);
    EXPECT_GT(Centre().g, one + 40);
    // An inactive object must not leave its live particles on screen. The background is black, so
    // the whole picture has to be.
    o.SetActive(false);
    Draw();
    EXPECT_TRUE(AllBlack());
}

}  // namespace
}  // namespace tvtest
