#pragma once
// A small bot for scenarios through the game binary: it plays as a thumb on a phone would, the
// joystick's keys to walk and drags on the right of the screen to turn the follow camera, and
// decides by what the automation interface reads. It sets no game field.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "GameSession.h"

namespace tvtest {

glm::vec3 Vec(const nlohmann::json& v);
/// Distance on the ground (x and z).
float Flat(const glm::vec3& a, const glm::vec3& b);

struct Zombie {
    std::string path;
    glm::vec3 position;
    bool awake;  ///< not a screaming guard
};

class Bot {
  public:
    explicit Bot(GameSession& game) : game_(game) {}

    glm::vec3 Position(const std::string& path);
    float Health();
    std::string Text(const char* path);
    bool Exists(const char* tagName);
    nlohmann::json Object(const std::string& path);
    int Children(const std::string& path);

    /// The zombies with hit points left. Copies of one template share a name, so only the first
    /// of them can be read by its path; auto-shoot fires at the others all the same.
    std::vector<Zombie> Living();
    /// Held keys among w, a, s, d (the joystick's directions, relative to the camera).
    void Hold(const std::string& keys);
    /// Turns the camera's line of sight (which runs from the camera through the point it orbits)
    /// onto `point`; with no height, only its heading turns and it keeps looking down steeply,
    /// past every zombie, so that nothing is fired at on the way.
    void Look(const glm::vec3& point, std::optional<float> height);
    /// Drags on the right of the screen, each turning the camera by the distance dragged and the
    /// camera script's extra 4 degrees both ways.
    void Drag(float yaw, float pitch);
    /// What auto-shoot's aim ray meets now: a zombie within 10 m.
    bool SeesAZombie();
    /// One stretch of a walk to `point` (10 frames): looking that way, holding forward, stepping
    /// aside a while when stuck against something. True once within `near` (then standing).
    bool WalkTowards(const glm::vec3& point, float near);

  private:
    GameSession& game_;
    std::string held_;
    glm::vec3 last_{0.0f};  ///< where the last stretch of a walk began
    int stuck_ = 0;         ///< stretches of a walk that went nowhere, lately
    int stretch_ = 0;
};

/// How the fight for the current mission went.
struct MissionFight {
    bool cleared = false;  ///< the people counter counted the mission
    std::string failure;   ///< why not, with the bot's last ticks
    int waveSeen = 0;      ///< most zombies seen at once in the group of woken zombies
};

/// Walks to the mission at `mission` and into its respawn trigger, then turns the camera onto
/// the nearest zombie so that auto-shoot (with a gun in hand) kills the wave and the guards,
/// until the people counter reads `counterDone`.
MissionFight ClearTheMission(GameSession& game, Bot& bot, const glm::vec3& mission,
                             const std::string& counterDone);

}  // namespace tvtest
