// The game binary at level 1: the player is beaten down, the lose panel opens 2 s later with the
// lives in the save, a life is used and the player is back with full health and one life fewer
// stored; and a player who walks off the map's edge falls and sees the lose panel.
#include "GameRun.h"
#include "hud/SceneNames.h"
#include "savedata/EncryptandDecrypt.h"
#include "savedata/SaveFixture.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

using nlohmann::json;
namespace hud = names::hud;

class DefeatRunTest : public SaveTest {
  protected:
    GameRun Run(const std::vector<std::string>& lines) { return RunGameOk(dataDir(), lines, kLevelOneSeed3); }
    int StoredLives() { return SaveStore::ReadInt(SaveValue::Lifecount, SavePath(), EncryptandDecrypt()); }
};

TEST_F(DefeatRunTest, BeatenDownTheLosePanelOpensAndALifeBringsThePlayerBack) {
    // Blows as a zombie's limbs deal them: the zombies of this scene do not fight yet.
    const GameRun run = Run({
        "frames 5",
        "call Player HealthScript.TakeDamage 40",
        "call Player HealthScript.TakeDamage 40",
        "call Player HealthScript.TakeDamage 40",
        "get Player Player.Dead",
        "seconds 1.9",
        GetLine(hud::LosePanel),
        "seconds 0.2",
        GetLine(hud::LosePanel),
        GetLine(hud::LifeCountText, "Text.text"),
        std::string("click ") + hud::UseLifeButton,
        "frames 1",
        GetLine(hud::LosePanel),
        "get Player HealthScript.Hitpoint",
        "get Player Player.Dead",
        "static Time.timeScale",
        "seconds 3",
        "get Player Player.fall",
        GetLine(hud::LosePanel),
        "log",
        "quit",
    });
    ASSERT_EQ(run.answers.size(), 21u) << run.log;
    EXPECT_EQ(run.answers[4]["value"], true);
    EXPECT_EQ(run.answers[6]["value"], false) << "not before 2 s";
    EXPECT_EQ(run.answers[8]["value"], true);
    EXPECT_EQ(run.answers[9]["value"], "2Lifes more...");
    EXPECT_EQ(run.answers[12]["value"], false);
    EXPECT_EQ(run.answers[13]["value"], 100.0);
    EXPECT_EQ(run.answers[14]["value"], false);
    EXPECT_EQ(run.answers[15]["value"], 1.0);
    EXPECT_EQ(run.answers[17]["value"], false) << "the drop onto the new place is no fall";
    EXPECT_EQ(run.answers[18]["value"], false);
    EXPECT_EQ(run.answers[19]["lines"], json::array());
    EXPECT_EQ(StoredLives(), 1);
}

TEST_F(DefeatRunTest, WalkingOffTheMapsEdgeFallsToTheLosePanel) {
    // Set down on the plateau 5 m from its east rim, the player runs east and stops past it.
    const GameRun run = Run({
        "frames 5",
        "set Player Transform.position [95, 0.2, -50]",
        "frames 30",
        "key d down",
        "seconds 1.2",
        "key d up",
        "seconds 1",
        "get Player Player.fall",
        "get Player Transform.position",
        "seconds 2.1",
        GetLine(hud::LosePanel),
        GetLine(hud::LifeCountText, "Text.text"),
        "log",
        "quit",
    });
    ASSERT_EQ(run.answers.size(), 14u) << run.log;
    EXPECT_EQ(run.answers[7]["value"], true) << "falling";
    EXPECT_GT(run.answers[8]["value"][0].get<double>(), 100) << "beyond the rim";
    EXPECT_EQ(run.answers[10]["value"], true);
    EXPECT_EQ(run.answers[11]["value"], "2Lifes more...");
    EXPECT_EQ(run.answers[12]["lines"], json::array());
    EXPECT_EQ(StoredLives(), 2) << "the lives are only read";
}

TEST_F(DefeatRunTest, LivesThatAreNotANumberEndTheLoseSequenceWithAnErrorAndThePauseMenuStillLeaves) {
    Run({"frames 1", "quit"});  // the first start makes the save
    Exec(SavePath(),
         "UPDATE Lifes SET Lifecount = '" + EncryptandDecrypt().EnryptString("two") + "' WHERE id = 1");
    const GameRun run = Run({
        "frames 5",
        "log",
        "call Player HealthScript.TakeDamage 100",
        "seconds 2.1",
        GetLine(hud::LosePanel),
        "log",
        std::string("click ") + hud::PauseButton,
        "static Time.timeScale",
        std::string("click ") + hud::MenuButton,
        "frames 1",
        "static Time.timeScale",
        "quit",
    });
    ASSERT_EQ(run.answers.size(), 12u) << run.log;
    EXPECT_EQ(run.answers[4]["value"], false) << "no lose panel";
    ASSERT_EQ(run.answers[5]["lines"].size(), 1u) << run.answers[5].dump();
    EXPECT_NE(run.answers[5]["lines"][0].get<std::string>().find("Lifes.Lifecount"), std::string::npos);
    EXPECT_EQ(run.answers[7]["value"], 0.0);
    EXPECT_EQ(run.answers[9]["scene"], names::MainScene);
    EXPECT_EQ(run.answers[10]["value"], 1.0);
}

}  // namespace
}  // namespace tvtest
