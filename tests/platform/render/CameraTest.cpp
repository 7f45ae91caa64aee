/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, in what
 * order cameras are listed, and how scene files and commands set their fields. The fixture builds
 * a camera on a fresh scene object, and the pose tests run the same checks over one table of
 * poses. Screen points carry pixels in x and y, measured from the bottom left, and the distance
 * along the view axis in z. That z is what lets a screen point be turned back into a world point.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderTexture.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::Camera;

class CameraTest : public EngineTest {
protected:
    // The returned reference points at a component held by the new scene object, so it is good
    // only while that object lives.
    Camera& MakeCamera(const std::string& name, glm::vec3 position, glm::vec3 euler, bool ortho = false) {
        tv::Object& o = Make(name);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = ortho;
        return c;
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool ortho;
};

// The table mixes perspective and orthographic cameras, adds roll in one row and looks straight
// down in another, at a pitch of 90 degrees. A new row is picked up by every pose test.
const Pose kPoses[] = {
    {"AtOrigin", {0, 0, 0}, {0, 0, 0}, false},
    {"ThirdPerson", {3, 4.5f, -7}, {16, 30, 0}, false},
    {"Rolled", {-2, 1, 5}, {-20, 200, 35}, false},
    {"MinimapAbove", {10, 60, 10}, {90, 0, 0}, true},
    {"OrthoTilted", {0, 5, 0}, {30, 45, 0}, true},
};

class CameraPoseTest : public CameraTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(CameraPoseTest, APointOnTheAxisIsTheScreenCentreAtItsDistance) {
    const Pose& p = GetParam();
    Camera& c = MakeCamera("Cam", p.position, p.euler, p.ortho);
    // The point lies 12 units along the forward axis, so x and y must be half the screen size and
    // z must come back as 12, in world units and not as a normalised depth.
    glm::vec3 s = c.WorldToScreenPoint(p.position + c.transform().forward() * 12.0f);
    EXPECT_NEAR(s.x, tv::Screen::width / 2.0f, 1e-2f);
    EXPECT_NEAR(s.y, tv::Screen::height / 2.0f, 1e-2f);
    EXPECT_NEAR(s.z, 12.0f, 1e-3f);
}

TEST_P(CameraPoseTest, TheRayThroughTheCentreLooksForwardFromTheNearPlane) {
    const Pose& p = GetParam();
    Camera& c = MakeCamera("Cam", p.position, p.euler, p.ortho);
    tv::Ray r = c.ScreenPointToRay({tv::Screen::width / 2.0f, tv::Screen::height / 2.0f});
    ExpectNear(r.direction, c.transform().forward());
    // The ray starts on the near plane and not at the camera's position, so its origin moves when
    // nearClipPlane changes.
    ExpectNear(r.origin, p.position + c.transform().forward() * c.nearClipPlane);
}

TEST_P(CameraPoseTest, ScreenToWorldUndoesWorldToScreen) {
    const Pose& p = GetParam();
    Camera& c = MakeCamera("Cam", p.position, p.euler, p.ortho);
    // The offsets are in the camera's own space. Their z values of 10, 4 and 30 are positive,
    // which keeps the points in front of it in any pose.
    const glm::vec3 offsets[] = {{1, 2, 10}, {-3, 0.5f, 4}, {6, -2, 30}};
    for (glm::vec3 o : offsets) {
        glm::vec3 world = c.transform().TransformPoint(o);
        ExpectNear(c.ScreenToWorldPoint(c.WorldToScreenPoint(world)), world, 2e-3f);
        // A screen point's ray passes through the world point it came from.
        tv::Ray ray = c.ScreenPointToRay(glm::vec2(c.WorldToScreenPoint(world)));
        // Comparing directions from the ray's own origin works for both projections. Orthographic
        // rays are parallel, so there the origin has to shift with the pixel for this to hold.
        glm::vec3 toPoint = world - ray.origin;
        ExpectNear(glm::normalize(toPoint), ray.direction, 1e-3f);
    }
}

// The generator turns the pose name into part of the test name, so names in the table must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Poses, CameraPoseTest, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, RightIsRightAndUpIsUpOnTheScreen) {
    // Without rotation the camera looks along +z with +x to its right, so {1, 0, 5} is ahead and
    // to the right.
    Camera& c = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    glm::vec3 right = c.WorldToScreenPoint({1, 0, 5});
    glm::vec3 up = c.WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, tv::Screen::width / 2.0f);
    EXPECT_NEAR(right.y, tv::Screen::height / 2.0f, 1e-3f);
    EXPECT_GT(up.y, tv::Screen::height / 2.0f);  // origin at the bottom left
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, TheVerticalFieldOfViewSpansTheScreenHeight) {
    Camera& c = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    // The angle covers the full height, so half of it is 45 degrees. With tan 45 = 1, the view
    // reaches 10 units up at a depth of 10.
    c.fieldOfView = 90;
    // At 45 degrees up, a point sits on the top edge.
    EXPECT_NEAR(c.WorldToScreenPoint({0, 10, 10}).y, static_cast<float>(tv::Screen::height), 1e-2f);
    c.orthographic = true;
    // The orthographic size is half the visible height. A point 4 units up therefore meets the top
    // edge at any depth, here 50.
    c.orthographicSize = 4;
    EXPECT_NEAR(c.WorldToScreenPoint({0, 4, 50}).y, static_cast<float>(tv::Screen::height), 1e-2f);
}

TEST_F(CameraTest, AViewportRectAndARenderTextureSetThePixels) {
    Camera& c = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    // The rect holds x, y, width and height as fractions of the target. Its centre is 0.5 + 0.5 /
    // 2 = 0.75 across and 0 + 0.5 / 2 = 0.25 up.
    c.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    glm::vec3 centre = c.WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(centre.x, tv::Screen::width * 0.75f, 1e-2f);
    EXPECT_NEAR(centre.y, tv::Screen::height * 0.25f, 1e-2f);
    c.rect = {0, 0, 1, 1};
    // With a target texture the pixels are those of the texture and not of the screen: 200 by 100
    // gives an aspect of 2 and a centre at (100, 50).
    c.targetTexture = tv::RenderTexture::Get("CameraTestTarget", 200, 100);
    EXPECT_FLOAT_EQ(c.aspect(), 2.0f);
    centre = c.WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(centre.x, 100.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraInSceneOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = MakeCamera("Other", {}, {});
    EXPECT_EQ(Camera::main(), nullptr) << "untagged";
    tv::Object& rig = Make("Rig");
    Camera& late = MakeCamera("Late", {}, {});
    late.gameObject().SetTag("MainCamera");
    // Early is created last but sits under Rig, which precedes Late. This tells hierarchy order
    // apart from creation order.
    tv::Object& early = Make("Early", &rig);
    early.SetTag("MainCamera");
    Camera& first = early.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first) << "Rig comes before Late in the scene";
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &late);
    first.SetEnabled(true);
    // Switching off the parent is enough to rule out the child's camera, although the child's own
    // flag and the component stay on.
    rig.SetActive(false);
    EXPECT_EQ(Camera::main(), &late);
    late.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, CamerasDrawIntoTexturesFirstThenByDepth) {
    Camera& top = MakeCamera("Top", {}, {});
    top.depth = 5;
    Camera& back = MakeCamera("Back", {}, {});
    back.depth = -1;
    Camera& minimap = MakeCamera("Minimap", {}, {});
    // The minimap has the highest depth and still has to come first, because a camera with a
    // texture goes before those that draw to the screen. Among the screen cameras the lower depth
    // leads, so -1 precedes 5.
    minimap.depth = 10;
    minimap.targetTexture = tv::RenderTexture::Get("CameraTestMinimap");
    Camera& off = MakeCamera("Off", {}, {});
    off.SetEnabled(false);
    std::vector<Camera*> expected = {&minimap, &back, &top};
    EXPECT_EQ(Camera::allCameras(), expected);
}

TEST_F(CameraTest, SceneFilesSetTheFieldsAndNameRenderTextures) {
    LoadSceneText(R"({"scene": "T", "objects": [
        {"name": "Map", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 40,
            "clearFlags": 1, "backgroundColor": [0, 0, 0, 1], "depth": -2, "cullingMask": 5,
            "targetTexture": {"name": "SceneMinimap", "width": 128, "height": 96}}]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 50}]}]})");
    Camera* map = tv::Object::Find("Map")->GetComponent<Camera>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->orthographic);
    EXPECT_EQ(map->clearFlags, tv::CameraClearFlags::SolidColor);
    // The name in the scene file registers the texture, so a lookup by that name yields the same
    // object and not a copy.
    ASSERT_EQ(map->targetTexture, tv::RenderTexture::Find("SceneMinimap"));
    EXPECT_EQ(map->targetTexture->width(), 128);
    EXPECT_EQ(map->targetTexture->height(), 96);
    EXPECT_EQ(Camera::main(), tv::Object::Find("Main Camera")->GetComponent<Camera>());
    EXPECT_EQ(Ok("get Map Camera.targetTexture")["value"]["name"], "SceneMinimap");
    Ok("set Map Camera.targetTexture null");
    EXPECT_EQ(map->targetTexture, nullptr);
    // A width of zero is refused, and the error has to mention the offending field.
    auto bad = Command(R"(set Map Camera.targetTexture {"name": "X", "width": 0})");
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_NE(bad["error"].get<std::string>().find("width"), std::string::npos) << bad.dump();
}

}  // namespace
}  // namespace tvtest
