// The follow camera: the orbit it starts in, finger drags on the right-hand part of the screen
// (from the drag's start, 4 degrees added, elevation clamped), what the left-hand part does and
// does not do, and holding still while the player falls.
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "player/CameraScript.h"
#include "player/Player.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

constexpr float kEps = 1e-3f;

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = kEps) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// The player's Player component is disabled: the camera reads only its fall flag.
const char* kScene = R"({ "scene": "CameraTest", "objects": [
  { "name": "Player", "tag": "PlayerHeadGo", "position": [3, 0, -4],
    "components": [ { "type": "Player", "enabled": false } ],
    "children": [ { "name": "Target", "position": [0, 2, 0] } ] },
  { "name": "Camera", "tag": "MainCamera",
    "components": [ { "type": "Camera" }, { "type": "CameraScript", "LookAt": "Player/Target", "xAngle": 33, "yAngle": -7 } ] }
] })";

class CameraScriptTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kScene);
        Step();
        camera = tv::Object::Find("Camera")->GetComponent<CameraScript>();
        target = tv::Object::Find("Player/Target");
        ASSERT_NE(camera, nullptr);
    }
    /// Queues a touch for the next frame and runs that frame.
    void Touch(int finger, const char* phase, float x, float y) {
        Ok("touch " + std::to_string(finger) + " " + phase + " " + std::to_string(x) + " " + std::to_string(y));
        Step();
    }
    glm::vec3 Position() const { return camera->transform().position(); }
    /// Where the orbit puts the camera for the given angles and distance.
    glm::vec3 Orbit(float x, float y, float distance) const {
        return target->transform().position() + tv::math::Euler(y, x, 0) * glm::vec3(1, 1, -distance);
    }

    CameraScript* camera = nullptr;
    tv::Object* target = nullptr;
};

TEST_F(CameraScriptTest, StartsHighBehindTheTargetLookingAtIt) {
    EXPECT_EQ(camera->xAngle, 0) << "the scene's angles are replaced at start";
    EXPECT_EQ(camera->yAngle, 50);
    EXPECT_EQ(camera->distance, 10);
    const glm::vec3 t = target->transform().position();
    EXPECT_TRUE(Near(Position(), Orbit(0, 50, 10)));
    EXPECT_GT(Position().y, t.y + 5) << "elevation 50: well above the target, never under the ground";
    EXPECT_LT(Position().z, t.z) << "behind it (the target's south at xAngle 0)";
    EXPECT_TRUE(Near(camera->transform().forward(), glm::normalize(t - Position())));

    camera->distance = 2.62f;
    Step();
    EXPECT_TRUE(Near(Position(), Orbit(0, 50, 2.62f))) << "the controller's zoom takes effect in the next frame";
}

struct DragCase {
    const char* name;
    glm::vec2 from, to;
    float xAngle, yAngle;
};

class CameraDrag : public CameraScriptTest, public ::testing::WithParamInterface<DragCase> {};

// From xAngle 0 and yAngle 50 on a 1280 x 720 screen: 180 degrees per screen width, 90 per
// height, plus 4 on both for every moved event.
TEST_P(CameraDrag, TurnsByTheTravelFromTheDragsStart) {
    const DragCase& c = GetParam();
    Touch(0, "began", c.from.x, c.from.y);
    Touch(0, "moved", (c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2);
    Touch(0, "moved", c.to.x, c.to.y);
    EXPECT_NEAR(camera->xAngle, c.xAngle, kEps);
    EXPECT_NEAR(camera->yAngle, c.yAngle, kEps);
    EXPECT_TRUE(Near(Position(), Orbit(camera->xAngle, camera->yAngle, 10)));
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraDrag,
                         ::testing::Values(DragCase{"RightAndDown", {800, 500}, {928, 356}, 22, 36},
                                           DragCase{"LeftAndUpClampedAt50", {1200, 100}, {880, 300}, -41, 50},
                                           DragCase{"FullHeightUpStaysAt50", {900, 0}, {900, 720}, 4, 50},
                                           DragCase{"FullHeightDownStopsAtMinus25", {900, 720}, {900, 0}, 4, -25},
                                           DragCase{"NoTravelShiftsBy4", {700, 400}, {700, 400}, 4, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraScriptTest, EveryDragAddsItsOwnFourDegrees) {
    Touch(0, "began", 900, 300);
    Touch(0, "moved", 900, 300);
    Touch(0, "ended", 900, 300);
    Touch(0, "began", 900, 300);
    Touch(0, "moved", 900, 228);  // 72 px down: -9 degrees
    EXPECT_NEAR(camera->xAngle, 8, kEps) << "counted from the angles the second drag began with";
    EXPECT_NEAR(camera->yAngle, 50 - 9 + 4, kEps);
}

TEST_F(CameraScriptTest, APlainTapOnTheRightTurnsNothing) {
    const glm::vec3 before = Position();
    Touch(0, "began", 1000, 400);
    Touch(0, "stationary", 1000, 400);
    Touch(0, "ended", 1000, 400);
    Touch(1, "began", 900, 200);  // a tap of a single frame, then lifted
    Touch(1, "ended", 900, 200);
    EXPECT_EQ(camera->xAngle, 0) << "the 4 degrees come with a moved touch only";
    EXPECT_EQ(camera->yAngle, 50);
    EXPECT_TRUE(Near(Position(), before));
}

TEST_F(CameraScriptTest, TheLeftHandPartBelongsToTheJoystick) {
    // The boundary is the screen width / 2.3 = 556.5 px.
    Touch(1, "began", 556, 300);
    Touch(1, "moved", 400, 100);
    EXPECT_EQ(camera->xAngle, 0);
    EXPECT_EQ(camera->yAngle, 50);

    // A drag that crosses into the left-hand part stops turning the camera there.
    Touch(2, "began", 1000, 400);
    Touch(2, "moved", 1064, 400);  // +9 +4
    Touch(2, "moved", 300, 400);
    EXPECT_NEAR(camera->xAngle, 13, kEps);
}

TEST_F(CameraScriptTest, ADragBegunOnTheLeftTurnsFromTheLastRightHandStart) {
    // No drag has begun on the right yet: the begin point is (0, 0) and the saved angles 0 and 0,
    // so the view jumps.
    Touch(0, "began", 300, 360);
    Touch(0, "moved", 700, 360);
    EXPECT_NEAR(camera->xAngle, 700 * 180.0f / 1280 + 4, kEps);
    EXPECT_NEAR(camera->yAngle, 360 * 90.0f / 720 + 4, kEps);
}

TEST_F(CameraScriptTest, HoldsItsPlaceWhileThePlayerFallsAndKeepsWatching) {
    const glm::vec3 before = Position();
    Ok("set Player Player.fall true");
    target->transform().SetPosition(target->transform().position() + glm::vec3(4, -6, 2));
    Touch(0, "began", 900, 300);
    Touch(0, "moved", 1028, 300);
    EXPECT_TRUE(Near(Position(), before)) << "a falling player leaves the camera where it was";
    EXPECT_NEAR(camera->xAngle, 22, kEps) << "drags still turn the orbit";
    EXPECT_TRUE(Near(camera->transform().forward(), glm::normalize(target->transform().position() - before)));

    Ok("set Player Player.fall false");
    Step();
    EXPECT_TRUE(Near(Position(), Orbit(22, 50, 10))) << "back on the ground, it follows again";
}

TEST_F(CameraScriptTest, WithoutATargetItSaysSo) {
    Ok("set Camera CameraScript.LookAt null");
    Step();
    ASSERT_FALSE(ErrorLines().empty());
    EXPECT_NE(ErrorLines().back().find("CameraScript.LookAt is not set"), std::string::npos)
        << ErrorLines().back();
}

}  // namespace
}  // namespace tvtest
