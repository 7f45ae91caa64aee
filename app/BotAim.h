#pragma once
// How a thumb turns the follow camera: the turn that brings the line of sight onto a point, and
// the drags on the right of the screen that make it. Shared by the bot and the scenario tests'
// small bot, which drive the game through the same touch commands.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app::aim {

constexpr float kScreenW = 1280, kScreenH = 720;  // the headless screen

/// Distance on the ground (x and z).
inline float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}
inline float Yaw(const glm::vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
inline float Pitch(const glm::vec3& v) {
    return glm::degrees(std::atan2(-v.y, std::hypot(v.x, v.z)));
}
inline float Wrap(float deg) {
    return std::remainder(deg, 360.0f);
}

struct Turn {
    float yaw = 0, pitch = 0;  ///< degrees
    /// Small turns are left alone: the camera already looks close enough.
    bool Worth() const { return std::fabs(yaw) > 2 || std::fabs(pitch) > 2; }
};

/// The turn that puts the camera's line of sight (from `camera` through the `pivot` it orbits)
/// onto `point`, `height` above it; with no height only the heading turns and the camera goes to
/// its steepest look down (`yAngle` 50), past every zombie.
inline Turn TurnOnto(const glm::vec3& camera, const glm::vec3& pivot, const glm::vec3& point,
                     std::optional<float> height, float yAngle) {
    const glm::vec3 now = pivot - camera;
    const glm::vec3 want = point + glm::vec3(0, height.value_or(0), 0) - pivot;
    return {Wrap(Yaw(want) - Yaw(now)), height ? Pitch(want) - Pitch(now) : 50 - yAngle};
}

/// The touch commands of the drags that turn the camera by `turn`, one frame to run after each:
/// each drag turns it by the distance dragged and the camera script's extra 4 degrees both ways.
inline std::vector<std::string> DragTouches(Turn turn) {
    std::vector<std::string> lines;
    while (std::fabs(turn.yaw) > 0.5f || std::fabs(turn.pitch) > 0.5f) {
        const float a = std::clamp(turn.yaw, -90.0f, 90.0f), b = std::clamp(turn.pitch, -40.0f, 40.0f);
        const float dx = (a - 4) * kScreenW / 180, dy = (b - 4) * kScreenH / 90;
        const float x = dx >= 0 ? 560 : 1275, y = 360;
        const auto touch = [&](const char* phase, float px, float py) {
            lines.push_back("touch 1 " + std::string(phase) + " " + std::to_string(px) + " " +
                            std::to_string(py));
        };
        touch("began", x, y);
        touch("moved", x + dx, y + dy);
        touch("ended", x + dx, y + dy);
        turn.yaw -= a;
        turn.pitch -= b;
    }
    return lines;
}

}  // namespace app::aim
