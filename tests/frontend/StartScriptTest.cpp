/*
 * Runs the menu scene from its start: making the save, reading the device figures, and the Play,
 * Developer, Quit and promotion buttons. StartGame loads the scene and runs one frame, after which
 * the save, the statics and the log can be inspected. It also sets DbScript::ConnectionString,
 * which Store and Stored use, so here they must follow it. Several tests start or click again on
 * an existing save and compare the whole log, clearing it first so that earlier lines do not
 * count.
 */
#include <filesystem>
#include <fstream>

#include "FrontEndFixture.h"
#include "frontend/StorePages.h"
#include "platform/core/Application.h"
#include "platform/device/Device.h"

namespace tvtest {
namespace {

namespace fs = std::filesystem;

class StartScriptTest : public FrontEndTest {
protected:
    /// The game's start: the menu scene is built (Awake), then its first frame runs (Start).
    void StartGame() {
        LoadScene("MainScene");
        Step();
    }
};

TEST_F(StartScriptTest, FirstStartMakesAndSeedsTheSaveAndLogsNothing) {
    ASSERT_FALSE(fs::exists(SavePath()));
    StartGame();
    EXPECT_EQ(DbScript::ConnectionString, dataDir() + "/StreamingAssets/Tarnvale.db");
    // SQLite adds sqlite_sequence itself for AUTOINCREMENT tables, so it is left out. Ordering by
    // rowid lists the tables as they were created.
    EXPECT_EQ(Rows(SavePath(), "SELECT name FROM sqlite_master WHERE name <> 'sqlite_sequence' ORDER BY rowid"),
              (std::vector<std::string>{"Lifes", "Levels", "RatingController", "LoadingBackground", "Attack"}));
    for (const char* table : {"Lifes", "Levels", "RatingController", "LoadingBackground", "Attack"}) {
        // Comparing the full list of ids also checks that the table holds exactly one row.
        EXPECT_EQ(Rows(SavePath(), std::string("SELECT id FROM ") + table), (std::vector<std::string>{"1"})) << table;
    }
    EXPECT_EQ(Stored(SaveValue::Lifecount), "2");
    EXPECT_EQ(Stored(SaveValue::UnlockLevels), "0");
    EXPECT_EQ(Stored(SaveValue::Rated), "0");
    EXPECT_EQ(Stored(SaveValue::Image), "0");
    EXPECT_EQ(Stored(SaveValue::Pistol), "30");
    EXPECT_EQ(Stored(SaveValue::Rifle), "40");
    EXPECT_EQ(Stored(SaveValue::Power), "10");
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    EXPECT_EQ(Ok("static StartScript.ButtonClickSound")["value"], "CanvasSound/Button Click Sound");
}

TEST_F(StartScriptTest, LaterStartsLogSQLitesRefusalOnceAndChangeNothing) {
    StartGame();
    // Both values differ from the seeded 0 and 2, so a second seeding would show up in the dump.
    Store(SaveValue::UnlockLevels, 5);
    Store(SaveValue::Lifecount, 1);
    const auto before = Dump(SavePath());
    tv::Log::Clear();

    StartGame();  // the next run, or the pause menu coming back to the menu
    // One line although there are five tables: Lifes is created first, and its refusal ends the
    // set-up.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"error: table Lifes already exists"});
    EXPECT_EQ(Dump(SavePath()), before);
    Step(10);
    EXPECT_EQ(LogLines().size(), 1u) << "logged once, not every frame";
}

TEST_F(StartScriptTest, AFileWithLifesButAMissingTableIsNotRepaired) {
    // SQLite can create a missing file but not a missing folder.
    fs::create_directories(fs::path(SavePath()).parent_path());
    // Lifes exists but is empty and the other four tables are absent. As the set-up stops at
    // Lifes, it neither adds those tables nor inserts the first row, hence the count of 0 below.
    Exec(SavePath(), "CREATE TABLE Lifes( id INTEGER PRIMARY KEY AUTOINCREMENT,Lifecount TEXT not null); ");
    StartGame();
    EXPECT_EQ(LogLines(), std::vector<std::string>{"error: table Lifes already exists"});
    EXPECT_EQ(Rows(SavePath(), "SELECT name FROM sqlite_master WHERE name <> 'sqlite_sequence'"),
              (std::vector<std::string>{"Lifes"}));
    EXPECT_EQ(Rows(SavePath(), "SELECT count(*) FROM Lifes"), (std::vector<std::string>{"0"}));
}

TEST_F(StartScriptTest, ReadsTheDeviceFiguresBeforeTheFirstFrame) {
    // Three different numbers, so figures stored in the wrong static would be noticed.
    tv::Device::SetGraphicsMemorySize(700);
    tv::Device::SetSystemMemorySize(2100);
    tv::Device::SetProcessorCount(4);
    LoadScene("MainScene");
    EXPECT_EQ(Ok("static StartScript.SystemMemory")["value"], 0) << "not yet: they are read before the first frame";
    Step();
    EXPECT_EQ(Ok("static StartScript.GraphicsMemory")["value"], 700);
    EXPECT_EQ(Ok("static StartScript.SystemMemory")["value"], 2100);
    EXPECT_EQ(Ok("static StartScript.ProcessCoreCount")["value"], 4);
}

// Without a save folder the menu still comes up: both start-up blocks log and go on.
TEST_F(StartScriptTest, AFailingSaveSetUpIsLoggedAndTheMenuStaysUsable) {
    // A plain file at this path keeps the folder from being created. The stream is a temporary, so
    // it is closed and the file in place before the game starts.
    std::ofstream(dataDir() + "/StreamingAssets") << "a file where the save folder should be";
    StartGame();
    ASSERT_EQ(ErrorLines().size(), 2u) << ::testing::PrintToString(LogLines());
    EXPECT_EQ(DbScript::ConnectionString, SavePath()) << "set before the failure";
    Ok("click Canvas/PlayButton");
    Step();
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(StartScriptTest, PlayLeavesForTheLoadingScreenInTheNextFrame) {
    StartGame();
    Ok("click Canvas/PlayButton");
    // Checked before the step, because the count belongs to the menu scene, which the step leaves.
    EXPECT_EQ(Plays("Canvas"), 1);
    Step();
    EXPECT_EQ(Scene(), "Loading") << "at once, not after the 2 s of its timed sequence";
}

TEST_F(StartScriptTest, PlayAndDeveloperCarryOnAfterAFailedClick) {
    StartGame();
    // Without an audio source the click sound cannot be played, yet both buttons still have to do
    // their work.
    Ok("set Menu StartScript.CanvasAudio null");
    Ok("click Canvas/DeveloperButton");
    EXPECT_TRUE(Shown("Canvas/DeveloperPanel"));
    Ok("click Canvas/PlayButton");
    // The total for both clicks; the start on a new save has logged nothing.
    EXPECT_EQ(ErrorLines().size(), 2u) << ::testing::PrintToString(LogLines());
    Step();
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(StartScriptTest, DeveloperOnAnExistingSaveLogsSQLitesMessageAndShowsThePanel) {
    StartGame();
    tv::Log::Clear();
    EXPECT_FALSE(Shown("Canvas/DeveloperPanel"));
    Ok("click Canvas/DeveloperButton");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"error: table Lifes already exists"});
    EXPECT_TRUE(Shown("Canvas/DeveloperPanel"));
    Ok("click Canvas/DeveloperPanel/Window/CloseButton");
    EXPECT_FALSE(Shown("Canvas/DeveloperPanel"));
    // One sound for opening the panel and one for closing it.
    EXPECT_EQ(Plays("Canvas"), 2);
}

TEST_F(StartScriptTest, DeveloperOnAFileWithoutTablesCreatesThem) {
    StartGame();
    fs::remove(SavePath());
    // Connecting again after the removal gives Developer a database without tables. The log is
    // cleared afterwards so that just Developer's own lines are compared.
    DbScript::DataBaseConnection();
    tv::Log::Clear();
    Ok("call Menu StartScript.Developer");
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    EXPECT_EQ(Stored(SaveValue::Lifecount), "2");
    EXPECT_TRUE(Shown("Canvas/DeveloperPanel"));
}

TEST_F(StartScriptTest, QuitYesEndsTheRunHalfASecondAfterThePress) {
    StartGame();
    Ok("click Canvas/QuitButton");
    EXPECT_TRUE(Shown("Canvas/QuitPanel"));
    Ok("click Canvas/QuitPanel/Window/YesButton");
    EXPECT_EQ(Plays("Canvas"), 2) << "the click starts at the press";
    // Stops two frames short of the half second: at 60 frames a second that is 28 frames, and the
    // two steps below complete the 30.
    StepSeconds(0.5 - 2 * dt);
    EXPECT_FALSE(tv::Application::quitRequested());
    Step(2);
    EXPECT_TRUE(tv::Application::quitRequested());
}

TEST_F(StartScriptTest, QuitThenNoLeavesTheMenuAsItWasWithTwoClicks) {
    StartGame();
    Ok("click Canvas/QuitButton");
    Ok("click Canvas/QuitPanel/Window/NoButton");
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
    EXPECT_EQ(Plays("Canvas"), 2);
    // Twice the delay of a confirmed quit, so one still pending would have ended the run by now.
    StepSeconds(1);
    EXPECT_FALSE(tv::Application::quitRequested());
    EXPECT_EQ(Scene(), "MainScene");
}

TEST_F(StartScriptTest, PromotionButtonsOpenTheirStorePagesWithAClick) {
    struct Case {
        const char* button;
        const char* url;
    };
    const Case cases[] = {
        {"Canvas/MoreGames/ThornkeepButton", ThornkeepPageUrl},
        {"Canvas/MoreGames/QuillmarshButton", QuillmarshPageUrl},
    };
    StartGame();
    int clicks = 0;
    for (const Case& c : cases) {
        Ok(std::string("click ") + c.button);
        EXPECT_EQ(tv::Device::lastOpenedUrl(), c.url) << c.button;
        // The menu is not reloaded between the clicks, so the count keeps adding up: 1 after the
        // first button, 2 after the second.
        EXPECT_EQ(Plays("Canvas"), ++clicks) << c.button;
    }
    // If the two addresses were equal, the loop could not tell a swapped pair of buttons. The
    // std::string makes this compare the text, not the pointers.
    EXPECT_NE(std::string(ThornkeepPageUrl), QuillmarshPageUrl);
}

}  // namespace
}  // namespace tvtest
