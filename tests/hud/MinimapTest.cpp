// The minimap: the camera that keeps its offset over the player, the markers that sit on what
// they mark or 25 units from the player toward it, and the HUD image that shows the camera's
// picture.
#include <cmath>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "hud/MapCamera.h"
#include "hud/MapNaviagationScript.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

const char* kScene = R"({ "scene": "MinimapTest", "objects": [
  { "name": "Player", "tag": "PlayerHeadGo", "position": [10, 0, 20] },
  { "name": "MinimapCamera", "position": [12, 50, 17], "rotation": [90, 0, 0], "components": [ { "type": "MapCamera" } ] },
  { "name": "Mission", "position": [10, 3, 20],
    "children": [ { "name": "Marker", "position": [0, 20, 0], "components": [ { "type": "MapNaviagationScript", "YPostion": 99 } ] } ] }
] })";

class MinimapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kScene);
        Step();
        player = tv::Object::Find("Player");
        camera = tv::Object::Find("MinimapCamera");
        mission = tv::Object::Find("Mission");
        marker = tv::Object::Find("Mission/Marker");
    }
    tv::Object* player = nullptr;
    tv::Object* camera = nullptr;
    tv::Object* mission = nullptr;
    tv::Object* marker = nullptr;
};

TEST_F(MinimapTest, TheCameraKeepsTheOffsetItStartedWith) {
    const glm::vec3 offset(2, 50, -3);
    const glm::quat rotation = camera->transform().rotation();
    player->transform().SetPosition({-40, 0, 35});  // brought back at a new place
    Step();
    EXPECT_TRUE(Near(camera->transform().position(), glm::vec3(-40, 0, 35) + offset)) << "follows in the same frame";
    EXPECT_TRUE(Near(tv::math::ToEuler(camera->transform().rotation()), tv::math::ToEuler(rotation)))
        << "its rotation is the scene's";
}

struct MarkerCase {
    const char* name;
    glm::vec3 marked;    ///< the marked object, the player standing at (10, 0, 20)
    glm::vec3 expected;  ///< the marker, at the height it started with (23)
};

class MarkerPlacement : public MinimapTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerPlacement, SitsOnNearTargetsAndAt25UnitsTowardFarOnes) {
    const MarkerCase& c = GetParam();
    mission->transform().SetPosition(c.marked);
    Step();
    EXPECT_TRUE(Near(marker->transform().position(), c.expected))
        << marker->transform().position().x << ", " << marker->transform().position().y << ", "
        << marker->transform().position().z;
}

// 24 units east: on it. 30 units east: 25 from the player toward it. The limit counts the height
// difference: 30 east and 40 up is 50 away, so the marker sits 15 east (25 × 30/50).
INSTANTIATE_TEST_SUITE_P(Cases, MarkerPlacement,
                         ::testing::Values(MarkerCase{"Within10", {16, 0, 20}, {16, 23, 20}},
                                           MarkerCase{"At24", {34, 0, 20}, {34, 23, 20}},
                                           MarkerCase{"At30", {40, 0, 20}, {35, 23, 20}},
                                           MarkerCase{"At30Diagonally", {28, 0, 44}, {25, 23, 40}},
                                           MarkerCase{"FarAboveCountsItsHeight", {40, 40, 20}, {25, 23, 20}},
                                           MarkerCase{"HighButNear", {10, 9, 20}, {10, 23, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinimapTest, AMarkerKeepsItsStartingHeightNotTheScenesValue) {
    EXPECT_FLOAT_EQ(marker->GetComponent<MapNaviagationScript>()->YPostion, 23);
    mission->transform().SetPosition({12, -30, 21});
    Step();
    EXPECT_FLOAT_EQ(marker->transform().position().y, 23);
}

TEST_F(MinimapTest, WithoutThePlayerNeitherStarts) {
    LoadSceneText(R"({ "scene": "NoPlayer", "objects": [
      { "name": "MinimapCamera", "components": [ { "type": "MapCamera" } ] },
      { "name": "Thing", "children": [ { "name": "Marker", "components": [ { "type": "MapNaviagationScript" } ] } ] } ] })");
    Step();
    int missing = 0;
    for (const std::string& line : ErrorLines()) missing += line.find("PlayerHeadGo") != std::string::npos;
    EXPECT_GE(missing, 2) << "both say what they looked for";
}

// The HUD shows the minimap camera's render texture in an image; render textures hold their
// bottom row first, so the image's top edge samples the texture's top (v = 1).
TEST_F(MinimapTest, TheHudImageDrawsTheCamerasRenderTexture) {
    LoadSceneText(R"({ "scene": "Hud", "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "MinimapView", "rect": { "anchor": [1, 1], "pivot": [1, 1], "size": [200, 200] },
        "components": [ { "type": "Image", "texture": "Minimap" } ] } ] } ] })");
    Step();
    tv::UiDrawList list(256);
    const tv::UiDrawData& d = list.Build(engine().GetSystem<tv::UiSystem>().Layout());
    ASSERT_EQ(d.batches.size(), 1u);
    ASSERT_EQ(d.batches[0].texture, 1) << "a texture of its own, not the atlas";
    EXPECT_EQ(d.textures[0].renderTexture, "Minimap");
    EXPECT_EQ(d.textures[0].image, nullptr);
    ASSERT_EQ(d.vertices.size(), 6u);
    for (const tv::UiVertex& v : d.vertices) {
        const bool top = v.position.y > 600;
        EXPECT_FLOAT_EQ(v.uv.y, top ? 1.0f : 0.0f);
    }
}

}  // namespace
}  // namespace tvtest
