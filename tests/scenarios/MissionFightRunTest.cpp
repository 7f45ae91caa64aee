// The game binary at level 1, played by a small bot through the automation interface: it takes
// the pistol, walks to the mission and into its respawn trigger, and turns the follow camera (by
// drags on the right of the screen) onto the nearest zombie, so that auto-shoot kills the wave
// and then the guards. The trapped person is freed into "ReleasedPeople", the people counter
// shows the mission done, and the stored pistol bullets have followed the counter down.
#include <string>

#include <glm/glm.hpp>

#include "GameSession.h"
#include "MissionBot.h"
#include "hud/SceneNames.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveStore.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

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

    const MissionFight fight = ClearTheMission(game, bot, mission, "1/1");
    ASSERT_TRUE(fight.cleared) << fight.failure;

    EXPECT_GE(fight.waveSeen, waveSize) << "the respawn trigger woke its wave";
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
    ExpectNoErrorsButExistingTables(game.Log());
}

}  // namespace
}  // namespace tvtest
