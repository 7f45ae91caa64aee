// The whole loop through the game binary, from a fresh save: the menu's Play, the loading screen,
// level 0, the mission's zombies shot down, the freed person following into the safe house, the
// winning panel's NEXT, the scene between levels, and level 1 loaded from the save.
//
// The bot (MissionBot.h) plays with the joystick's keys, camera drags and button presses; it
// reads positions and states to decide where to go, and sets nothing.
#include <string>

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

class RescueRunTest : public EngineTest {};

TEST_F(RescueRunTest, AFreshSaveIsPlayedThroughLevelZeroIntoLevelOne) {
    GameSession game(dataDir(), {"--seed", "5"});
    Bot bot(game);
    auto scene = [&] { return game.Send("scene")["scene"].get<std::string>(); };
    auto flag = [&](const std::string& path, const std::string& field) {
        return game.Get(path, field).get<bool>();
    };
    auto statics = [&](const std::string& name) { return game.Send("static " + name)["value"]; };

    ASSERT_EQ(scene(), "MainScene");
    game.Send("click Canvas/PlayButton");
    game.Send("frames 702");
    ASSERT_EQ(scene(), names::GameScene) << "the menu's Play leads through the loading screen";
    ASSERT_EQ(statics("LoadingScript.Level"), 0);
    ASSERT_EQ(bot.Text(hud::txtPeopleSaveCount), "0/1");

    game.Send(std::string("click ") + hud::WeaponButton);  // the pistol; auto-shoot is on from the start
    const MissionFight fight =
        ClearTheMission(game, bot, bot.Position(names::templates::MissionPlace), "1/1");
    ASSERT_TRUE(fight.cleared) << fight.failure;
    ASSERT_TRUE(bot.Object(object::SafeZoneGo)["active"].get<bool>()) << "the safe house is revealed";
    const json freed = bot.Object(tag::ReleasedPeople)["children"];
    ASSERT_EQ(freed.size(), 1u);
    const std::string person = std::string(tag::ReleasedPeople) + "/" + freed[0].get<std::string>();

    // To the house's front (it faced the player when it appeared), then into its gate once the
    // freed person has caught up.
    const glm::vec3 gate = bot.Position(names::Path({object::SafeZoneGo, object::EntryTrigger21}));
    const glm::vec3 door = bot.Position(names::Path({object::SafeZoneGo, object::EntryTrigger3}));
    const glm::vec3 front = gate + (gate - door) * 1.5f;
    for (int t = 0; !bot.WalkTowards(front, 1.5f); ++t)
        ASSERT_LT(t, 1000) << "reaching the front of the safe house";
    for (int t = 0; !statics("SafeZoneTrigger.EntryStart").get<bool>(); ++t) {
        ASSERT_LT(t, 300) << "the gate lets the player in";
        ASSERT_FALSE(statics("SafeZoneTrigger.FallBack").get<bool>()) << "turned away at the gate";
        if (Flat(bot.Position(person), bot.Position(object::Player)) > 3) {
            bot.Hold("");
            game.Send("frames 10");
        } else {
            bot.WalkTowards(gate, 0);
        }
    }
    bot.Hold("");
    EXPECT_FALSE(bot.Object(hud::Joystick)["active"].get<bool>()) << "the walk in needs no joystick";

    // The walk in, the win and the panel.
    for (int t = 0; !statics("Player.Winning").get<bool>(); ++t) {
        ASSERT_LT(t, 300) << "the walk in reaches the main trigger";
        game.Send("frames 10");
    }
    game.Send("frames 370");
    ASSERT_TRUE(bot.Object(hud::WinningPanel)["active"].get<bool>())
        << "the winning panel opens 6 s after the win";
    EXPECT_EQ(game.Get("Canvas/WinningPanel/PeopleGo/peopleSavedText", "Text.text"), "Saved People - 1");
    EXPECT_TRUE(flag(person, "People.PeopleWinning")) << "the person walked in";
    EXPECT_TRUE(flag(person, "People.Dance"));
    game.Send("frames 1080");
    ASSERT_TRUE(bot.Object(hud::NextBtn)["active"].get<bool>());

    game.Send(std::string("click ") + hud::NextBtn);
    game.Send("frames 2");
    ASSERT_EQ(scene(), names::NextLevel);
    game.Send("frames 130");  // the announcement and its button, after 2 s
    EXPECT_EQ(game.Get("Canvas/AlertObject/NewsText", "Text.text"),
              "1 person has been trapped zombies place...");
    game.Send("click Canvas/ButtonSaveNow");
    game.Send("frames 2");
    ASSERT_EQ(scene(), "Loading");
    EXPECT_EQ(statics("LoadingScript.Level"), 1) << "read back from the save";
    game.Send("frames 700");
    ASSERT_EQ(scene(), names::GameScene);
    EXPECT_EQ(game.Get(object::Player, "Player.LevelName"), 1);
    EXPECT_EQ(bot.Text(hud::txtPeopleSaveCount), "0/1");

    ExpectNoErrorsButExistingTables(game.Log());
}

}  // namespace
}  // namespace tvtest
