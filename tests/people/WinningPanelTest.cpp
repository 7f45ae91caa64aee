// The winning panel: its texts, the two timetables of its reveal, a pause holding it, and its
// last button, which saves the next level and goes to the scene between levels.
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/LoadingScript.h"
#include "people/WinningPanelScript.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerFixture.h"
#include "savedata/SaveFixture.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

using nlohmann::json;

// The order matters: LoadPanel() builds the children in this order and hangs the three texts under
// positions 1, 8 and 10 (PeopleGo, LevelGO, KilledZombies). A name inserted before one of them
// puts its text under the wrong piece, and the text paths then lead nowhere.
const std::vector<std::string> kPieces = {"BatchImage",    "PeopleGo",    "BlastImage",    "HeyGo",
                                          "YouGo",         "WinGo",       "SymbolGo",      "PromotedGo",
                                          "LevelGO",       "NextBtn",     "KilledZombies", "AwesomeGo",
                                          "AwesomeSymbol", "CompletedGo", "TarnvaleGo",    "MeetAgainGo"};

class WinningPanel : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        // The kill count is static and outlives a test, so it is kept here and put back in
        // TearDown().
        saved_ = Player::KilledEnemy;
    }
    void TearDown() override {
        Player::KilledEnemy = saved_;
        LoadingScript::Level = 0;
        SaveTest::TearDown();
    }

    /// A hidden panel with every piece hidden, and the three texts under their pieces.
    void LoadPanel() {
        json children = json::array();
        json script = {{"type", "WinningPanelScript"}};
        for (const std::string& p : kPieces) {
            json piece = {{"name", p}, {"active", false}};
            // The script has one field per piece, named like the piece and holding its scene path.
            script[p] = "Panel/" + p;
            children.push_back(piece);
        }
        auto text = [](const char* name) {
            return json{{"name", name}, {"components", {{{"type", "Text"}}}}};
        };
        // The positions count from 0 in kPieces and must follow it when it changes.
        children[1]["children"] = {text("peopleSavedText")};
        children[10]["children"] = {text("KilledEnemyText")};
        children[8]["children"] = {text("LevelText")};
        script["peopleSavedText"] = "Panel/PeopleGo/peopleSavedText";
        script["KilledEnemyText"] = "Panel/KilledZombies/KilledEnemyText";
        script["LevelText"] = "Panel/LevelGO/LevelText";
        // The panel is loaded inactive, so the reveal starts when a test activates it and the
        // seconds in the timetables count from that call.
        json panel = {{"name", "Panel"}, {"active", false}, {"components", {script}}, {"children", children}};
        LoadSceneText(json{{"scene", "PanelTest"}, {"objects", {panel}}}.dump());
    }
    std::string TextOf(const std::string& path) {
        // Neither the object nor its text is checked for null, so the path must name a text that
        // LoadPanel() made.
        return app::Automation::ResolvePath(path)->GetComponent<tv::Text>()->text;
    }
    /// The pieces shown, sorted by name.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const std::string& p : kPieces) {
            if (app::Automation::ResolvePath("Panel/" + p)->activeSelf()) out.push_back(p);
        }
        // Sorting makes the result independent of the order in kPieces; an expected list has to be
        // sorted the same way.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    int saved_ = 0;
};

struct RevealCase {
    // Counts from 0, while the text shown to the player counts from 1: level 5 reads "Level 6".
    int level;
    const char* saved;
    const char* levelText;
    /// Each piece and the second it appears, in order.
    std::vector<std::pair<const char*, double>> timetable;
};

// Eleven pieces at an even 1.6 s, so the last comes at 11 × 1.6 = 17.6 s.
std::vector<std::pair<const char*, double>> Win() {
    return {{"HeyGo", 1.6},      {"YouGo", 3.2},       {"WinGo", 4.8},       {"SymbolGo", 6.4},
            {"PromotedGo", 8.0}, {"LevelGO", 9.6},     {"BlastImage", 11.2}, {"KilledZombies", 12.8},
            {"PeopleGo", 14.4},  {"BatchImage", 16.0}, {"NextBtn", 17.6}};
}
std::vector<std::pair<const char*, double>> Completed() {
    return {{"AwesomeGo", 1.8},   {"AwesomeSymbol", 3.6}, {"CompletedGo", 5.4},    {"TarnvaleGo", 7.2},
            {"MeetAgainGo", 9.0}, {"BlastImage", 10.6},   {"KilledZombies", 12.2}, {"PeopleGo", 13.8},
            {"BatchImage", 15.4}, {"NextBtn", 17.0}};
}

class Reveal : public WinningPanel, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(Reveal, FillsTheTextsAtOnceAndShowsEachPieceOnTime) {
    const RevealCase& c = GetParam();
    // Level and kill count must be in place before the panel is activated, because the texts are
    // compared right after that call, with no frame in between.
    LoadingScript::Level = c.level;
    Player::KilledEnemy = 42;  // every zombie since the program started
    LoadPanel();
    app::Automation::ResolvePath("Panel")->SetActive(true);

    EXPECT_EQ(TextOf("Panel/PeopleGo/peopleSavedText"), c.saved);
    EXPECT_EQ(TextOf("Panel/KilledZombies/KilledEnemyText"), "Zombies Killed - 42");
    EXPECT_EQ(TextOf("Panel/LevelGO/LevelText"), c.levelText);
    EXPECT_TRUE(Shown().empty());

    double now = 0;
    std::vector<std::string> expected;
    for (const auto& [piece, at] : c.timetable) {
        // Each piece is checked 0.05 s before and after its time. For HeyGo at 1.6 s the clock
        // goes to 1.55, then to 1.65; for YouGo at 3.2 s it then moves 3.15 - 1.65 = 1.5 s.
        // Comparing the whole list also catches a piece that comes early or vanishes.
        StepSeconds(at - 0.05 - now);
        EXPECT_EQ(Shown(), expected) << "just before " << piece << " at " << at << " s";
        StepSeconds(0.1);
        now = at + 0.05;
        expected.push_back(piece);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Shown(), expected) << "just after " << piece << " at " << at << " s";
    }
    StepSeconds(5);
    // The count is enough here, as the last round of the loop has already compared the names.
    EXPECT_EQ(Shown().size(), c.timetable.size()) << "nothing more, nothing hidden again";
}

// Levels 16 and 17 stand on either side of the change from the one timetable to the other. Level 0
// is the odd one for the saved people: it shows 1, where the other cases show the level number
// itself.
INSTANTIATE_TEST_SUITE_P(WinningPanel, Reveal,
                         ::testing::Values(RevealCase{0, "Saved People - 1", "Level 1", Win()},
                                           RevealCase{5, "Saved People - 5", "Level 6", Win()},
                                           RevealCase{16, "Saved People - 16", "Level 17", Win()},
                                           RevealCase{17, "Saved People - 17", "Level 18", Completed()}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The reveal gets 1 s before the pause and 0.7 s after it, 1.7 s in all, which is past HeyGo at
// 1.6 s and short of YouGo at 3.2 s. Had the 5 s of the pause counted, three pieces would already
// be up when it ends.
TEST_F(WinningPanel, APauseHoldsTheReveal) {
    LoadPanel();
    tv::Object& panel = *app::Automation::ResolvePath("Panel");
    panel.SetActive(true);
    StepSeconds(1);
    tv::Time::timeScale = 0;
    StepSeconds(5);
    tv::Time::timeScale = 1;
    EXPECT_TRUE(Shown().empty());
    StepSeconds(0.7);
    EXPECT_EQ(Shown(), std::vector<std::string>{"HeyGo"});
}

struct NextCase {
    int level;
    bool saveWorks;
    int levelAfter;
    const char* scene;  // afterwards
    // Compared only when saveWorks is true; the failing case has no table left to read.
    int stored;         // Levels.UnlockLevels afterwards
};

class LevelComplete : public PlayerTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(LevelComplete, SavesTheNextLevelAndGoesToTheSceneBetweenLevels) {
    const NextCase& c = GetParam();
    Start(c.level);
    // The current level is stored first, so the higher number read back at the end can only come
    // from the call under test.
    SaveStore::Write(SaveValue::UnlockLevels, c.level, DbScript::ConnectionString, EncryptandDecrypt());
    // Dropping the table makes the save fail. It has to follow the write above, which needs the
    // table.
    if (!c.saveWorks) Exec(SavePath(), "DROP TABLE Levels");

    // Command() hands back the whole answer, which is needed here because one case expects "ok" to
    // be false.
    const json answer = Command("call Player Player.LevelComplete");
    EXPECT_EQ(answer["ok"], c.saveWorks) << answer.dump();
    EXPECT_EQ(LoadingScript::Level, c.levelAfter) << "raised in memory whatever the save does";
    // The scene is looked at after a full frame. With the broken save it is still "PlayerTest", so
    // a failed save also keeps the player from moving on, although the level in memory has gone
    // from 3 to 4.
    Step();
    EXPECT_EQ(Ok("scene")["scene"], c.scene);
    if (c.saveWorks) {
        EXPECT_EQ(
            SaveStore::ReadInt(SaveValue::UnlockLevels, DbScript::ConnectionString, EncryptandDecrypt()),
            c.stored);
        EXPECT_TRUE(ErrorLines().empty());
    } else {
        // The error has to reach the caller and name the missing table.
        EXPECT_NE(answer.value("error", "").find("Levels"), std::string::npos) << answer.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(WinningPanel, LevelComplete,
                         ::testing::Values(NextCase{0, true, 1, names::NextLevel, 1},
                                           NextCase{16, true, 17, names::NextLevel, 17},
                                           NextCase{3, false, 4, "PlayerTest", 0}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.saveWorks ? "" : "WithABrokenSave");
                         });

}  // namespace
}  // namespace tvtest
