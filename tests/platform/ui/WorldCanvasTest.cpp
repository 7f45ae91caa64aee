// Canvases in the "world" render mode: a panel in the 3D scene (a bar over a character's head),
// sized in metres, facing the camera, hidden behind what stands in front of it, and no part of
// the screen's UI (no touches, no overlay).
#include <memory>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestMeshes.h"
#include "platform/render/Window.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tvtest {
namespace {

using tv::Object;

// A camera at the origin looking along +z; a red bar 1 m × 0.2 m (100 × 20 units of 1 cm), its
// centre 5 m ahead; a screen canvas with a button-sized image in the same spot of the screen.
const char* kScene = R"({"scene": "S", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Zombie", "position": [0, 0, 5], "children": [
        {"name": "Bar", "components": [{"type": "Canvas", "renderMode": "world", "referenceResolution": [100, 20],
                                        "metresPerUnit": 0.01}],
         "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
                       "components": [{"type": "Image", "color": [1, 0, 0, 1]}]}]}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [100, 100]},
         "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}]}]})";

class WorldCanvasTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kScene);
        Step();
    }
    Object& Obj(const std::string& path) { return *tv::FindByPath(engine().roots(), path); }
    tv::UiSystem& Ui() { return engine().GetSystem<tv::UiSystem>(); }
};

TEST_F(WorldCanvasTest, IsLaidOutInItsOwnUnitsAndIsNoPartOfTheScreensUi) {
    const tv::UiFrame& screen = Ui().Layout();
    ASSERT_EQ(screen.canvases.size(), 1u);
    EXPECT_EQ(screen.canvases[0].canvas->gameObject().name, "Hud");
    // Where the bar would sit if it were a screen canvas, a touch finds nothing of it.
    EXPECT_EQ(Ui().Raycast({tv::Screen::width / 2.0f, tv::Screen::height / 2.0f}), nullptr);

    const tv::UiFrame& world = Ui().LayoutWorld();
    ASSERT_EQ(world.canvases.size(), 1u);
    ASSERT_EQ(world.canvases[0].count, 2u) << "the canvas and its fill";
    const tv::UiRect bar = world.elements[0].layout.screen(), fill = world.elements[1].layout.screen();
    EXPECT_EQ(bar.min, glm::vec2(-50, -10));
    EXPECT_EQ(bar.max, glm::vec2(50, 10));
    EXPECT_EQ(fill.min, bar.min);

    // The fill shrinks towards its pivot, the bar's left end, as Target scales it.
    Obj("Zombie/Bar/Fill").transform().SetLocalScale({0.25f, 1, 1});
    const tv::UiRect quarter = Ui().LayoutWorld().elements[1].layout.screen();
    EXPECT_EQ(quarter.min.x, -50);
    EXPECT_EQ(quarter.max.x, -25);

    // Hidden with its object, as a zombie's bar is between hits.
    Obj("Zombie/Bar").SetActive(false);
    EXPECT_TRUE(Ui().LayoutWorld().canvases.empty());
}

TEST_F(WorldCanvasTest, ItsTrianglesComeInBatchesOfItsOwn) {
    Obj("Zombie").transform().SetPosition({0, 0, 5});
    Object& second = tv::Instantiate(Obj("Zombie"), {3, 0, 5}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(second.activeInHierarchy());
    tv::UiDrawList list;
    const tv::UiDrawData& d = list.Build(Ui().LayoutWorld(), true);
    ASSERT_EQ(d.canvasBatches.size(), 2u);
    EXPECT_EQ(d.canvasBatches[0], 0u);
    EXPECT_EQ(d.canvasBatches[1], 1u) << "one quad each, never merged";
    EXPECT_EQ(d.batches.size(), 2u);
    EXPECT_TRUE(list.Build(Ui().Layout()).canvasBatches.empty()) << "screen canvases are not split";
}

TEST_F(WorldCanvasTest, AnUnknownRenderModeIsALoadErrorNamingTheField) {
    try {
        tv::SceneFile::LoadFromText(R"({"scene": "S", "objects": [{"name": "C", "components": [
            {"type": "Canvas", "renderMode": "floating"}]}]})");
        ADD_FAILURE() << "loaded";
    } catch (const tv::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("C: Canvas.renderMode: expected one of overlay, world"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Ok("get Zombie/Bar Canvas.renderMode")["value"], "world") << "the scene before it stays";
}

// Offscreen drawing: 160 × 90 pixels, 60 degrees high, so at 5 m one metre is 15.6 pixels.
class WorldCanvasDrawingTest : public WorldCanvasTest {
  protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable();  // the offscreen driver keeps allocations for the life of the process
#endif
        EngineTest::SetUp();
        try {
            window_ = std::make_unique<tv::Window>();
            window_->Open("world canvas test", 160, 90);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window here: " << e.what();
        }
        ASSERT_EQ(tv::Screen::width, 160);
        LoadSceneText(kScene);
        Step();
        Obj("Hud").SetActive(false);  // no screen canvas in these pictures
        tvtest::RegisterCube("world_canvas_wall", {40, 40, 40, 255});
    }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }
    /// Red pixels of each row, counted over the frame drawn now (x from the left, y from the top).
    struct Red {
        int count = 0, minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    };
    Red Draw() {
        Step();
        tv::FrameRenderer::Draw();
        const std::vector<unsigned char> px = window_->ReadPixels();
        Red red;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 160; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * 160 + x) * 4];
                if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                    ++red.count;
                    red.minX = std::min(red.minX, x), red.maxX = std::max(red.maxX, x);
                    red.minY = std::min(red.minY, y), red.maxY = std::max(red.maxY, y);
                }
            }
        return red;
    }
    std::unique_ptr<tv::Window> window_;
};

TEST_F(WorldCanvasDrawingTest, IsDrawnAtItsObjectInMetresFacingTheCamera) {
    const Red ahead = Draw();
    ASSERT_GT(ahead.count, 0);
    EXPECT_NEAR((ahead.minX + ahead.maxX) / 2.0, 79.5, 1.5) << "centred on its object";
    EXPECT_NEAR((ahead.minY + ahead.maxY) / 2.0, 44.5, 1.5);
    EXPECT_NEAR(ahead.maxX - ahead.minX + 1, 15.6, 2) << "1 m wide at 5 m";
    EXPECT_NEAR(ahead.maxY - ahead.minY + 1, 3.1, 1.5) << "0.2 m high";

    // Seen from the side (camera 5 m to the left, looking right at it), a flat panel would be
    // edge-on; the bar turns to the camera and shows the same size.
    tv::Transform& camera = Obj("Main Camera").transform();
    camera.SetPosition({-5, 0, 5});
    camera.LookAt({0, 0, 5});
    const Red side = Draw();
    EXPECT_NEAR(side.maxX - side.minX + 1, 15.6, 2);
    EXPECT_NEAR((side.minX + side.maxX) / 2.0, 79.5, 1.5);

    // Twice the object's scale, twice the size.
    camera.SetPosition({0, 0, 0});
    camera.SetRotation(glm::quat(1, 0, 0, 0));
    Obj("Zombie").transform().SetLocalScale({2, 2, 2});
    const Red twice = Draw();
    EXPECT_NEAR(twice.maxX - twice.minX + 1, 31.2, 3);
}

TEST_F(WorldCanvasDrawingTest, WhatStandsInFrontHidesItAndAHiddenBarOrLayerDrawsNothing) {
    ASSERT_GT(Draw().count, 0);
    Object& wall = Make("Wall");
    wall.transform().SetPosition({0, -1, 3});
    wall.transform().SetLocalScale({4, 3, 0.2f});
    wall.AddComponent<tv::MeshRenderer>().mesh = "world_canvas_wall";
    EXPECT_EQ(Draw().count, 0) << "behind the wall";
    wall.transform().SetPosition({0, -1, 8});
    EXPECT_GT(Draw().count, 0) << "in front of the wall";

    Obj("Zombie/Bar").SetActive(false);
    EXPECT_EQ(Draw().count, 0) << "hidden until the first hit";
    Obj("Zombie/Bar").SetActive(true);
    Obj("Zombie/Bar").layer = 11;
    Obj("Main Camera").GetComponent<tv::Camera>()->cullingMask = ~(1 << 11);
    EXPECT_EQ(Draw().count, 0) << "a camera that leaves its layer out does not draw it";
}

}  // namespace
}  // namespace tvtest
