#pragma once
// A small bot that plays the game binary as a thumb on a phone would: the joystick's keys to
// walk, drags on the right of the screen to turn the follow camera, and whatever the automation
// can read to decide where to look.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "hud/SceneNames.h"

namespace tvtest::bot {

using nlohmann::json;

constexpr float kScreenW = 1280, kScreenH = 720;  // the headless screen

inline glm::vec3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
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

struct Zombie {
    std::string path;
    glm::vec3 position;
    bool awake;  ///< not a screaming guard
};

/// Plays as a thumb on a phone would: the joystick's keys to walk, drags to turn the camera,
/// and whatever the automation can read to decide where to look.
class Bot {
  public:
    explicit Bot(GameSession& game) : game_(game) {}

    glm::vec3 Position(const std::string& path) { return Vec(game_.Get(path, "Transform.position")); }
    float Health() { return game_.Get(names::object::Player, "HealthScript.Hitpoint").get<float>(); }
    std::string Text(const char* path) { return game_.Get(path, "Text.text").get<std::string>(); }
    bool Exists(const char* tagName) { return !game_.Send(std::string("find ") + tagName)["paths"].empty(); }
    json Object(const std::string& path) { return game_.Send("get " + json(path).dump())["object"]; }
    int Children(const std::string& path) { return static_cast<int>(Object(path)["children"].size()); }

    /// The zombies with hit points left. Copies of one template share a name, so only the first
    /// of them can be read by its path; auto-shoot fires at the others all the same.
    std::vector<Zombie> Living() {
        std::vector<Zombie> out;
        const json found =
            game_.Send(std::string("find ") + names::tag::Enemy);  // kept: the loop reads into it
        for (const json& p : found["paths"]) {
            const std::string path = p.get<std::string>();
            bool seen = false;
            for (const Zombie& z : out) seen = seen || z.path == path;
            if (seen || game_.Get(path, "Target.Health").get<int>() <= 0) continue;
            out.push_back({path, Position(path), !game_.Get(path, "Enemy.IsScream").get<bool>()});
        }
        return out;
    }

    /// Held keys among w, a, s, d (the joystick's directions, relative to the camera).
    void Hold(const std::string& keys) {
        for (char k : std::string("wasd")) {
            const bool down = keys.find(k) != std::string::npos;
            if (down == (held_.find(k) != std::string::npos)) continue;
            game_.Send(std::string("key ") + k + (down ? " down" : " up"));
        }
        held_ = keys;
    }

    /// Turns the camera's line of sight (which runs from the camera through the point it orbits)
    /// onto `point`; with no height, only its heading turns and it keeps looking down steeply,
    /// past every zombie, so that nothing is fired at on the way.
    void Look(const glm::vec3& point, std::optional<float> height) {
        const glm::vec3 camera = Position(names::object::MainCamera);
        const glm::vec3 pivot = Position(names::Path({names::object::Player, names::object::CameraTarget}));
        const glm::vec3 now = pivot - camera;
        const glm::vec3 want = point + glm::vec3(0, height.value_or(0), 0) - pivot;
        const float yaw = Wrap(Yaw(want) - Yaw(now));
        const float pitch =
            height ? Pitch(want) - Pitch(now)
                   : 50 - game_.Get(names::object::MainCamera, "CameraScript.yAngle").get<float>();
        if (std::fabs(yaw) > 2 || std::fabs(pitch) > 2) Drag(yaw, pitch);
    }
    /// Drags on the right of the screen, each turning the camera by the distance dragged and the
    /// camera script's extra 4 degrees both ways.
    void Drag(float yaw, float pitch) {
        while (std::fabs(yaw) > 0.5f || std::fabs(pitch) > 0.5f) {
            const float a = std::clamp(yaw, -90.0f, 90.0f), b = std::clamp(pitch, -40.0f, 40.0f);
            const float dx = (a - 4) * kScreenW / 180, dy = (b - 4) * kScreenH / 90;
            const float x = dx >= 0 ? 560 : 1275, y = 360;
            for (const auto& [phase, px, py] :
                 {std::tuple{"began", x, y}, {"moved", x + dx, y + dy}, {"ended", x + dx, y + dy}}) {
                game_.Send("touch 1 " + std::string(phase) + " " + std::to_string(px) + " " +
                           std::to_string(py));
                game_.Send("frames 1");
            }
            yaw -= a;
            pitch -= b;
        }
    }

    /// What auto-shoot's aim ray meets now: a zombie within 10 m.
    bool SeesAZombie() {
        const json hit = game_.Get(names::object::Player, "Player.hitting");
        if (hit.is_null()) return false;
        const std::string o = hit["object"].get<std::string>();
        return hit["distance"].get<float>() < 10 &&
               (o.rfind(std::string(names::tag::DynamicZombies) + "/", 0) == 0 ||
                o.find(std::string("/") + names::object::StaticZombies + "/") != std::string::npos);
    }

  private:
    GameSession& game_;
    std::string held_;
};

}  // namespace tvtest::bot
