// The game binary at level 1, played by the mission bot: auto-shoot is switched off, the bot
// walks into the mission's respawn trigger, runs back with the wave on its heels to stand beside
// the barrel nearest the mission, turns the camera onto the barrel and presses the fire button.
// The barrel bursts, the zombies about it are thrown and hurt (or killed) by its rings, and
// nothing unexpected is logged.
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GameSession.h"
#include "MissionBot.h"
#include "hud/SceneNames.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;
namespace object = names::object;
namespace tag = names::tag;
namespace hud = names::hud;
using namespace bot;

constexpr float kBlastReach = 9;  // the blast's long ring, metres

class BarrelBlastRunTest : public EngineTest {};

TEST_F(BarrelBlastRunTest, ABarrelShotAmongTheMissionsWaveThrowsAndHurtsTheZombiesAboutIt) {
    GameSession game(dataDir(), {"--scene", names::GameScene, "--level", "1", "--seed", "1"});
    Bot bot(game);
    game.Send("frames 5");
    game.Send(std::string("click ") + hud::WeaponButton);  // the hand to the pistol
    // Manual fire: the fire button is shown, and nothing is shot on the way.
    game.Send(std::string("click ") + hud::EnableAutoShoot);
    game.Send(std::string("click ") + hud::AutoShootNoButton);
    game.Send("frames 2");
    ASSERT_FALSE(game.Get(object::Player, "Player.AutoShoot").get<bool>());
    ASSERT_TRUE(bot.Object(hud::ShootButton)["active"].get<bool>());

    // The set-up has moved the barrels: read where they stand now, and take the one nearest the
    // mission.
    const glm::vec3 mission = bot.Position(names::templates::MissionPlace);
    std::string barrel;
    glm::vec3 barrelAt{};
    const json barrels = bot.Object(object::BarrelHeadGo)["children"];  // kept: the loop reads into it
    for (const json& child : barrels) {
        const std::string path = std::string(object::BarrelHeadGo) + "/" + child.get<std::string>();
        if (!bot.Object(path)["active"].get<bool>()) continue;
        const glm::vec3 at = bot.Position(path);
        if (barrel.empty() || Flat(at, mission) < Flat(barrelAt, mission)) {
            barrel = path;
            barrelAt = at;
        }
    }
    ASSERT_FALSE(barrel.empty()) << "level 1 shows barrels";
    ASSERT_FALSE(game.Get(barrel, "BarrelScript.Bullethit").get<bool>());

    // Walks toward `goal` for `frames` frames, stepping aside a while when stuck.
    int stuck = 0;
    glm::vec3 last = bot.Position(object::Player);
    auto walk = [&](const glm::vec3& goal, int tick) {
        const glm::vec3 me = bot.Position(object::Player);
        bot.Look(goal, std::nullopt);
        stuck = Flat(last, me) < 0.3f ? stuck + 1 : std::max(0, stuck - 1);
        bot.Hold(stuck == 0 ? "w" : (tick / 8) % 2 ? "d" : "a");
        last = me;
        game.Send("frames 10");
    };

    // Into the respawn trigger.
    std::ostringstream trace;  // the way taken, for a failure's message
    auto note = [&](const char* leg, int tick) {
        const glm::vec3 me = bot.Position(object::Player);
        trace << leg << " " << tick << ": at " << me.x << ", " << me.z << "\n";
    };
    int ticks = 0;
    for (; ticks < 600 && bot.Exists(tag::MissionEnemyTrigger); ++ticks) walk(mission, ticks);
    note("trigger", ticks);
    ASSERT_FALSE(bot.Exists(tag::MissionEnemyTrigger)) << "the bot never reached the respawn trigger";
    const int waveSize = game.Send("static Player.DynamicEnemyCount")["value"].get<int>();
    EXPECT_GE(bot.Children(tag::DynamicZombies), waveSize) << "the trigger woke its wave";

    // Back to a spot 5 m beside the barrel, across the way the wave comes from the mission, so
    // that the zombies gather about the barrel without standing in the line of fire.
    const glm::vec3 fromMission =
        glm::normalize(glm::vec3(barrelAt.x - mission.x, 0, barrelAt.z - mission.z));
    const glm::vec3 side(-fromMission.z, 0, fromMission.x);
    const glm::vec3 stand = barrelAt + 5.0f * side;
    for (int tick = 0; tick < 600 && Flat(bot.Position(object::Player), stand) > 1.5f; ++tick) {
        ASSERT_FALSE(game.Get(object::Player, "Player.Dead").get<bool>())
            << "the player fell on the way back";
        walk(Flat(bot.Position(object::Player), barrelAt) > 8 ? barrelAt : stand, tick);
    }
    bot.Hold("");
    note("stand", 0);
    trace << "mission " << mission.x << ", " << mission.z << "; barrel " << barrel << " " << barrelAt.x
          << ", " << barrelAt.z << "; stand " << stand.x << ", " << stand.z << "\n";
    ASSERT_LT(Flat(bot.Position(object::Player), stand), 1.5f) << "the bot never got back to the barrel\n"
                                                               << trace.str();

    // Wait for the wave to gather: awake zombies within the medium ring of the barrel (two of
    // those that can be read by their paths, or at least one when the others lag behind).
    auto near = [&](float reach) {
        std::vector<Zombie> out;
        for (const Zombie& z : bot.Living())
            if (z.awake && Flat(z.position, barrelAt) < reach) out.push_back(z);
        return out;
    };
    for (int tick = 0; tick < 100 && near(6).size() < 2; ++tick) game.Send("frames 6");
    ASSERT_FALSE(near(6).empty()) << "the wave never came to the barrel\n" << trace.str();

    // Aim at the barrel and fire; a zombie stepping into the line takes the bullet instead, so
    // aim and fire again.
    const int killedBefore = game.Send("static Player.KilledEnemy")["value"].get<int>();
    std::vector<Zombie> about;
    std::map<std::string, int> healthBefore;
    bool burst = false;
    for (int shot = 0; shot < 12 && !burst; ++shot) {
        bot.Look(barrelAt, 0.3f);
        about = near(kBlastReach - 1);
        healthBefore.clear();
        for (const Zombie& z : about) healthBefore[z.path] = game.Get(z.path, "Target.Health").get<int>();
        game.Send(std::string("click ") + hud::ShootButton);
        game.Send("frames 1");
        burst = game.Get(barrel, "BarrelScript.Bullethit").get<bool>();
        if (!burst) game.Send("frames 20");
    }
    ASSERT_TRUE(burst) << "no shot met the barrel\n" << trace.str();
    ASSERT_FALSE(about.empty()) << "no zombie stood about the barrel when it burst\n" << trace.str();

    for (const Zombie& z : about) {
        int health = 0;
        std::string ring;
        try {
            health = game.Get(z.path, "Target.Health").get<int>();
            ring = game.Get(z.path, "Enemy.ImpactName").get<std::string>();
        } catch (const std::exception&) {
            continue;  // killed and taken away already
        }
        trace << z.path << " " << Flat(z.position, barrelAt) << " m, " << healthBefore[z.path] << " -> "
              << health << " " << ring << "\n";
        EXPECT_LT(health, healthBefore[z.path])
            << z.path << " stood " << Flat(z.position, barrelAt) << " m from the barrel and was not hurt\n"
            << trace.str();
        if (health > 0) {
            EXPECT_NE(ring, "") << z.path << " was not thrown by a ring";
        }
    }
    game.Send("frames 30");
    const int killed = game.Send("static Player.KilledEnemy")["value"].get<int>() - killedBefore;
    std::cout << "[ barrel  ] " << about.size() << " readable zombies within " << kBlastReach - 1
              << " m; killed by the blast (all zombies): " << killed << "\n";
    EXPECT_FALSE(game.Get(object::Player, "Player.Dead").get<bool>());

    ExpectNoErrorsButExistingTables(game.Log());
}

}  // namespace
}  // namespace tvtest
