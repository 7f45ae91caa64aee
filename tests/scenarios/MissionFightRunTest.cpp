// The game binary at level 1, played by a small bot through the automation interface: it takes
// the pistol, walks to the mission and into its respawn trigger, and turns the follow camera (by
// drags on the right of the screen) onto the nearest zombie, so that auto-shoot kills the wave
// and then the guards. The trapped person is freed into "ReleasedPeople", the people counter
// shows the mission done, and the stored pistol bullets have followed the counter down.
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GameSession.h"
#include "hud/SceneNames.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using names::Path;
using nlohmann::json;
namespace object = names::object;
namespace tag = names::tag;
namespace hud = names::hud;

constexpr float kScreenW = 1280, kScreenH = 720;  // the headless screen

glm::vec3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}
float Yaw(const glm::vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float Pitch(const glm::vec3& v) {
    return glm::degrees(std::atan2(-v.y, std::hypot(v.x, v.z)));
}
float Wrap(float deg) {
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
    float Health() { return game_.Get(object::Player, "HealthScript.Hitpoint").get<float>(); }
    std::string Text(const char* path) { return game_.Get(path, "Text.text").get<std::string>(); }
    bool Exists(const char* tagName) { return !game_.Send(std::string("find ") + tagName)["paths"].empty(); }
    json Object(const std::string& path) { return game_.Send("get " + json(path).dump())["object"]; }
    int Children(const std::string& path) { return static_cast<int>(Object(path)["children"].size()); }

    /// The zombies with hit points left. Copies of one template share a name, so only the first
    /// of them can be read by its path; auto-shoot fires at the others all the same.
    std::vector<Zombie> Living() {
        std::vector<Zombie> out;
        const json found = game_.Send(std::string("find ") + tag::Enemy);  // kept: the loop reads into it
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
        const glm::vec3 camera = Position(object::MainCamera);
        const glm::vec3 pivot = Position(Path({object::Player, object::CameraTarget}));
        const glm::vec3 now = pivot - camera;
        const glm::vec3 want = point + glm::vec3(0, height.value_or(0), 0) - pivot;
        const float yaw = Wrap(Yaw(want) - Yaw(now));
        const float pitch = height ? Pitch(want) - Pitch(now)
                                   : 50 - game_.Get(object::MainCamera, "CameraScript.yAngle").get<float>();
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
        const json hit = game_.Get(object::Player, "Player.hitting");
        if (hit.is_null()) return false;
        const std::string o = hit["object"].get<std::string>();
        return hit["distance"].get<float>() < 10 &&
               (o.rfind(std::string(tag::DynamicZombies) + "/", 0) == 0 ||
                o.find(std::string("/") + object::StaticZombies + "/") != std::string::npos);
    }

  private:
    GameSession& game_;
    std::string held_;
};

class MissionFightRunTest : public EngineTest {};

TEST_F(MissionFightRunTest, AutoShootClearsTheWaveAndTheGuardsAndTheTrappedPersonIsFreed) {
    GameSession game(dataDir(), {"--scene", names::GameScene, "--level", "1", "--seed", "1"});
    Bot bot(game);
    game.Send("frames 5");
    game.Send(std::string("click ") + hud::WeaponButton);  // the hand to the pistol
    ASSERT_EQ(game.Get(object::Player, "Player.wepon"), 2);
    ASSERT_EQ(bot.Text(hud::txtPeopleSaveCount), "0/1");
    const glm::vec3 mission = bot.Position(names::templates::MissionPlace);
    const int waveSize = game.Send("static Player.DynamicEnemyCount")["value"].get<int>();

    float lastHealth = bot.Health();
    int stuck = 0, blocked = 0, waveSeen = 0;
    glm::vec3 last = bot.Position(object::Player);
    bool done = false;
    std::vector<std::string> trace;  // what the bot saw, for a failure's message
    for (int tick = 0; tick < 3000 && !done; ++tick) {
        ASSERT_FALSE(game.Get(object::Player, "Player.Dead").get<bool>())
            << "the player fell at tick " << tick;
        const glm::vec3 me = bot.Position(object::Player);
        const float health = bot.Health();
        const std::vector<Zombie> living = bot.Living();
        const Zombie* near = nullptr;
        for (const Zombie& z : living)
            if (z.awake && (!near || Flat(z.position, me) < Flat(near->position, me))) near = &z;
        const float nearest = near ? Flat(near->position, me) : 1e9f;
        waveSeen = std::max(waveSeen, bot.Children(tag::DynamicZombies));
        trace.push_back("tick " + std::to_string(tick) + ": at " + std::to_string(me.x) + ", " +
                        std::to_string(me.z) + ", health " + std::to_string(health) + ", zombies " +
                        std::to_string(living.size()) +
                        (near ? ", nearest " + near->path + " " + std::to_string(nearest) : std::string()));

        if (nearest > 12 && bot.Exists(tag::MissionEnemyTrigger)) {
            // On the way: walk at the mission; stuck against something, step aside a while.
            bot.Look(mission, std::nullopt);
            stuck = Flat(last, me) < 0.3f ? stuck + 1 : std::max(0, stuck - 1);
            bot.Hold(stuck == 0 ? "w" : (tick / 8) % 2 ? "d" : "a");
            last = me;
            game.Send("frames 10");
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
        done = bot.Text(hud::txtPeopleSaveCount) == "1/1";
    }
    bot.Hold("");
    if (!done) {
        std::string last;
        for (std::size_t i = trace.size() > 30 ? trace.size() - 30 : 0; i < trace.size(); ++i)
            last += trace[i] + "\n";
        FAIL() << "the mission was not cleared; the bot's last ticks:\n" << last;
    }

    EXPECT_GE(waveSeen, waveSize) << "the respawn trigger woke its wave";
    EXPECT_FALSE(bot.Exists(tag::MissionEnemyTrigger)) << "the trigger went when it fired";
    EXPECT_EQ(bot.Children(tag::DynamicZombies), 0);
    EXPECT_FALSE(bot.Exists(tag::PlayerMission)) << "the cleared mission is taken away";
    const json freed = bot.Object(tag::ReleasedPeople)["children"];
    ASSERT_EQ(freed.size(), 1u) << "the trapped person follows the player now";
    const std::string person = std::string(tag::ReleasedPeople) + "/" + freed[0].get<std::string>();
    EXPECT_TRUE(game.Get(person, "People.Released").get<bool>());
    EXPECT_FALSE(game.Get(person, "People.Terrified").get<bool>());
    EXPECT_GE(game.Send("static Player.KilledEnemy")["value"].get<int>(), waveSize + 3)
        << "the wave and the three guards";
    EXPECT_TRUE(bot.Object(object::SafeZoneGo)["active"].get<bool>())
        << "level 1's only mission done: the safe house opens";

    const int left = std::stoi(bot.Text(hud::txtPistolBullets));
    EXPECT_LT(left, 30) << "the pistol did the work";
    const std::string save = dataDir() + "/StreamingAssets/Tarnvale.db";
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::Pistol, save, EncryptandDecrypt()), left)
        << "the stored bullets followed the counter down";
    // The start menu's table creation fails harmlessly once the tables exist; nothing else may.
    std::istringstream log(game.Log());
    for (std::string line; std::getline(log, line);)
        if (line.rfind("[error]", 0) == 0 && line.find("already exists") == std::string::npos)
            ADD_FAILURE() << line;
}

}  // namespace
}  // namespace tvtest
