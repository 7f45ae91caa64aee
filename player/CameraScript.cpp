/*
 * Places the follow camera each frame from two orbit angles and the target's position.
 * `LateUpdate` first lets touches on the right part of the screen change the angles, then turns an
 * offset by them and adds it to the target. The camera moves there unless the player is falling,
 * and in either case it is aimed at the target last, since the aim depends on where the camera
 * stands.
 */
#include "player/CameraScript.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(CameraScript) {
    t.Field("xAngle", &CameraScript::xAngle);
    t.Field("yAngle", &CameraScript::yAngle);
    t.Field("LookAt", &CameraScript::LookAt);
    t.Field("distance", &CameraScript::distance);
    t.State("FirstPoint", &CameraScript::FirstPoint);
    t.State("SecondPoint", &CameraScript::SecondPoint);
    t.State("xAngleTemp", &CameraScript::xAngleTemp);
    t.State("yAngleTemp", &CameraScript::yAngleTemp);
    t.State("dir", &CameraScript::dir);
    t.State("postion", &CameraScript::postion);
    t.State("rotation", &CameraScript::rotation);
}

namespace {
constexpr float kLowestElevation = -25;   // degrees
constexpr float kHighestElevation = 50;   // degrees
constexpr float kDragShift = 4;           // degrees added by every moved touch
}  // namespace

// A screen 1150 pixels wide puts the boundary at 500. A touch exactly on it does not turn the
// camera.
float CameraScript::DragBoundary() { return static_cast<float>(tv::Screen::width) / 2.3f; }

void CameraScript::Start() {
    xAngle = 0;
    yAngle = 50;
}

void CameraScript::LateUpdate() {
    const float width = static_cast<float>(tv::Screen::width);
    const float height = static_cast<float>(tv::Screen::height);
    for (const tv::Touch& touch : tv::Input::touches()) {
        if (!(touch.position.x > DragBoundary())) continue;
        if (touch.phase == tv::TouchPhase::Began) {
            FirstPoint = glm::vec3(touch.position, 0.0f);
            // The angles are frozen here because each later move is measured from the start of the
            // drag, not from the previous frame. Adding to the live angles would count the same
            // distance again with every move.
            xAngleTemp = xAngle;
            yAngleTemp = yAngle;
        }
        if (touch.phase == tv::TouchPhase::Moved) {
            SecondPoint = glm::vec3(touch.position, 0.0f);
            // A full screen width of drag is 180 degrees. On a width of 1000, 100 pixels to the
            // right from angle 0 give 18 + 4 = 22.
            xAngle = xAngleTemp + (SecondPoint.x - FirstPoint.x) * 180.0f / width + kDragShift;
            yAngle = yAngleTemp + (SecondPoint.y - FirstPoint.y) * 90.0f / height + kDragShift;
            // Only the elevation is limited; the orbit angle may grow past a full turn.
            yAngle = std::clamp(yAngle, kLowestElevation, kHighestElevation);
        }
    }

    const tv::Object& target = tv::Need(LookAt, "CameraScript.LookAt");
    // The offset also goes 1 to the side and 1 up, so at `distance` 10 the camera is really about
    // 10.1 from the target.
    dir = glm::vec3(1.0f, 1.0f, -distance);
    // A positive x angle pitches forward down in this engine, which swings the offset behind the
    // target upward: the elevation goes in as it is (negated, the camera would sit under the
    // ground looking up at the player).
    rotation = tv::math::Euler(yAngle, xAngle, 0.0f);
    postion = target.transform().position() + rotation * dir;
    if (!PlayerFalling()) transform().SetPosition(postion);
    transform().LookAt(target.transform().position());
}

bool CameraScript::PlayerFalling() { return Player::Find("the follow camera").fall; }
