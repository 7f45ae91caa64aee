#pragma once
// A small bot that plays the game binary as a thumb on a phone would: the joystick's keys to
// walk, drags on the right of the screen to turn the follow camera, and whatever the automation
// can read to decide where to look.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "app/BotAim.h"
#include "hud/SceneNames.h"

namespace tvtest::bot {

using nlohmann::json;

inline glm::vec3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
using app::aim::Flat;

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
        const app::aim::Turn turn = app::aim::TurnOnto(
            Position(names::object::MainCamera),
            Position(names::Path({names::object::Player, names::object::CameraTarget})), point, height,
            game_.Get(names::object::MainCamera, "CameraScript.yAngle").get<float>());
        if (turn.Worth()) Drag(turn.yaw, turn.pitch);
    }
    /// Drags on the right of the screen, turning the camera by about these degrees.
    void Drag(float yaw, float pitch) {
        for (const std::string& touch : app::aim::DragTouches({yaw, pitch})) {
            game_.Send(touch);
            game_.Send("frames 1");
        }
    }

    /// One stretch of a walk to `point` (10 frames): looking that way, holding forward, stepping
    /// aside a while when stuck against something. True once within `near` (then standing).
    bool WalkTowards(const glm::vec3& point, float near) {
        const glm::vec3 me = Position(names::object::Player);
        if (Flat(me, point) < near) {
            Hold("");
            return true;
        }
        Look(point, std::nullopt);
        stuck_ = Flat(last_, me) < 0.3f ? stuck_ + 1 : std::max(0, stuck_ - 1);
        Hold(stuck_ == 0 ? "w" : (stretch_ / 8) % 2 ? "d" : "a");
        last_ = me;
        ++stretch_;
        game_.Send("frames 10");
        return false;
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
    glm::vec3 last_{0.0f};  ///< where the last stretch of a walk began
    int stuck_ = 0;         ///< stretches of a walk that went nowhere, lately
    int stretch_ = 0;
};

/// How the fight for the current mission went.
struct MissionFight {
    bool cleared = false;  ///< the people counter counted the mission
    std::string failure;   ///< why not, with the bot's last ticks
    int waveSeen = 0;      ///< most zombies seen at once among the woken ones
};

/// Walks to the mission at `mission` and into its respawn trigger, then turns the camera onto
/// the nearest zombie so that auto-shoot (with a gun in hand) kills the wave and the guards,
/// until the people counter reads `counterDone`.
inline MissionFight ClearTheMission(GameSession& game, Bot& bot, const glm::vec3& mission,
                                    const std::string& counterDone) {
    namespace object = names::object;
    namespace tag = names::tag;
    MissionFight fight;
    float lastHealth = bot.Health();
    int blocked = 0;
    std::vector<std::string> trace;  // what the bot saw, for a failure's message
    for (int tick = 0; tick < 3000 && !fight.cleared; ++tick) {
        if (game.Get(object::Player, "Player.Dead").get<bool>()) {
            fight.failure = "the player fell at tick " + std::to_string(tick);
            break;
        }
        const glm::vec3 me = bot.Position(object::Player);
        const float health = bot.Health();
        const std::vector<Zombie> living = bot.Living();
        const Zombie* near = nullptr;
        for (const Zombie& z : living)
            if (z.awake && (!near || Flat(z.position, me) < Flat(near->position, me))) near = &z;
        const float nearest = near ? Flat(near->position, me) : 1e9f;
        fight.waveSeen = std::max(fight.waveSeen, bot.Children(tag::DynamicZombies));
        trace.push_back("tick " + std::to_string(tick) + ": at " + std::to_string(me.x) + ", " +
                        std::to_string(me.z) + ", health " + std::to_string(health) + ", zombies " +
                        std::to_string(living.size()) +
                        (near ? ", nearest " + near->path + " " + std::to_string(nearest) : std::string()));

        if (nearest > 12 && bot.Exists(tag::MissionEnemyTrigger)) {
            bot.WalkTowards(mission, 0);  // on the way to the mission's trigger
        } else if (bot.SeesAZombie()) {
            // Auto-shoot fires along this line: hold it, backing off from a zombie at arm's length.
            blocked = 0;
            bot.Hold(nearest < 2 ? "s" : "");
            game.Send("frames 6");
        } else if (health < lastHealth && nearest > 2.5f) {
            // Hurt by one that cannot be read (a second copy of a name): look round for it.
            bot.Drag(60, 0);
            bot.Hold("");
            game.Send("frames 6");
        } else if (!living.empty()) {
            const Zombie* target = near;
            if (!target)
                for (const Zombie& z : living)
                    if (!target || Flat(z.position, me) < Flat(target->position, me)) target = &z;
            const float d = Flat(target->position, me);
            bot.Look(target->position, 0.9f);
            // Something (a boulder, a fence) stands between: walk round it.
            blocked = d < 8 ? blocked + 1 : 0;
            bot.Hold(d < 2.5f && target->awake ? "s" : blocked > 4 ? "wd" : d > 5 ? "w" : "");
            game.Send("frames 6");
        } else {
            bot.Hold("");
            game.Send("frames 6");
        }
        lastHealth = health;
        fight.cleared = bot.Text(names::hud::txtPeopleSaveCount) == counterDone;
    }
    bot.Hold("");
    if (!fight.cleared) {
        if (fight.failure.empty()) fight.failure = "the mission was not cleared";
        fight.failure += "; the bot's last ticks:\n";
        for (std::size_t i = trace.size() > 30 ? trace.size() - 30 : 0; i < trace.size(); ++i)
            fight.failure += trace[i] + "\n";
    }
    return fight;
}

}  // namespace tvtest::bot
