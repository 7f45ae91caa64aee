// Whole sessions of the game binary through the front end: the first start, the menu into the
// loading screen and on into the play scene, a later start on the same save, the rating prompt
// remembered across runs, starting in a scene at a level, and quitting from the menu.
#include "GameRun.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;

class FrontEndFlowTest : public EngineTest {
protected:
    // Each call starts a new process on this fixture's data folder, so within one test a second
    // run finds the save the first one left. A nonzero exit or an answer that isn't ok has already
    // failed the test by the time this returns.
    GameRun Run(const std::vector<std::string>& lines, const std::vector<std::string>& extra = {}) {
        return RunGameOk(dataDir(), lines, extra);
    }
};

TEST_F(FrontEndFlowTest, MenuThroughTheLoadingScreenIntoThePlayScene) {
    // Answers are read by index, and each script line yields one answer, so answers[n] belongs to
    // line n counted from 0. The frames add up as 1 + 1 + 697 + 1 = 700 by answers[10]: the first
    // leaves the menu, the other 699 are spent in the loading screen. Inserting a line shifts
    // every index below it.
    const GameRun run = Run({
        "scene",
        "log",
        "click Canvas/PlayButton",
        "frames 1",
        "frames 1",
        "get Canvas/Caption/LevelText Text.text",
        "get Canvas/Caption/SavedEnemyText Text.text",
        "static LoadingScript.Level",
        "frames 697",
        "get Canvas/Progress/LoadingText Text.text",
        "frames 1",
        "frames 1",
        "get @GameSceneAudioSourceClips",
        "static GameSceneAudioSourceClips.ButtonAudio",
        "log",
        "quit",
    });
    // Fatal on purpose: with fewer answers, the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(run.answers.size(), 16u) << run.log;  // quit is answered too
    EXPECT_EQ(run.answers[0]["scene"], "MainScene");
    EXPECT_EQ(run.answers[1]["lines"], json::array()) << "the first start logs nothing";
    EXPECT_EQ(run.answers[3]["scene"], "Loading") << "Play leaves the menu in the next frame";
    EXPECT_EQ(run.answers[5]["value"], "Demo Level");
    EXPECT_EQ(run.answers[6]["value"], " 1 Person need to be Save.!");
    EXPECT_EQ(run.answers[7]["value"], 0);
    EXPECT_EQ(run.answers[8]["scene"], "Loading") << "698 frames of the loading screen";
    EXPECT_EQ(run.answers[9]["value"], "Get Ready...");
    EXPECT_EQ(run.answers[10]["scene"], "GameScene") << "requested in its 699th frame";
    EXPECT_EQ(run.answers[10]["frame"], 700);
    EXPECT_TRUE(run.answers[12].value("ok", false)) << "the play scene holds its clip slots";
    EXPECT_EQ(run.answers[13]["value"], "CanvasSound/Button Click Sound") << "the play scene bound its clips";
    // answers[14] is the log read after one further frame of the play scene. The search is
    // anchored at position 0, so a line that merely contains "error: " later on passes.
    for (const auto& line : run.answers[14]["lines"]) {
        EXPECT_NE(line.get<std::string>().rfind("error: ", 0), 0u) << "the play scene starts without errors: " << line;
    }
}

TEST_F(FrontEndFlowTest, ALaterStartLogsOnlySQLitesRefusalToRecreateTheSave) {
    // This run is there for its side effect, leaving a save for the second run to start on.
    Run({"frames 1", "quit"});
    const GameRun second = Run({"frames 1", "log", "quit"});
    ASSERT_EQ(second.answers.size(), 3u) << second.log;
    EXPECT_EQ(second.answers[1]["lines"], json::array({"error: table Lifes already exists"}));
}

TEST_F(FrontEndFlowTest, ARatingGivenInOneRunIsNeverAskedForAgain) {
    // Both runs share these four lines, so the panel's state is answers[3] in each of them.
    const std::vector<std::string> arrive = {"setstatic LoadingScript.Level 2", "load NextLevel", "seconds 2.1",
                                             "get Canvas/RatePanel"};
    std::vector<std::string> first = arrive;
    // Five more lines make nine answers: the panel is read again at index 5, after the rating
    // click, and the scene is taken from the frame at index 7, after the save button.
    first.insert(first.end(), {"click Canvas/RatePanel/Window/RateNowButton", "get Canvas/RatePanel",
                               "click Canvas/ButtonSaveNow", "frames 1", "quit"});
    const GameRun rated = Run(first);
    ASSERT_EQ(rated.answers.size(), 9u) << rated.log;
    EXPECT_TRUE(rated.answers[3]["object"]["active"].get<bool>()) << "level 2, not yet rated";
    EXPECT_FALSE(rated.answers[5]["object"]["active"].get<bool>());
    EXPECT_EQ(rated.answers[7]["scene"], "Loading");

    // The level is set afresh, since static values do not outlive the process. With the same level
    // and the same wait as before, what differs is the save, which now holds the rating.
    std::vector<std::string> again = arrive;
    again.push_back("quit");
    const GameRun later = Run(again);
    ASSERT_EQ(later.answers.size(), 5u) << later.log;
    EXPECT_FALSE(later.answers[3]["object"]["active"].get<bool>());
}

TEST_F(FrontEndFlowTest, TheLevelOptionReachesTheNextLevelScene) {
    // The scene is asked for before any frame is run, so answers[0] shows where the options
    // started the game, and the text is read only after 2.1 seconds.
    const GameRun run = Run({"scene", "seconds 2.1", "get Canvas/AlertObject/HeadText Text.text", "quit"},
                            {"--scene", "NextLevel", "--level", "17"});
    ASSERT_EQ(run.answers.size(), 4u) << run.log;
    EXPECT_EQ(run.answers[0]["scene"], "NextLevel");
    EXPECT_EQ(run.answers[2]["value"], "you Won...");
}

TEST_F(FrontEndFlowTest, QuitYesEndsTheSessionHalfASecondLater) {
    // Six lines are sent but five answered. The press comes after frame 1, so 29 more frames reach
    // frame 30, and the session ends in the next one, frame 31. "seconds 1" is therefore cut short
    // yet still answered, and "scene" is never reached.
    const GameRun run = Run({"frames 1", "click Canvas/QuitButton", "click Canvas/QuitPanel/Window/YesButton",
                             "frames 29", "seconds 1", "scene"});
    ASSERT_EQ(run.answers.size(), 5u) << "the session ends inside the last run of frames: " << run.log;
    EXPECT_EQ(run.answers[3]["frame"], 30) << "still running 29 frames after the press";
    EXPECT_EQ(run.answers[4]["frame"], 31) << "ended in the 30th frame, 0.5 s after the press";
}

}  // namespace
}  // namespace tvtest
