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
#include "MissionBot.h"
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
using namespace bot;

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
