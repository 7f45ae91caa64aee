#pragma once
// The bot's eyes and hands. The eyes read what a player sees: where things stand, what the
// screen's texts say, which panels and buttons show. The hands act only as a player's fingers
// do, through the automation's input commands: the joystick's keys, drags on the right-hand half
// of the screen, presses of visible buttons, and the passing of frames. Nothing here sets a game
// field, a static or a position.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/BotAim.h"

namespace tv {
class Object;
}

namespace app {

class Automation;
class AutomationHost;

/// A command the game refused: the bot's own fault, so the run stops with it.
struct BotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using aim::Flat;

class BotBody {
  public:
    BotBody(Automation& automation, double frameDt) : automation_(automation), dt_(frameDt) {}

    // Eyes.
    std::string Scene();
    tv::Object* Find(const std::string& path);
    std::vector<tv::Object*> Tagged(const char* tag);
    /// A component's field or inspected state as the automation's `get` shows it; null when the
    /// object or the component is missing.
    nlohmann::json Read(tv::Object* o, const std::string& typeField);
    nlohmann::json Read(const std::string& path, const std::string& typeField) {
        return Read(Find(path), typeField);
    }
    static glm::vec3 Position(const tv::Object& o);
    std::optional<glm::vec3> Position(const std::string& path);
    /// Shown on the screen: the object and its parents are active.
    bool Shown(const std::string& path);
    std::string Text(const std::string& path);
    /// A counter's number ("12"), or -1 when the text is no number.
    int Number(const std::string& path);
    nlohmann::json Static(const std::string& name);
    /// Barrels still whole (burning): they hurt whoever brushes them, and a shot bursts them.
    std::vector<glm::vec3> WholeBarrels();

    // Hands.
    void Frames(int n);
    void Click(const std::string& path);
    /// Held keys among w, a, s, d (the joystick's directions, relative to the camera).
    void Hold(const std::string& keys);
    /// Turns the camera's line of sight onto `point` (at `height` above it); with no height only
    /// the heading turns and the camera looks down steeply, past every zombie.
    void Look(const glm::vec3& point, std::optional<float> height);
    /// Drags on the right of the screen, turning the camera by about these degrees.
    void Drag(float yaw, float pitch);
    /// One stretch of a walk to `point` (10 frames): facing it (looking `lookHeight` above it, or
    /// steeply down), holding forward, passing whole barrels at a distance, and when stuck backing
    /// off and stepping aside, farther each time, one way and then the other. True once within
    /// `near` (then standing). A walk that keeps meeting things plans its way round them and
    /// follows that.
    bool WalkTowards(const glm::vec3& point, float near, std::optional<float> lookHeight = std::nullopt);

    /// The next walk toward another goal plans its way round at once (after stepping off a
    /// burning barrel that the straight way keeps leading back to).
    void PlanNextGoal() { planNext_ = true; }
    /// Detours the walk has made toward its goal without coming nearer.
    int detours() const { return tries_; }
    double gameSeconds() const { return seconds_; }  ///< frames run so far times the frame time

  private:
    /// Where to head for on the way to `point` so that no whole barrel is brushed.
    glm::vec3 PastBarrels(const glm::vec3& me, const glm::vec3& point);
    nlohmann::json Send(const std::string& line);
    Automation& automation_;
    double dt_;
    double seconds_ = 0;
    std::string held_;
    glm::vec3 last_{0.0f};         ///< where the last stretch of a walk began
    int stuck_ = 0;                ///< stretches of a walk in a row that went nowhere
    int detour_ = 0;               ///< stretches left of the detour under way
    int tries_ = 0;                ///< detours toward this goal without coming nearer
    glm::vec3 goal_{1e9f};         ///< where the walk is heading
    std::vector<glm::vec3> plan_;  ///< the way round what the walk kept meeting, points to head for
    bool planNext_ = false;        ///< plan at once for the next goal
    struct Goal {
        glm::vec3 at;
        float best;
        int tries;
        std::vector<glm::vec3> plan;
    };
    std::vector<Goal> goals_;  ///< the goals headed for lately, with what their walks had learnt
    float best_ = 1e9f;        ///< nearest the walk came to it, metres
};

}  // namespace app
