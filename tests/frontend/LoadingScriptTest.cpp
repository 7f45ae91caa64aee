/*
 * Drives the Loading scene frame by frame and checks its captions, background picture, start
 * panel, progress bar and the change to GameScene. Tests that need a save write it with SeedSave
 * first, because the scene's set-up reads the level and the picture index from it. Enter then
 * loads the scene and runs one frame, after which texts, sprites and stored values can be
 * compared. The static LoadingScript::Level outlives a scene load, so tests that care about its
 * earlier value set it themselves. Timing is counted in frames for the texts and the scene change,
 * but in game seconds for the start panel.
 */
#include <map>
#include <set>

#include "FrontEndFixture.h"
#include "frontend/StorePages.h"
#include "platform/device/Device.h"

namespace tvtest {
namespace {

constexpr const char* kLevelText = "Canvas/Caption/LevelText";
constexpr const char* kPeopleText = "Canvas/Caption/SavedEnemyText";
constexpr const char* kLoadingText = "Canvas/Progress/LoadingText";
constexpr const char* kBar = "Canvas/Progress/BarFrame/LoadRender";
constexpr const char* kPicture = "Canvas/LoadingImgPanel";
constexpr const char* kScenePicture = "loading/dusk-town";  // what the scene shows before any change

class LoadingScriptTest : public FrontEndTest {
protected:
    /// Enters the loading screen as the menu's Play does and runs its first frame.
    void Enter() {
        LoadScene("Loading");
        // This is frame 1 of the scene, so later step counts start from it: Step(697) after Enter
        // ends in frame 698.
        Step();
    }
    std::string Picture() { return Ok(std::string("get ") + kPicture + " Image.sprite")["value"].get<std::string>(); }
    // Asks the component for its own list, so the expected names follow the scene's data; `i`
    // counts from 0 like the stored Image value.
    std::string SpriteImage(int i) { return Ok("get Loader LoadingScript.SpriteImages")["value"][i].get<std::string>(); }
    // Horizontal scale of the bar, which the frame-count test expects to equal the loading
    // counter.
    float BarScale() { return Ok(std::string("get ") + kBar)["object"]["scale"][0].get<float>(); }
};

struct CaptionCase {
    const char* name;
    int level;
    const char* caption;
    const char* people;
    float fontSize;  ///< of both texts; 0: as the scene sets them
};

class LoadingCaptionTest : public LoadingScriptTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(LoadingCaptionTest, ShowsTheStoredLevelsCaption) {
    const CaptionCase& c = GetParam();
    SeedSave(c.level);
    LoadingScript::Level = 3;  // whatever the process held before
    Enter();
    // None of the cases uses level 3, so a value left over from before the scene would fail here.
    EXPECT_EQ(Ok("static LoadingScript.Level")["value"], c.level);
    EXPECT_EQ(Text(kLevelText), c.caption);
    EXPECT_EQ(Text(kPeopleText), c.people);
    if (c.fontSize > 0) {
        EXPECT_EQ(FontSize(kLevelText), c.fontSize);
        EXPECT_EQ(FontSize(kPeopleText), c.fontSize);
    } else {
        // The scene's size is only bounded from below; 40 is far enough from the 20 of the AllDone
        // case to tell a changed text from an untouched one.
        EXPECT_GT(FontSize(kLevelText), 40.0f) << "the scene's own size";
    }
    EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(LogLines());
}

// The rows cover the edges of the wording: singular for 0 and 1, plural from 2, and a text of its
// own at 17, which still names 16. Strings are compared character for character, including the
// leading blank in the Demo row.
INSTANTIATE_TEST_SUITE_P(Levels, LoadingCaptionTest,
                         ::testing::Values(CaptionCase{"Demo", 0, "Demo Level", " 1 Person need to be Save.!", 0},
                                           CaptionCase{"One", 1, "Level 1", "1 Person need to be Save.!", 0},
                                           CaptionCase{"Two", 2, "Level 2", "2 Peoples need to be Save.!", 0},
                                           CaptionCase{"Sixteen", 16, "Level 16", "16 Peoples need to be Save.!", 0},
                                           CaptionCase{"AllDone", 17, "you have completed Game...",
                                                       "Do you want to play, Save 16 Peoples...", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScriptTest, AStoredLevelSeventeenGoesOnIntoThePlaySceneAsTheLastLevel) {
    SeedSave(17, 2);
    Enter();
    EXPECT_EQ(Text(kLevelText), "you have completed Game...");
    EXPECT_EQ(Picture(), SpriteImage(2)) << "a level above 16 still shows a picture";
    // Enter ran frame 1, so this ends in frame 698, the last one in Loading; the single step after
    // it is the 699th and changes the scene.
    Step(697);
    EXPECT_EQ(Scene(), "Loading");
    Step();
    ASSERT_EQ(Scene(), "GameScene");
    Step();  // the play scene's first frame: the player's set-up
    // The static level stays 17 while TotalMissions is 16: the limit is applied for play, without
    // changing the level itself.
    EXPECT_EQ(Ok("static LoadingScript.Level")["value"], 17);
    EXPECT_EQ(Ok("get #PlayerHeadGo Player.LevelName")["value"], 17);
    EXPECT_EQ(Ok("get #PlayerHeadGo Player.TotalMissions")["value"], 16) << "played as the last level";
    EXPECT_EQ(Ok("static Player.bushEnemyCount")["value"], 6);
    EXPECT_EQ(Ok("static Player.DynamicEnemyCount")["value"], 12);
    const nlohmann::json counter = Ok("get #PlayerHeadGo Player.txtPeopleSaveCount")["value"];
    // The reference may be reported as an object with a path or as a plain path string; both are
    // reduced to the path that Text needs.
    const std::string counterPath = counter.is_object() ? counter["path"].get<std::string>() : counter.get<std::string>();
    EXPECT_EQ(Text(counterPath), "0/16");
    EXPECT_EQ(Stored(SaveValue::UnlockLevels), "17") << "the level stays stored as it was";
    EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(LogLines());
}

TEST_F(LoadingScriptTest, LevelsZeroAndOneKeepThePictureAndTheStoredIndex) {
    for (int level : {0, 1}) {
        SeedSave(level, 3);
        Enter();
        EXPECT_EQ(Picture(), kScenePicture) << "level " << level;
        EXPECT_EQ(Stored(SaveValue::Image), "3") << "level " << level;
        // Without the file the next pass seeds a new save, so nothing stored for level 0 can carry
        // over to level 1.
        std::filesystem::remove(SavePath());
    }
}

TEST_F(LoadingScriptTest, FromLevelTwoThePicturesRotateAndTheIndexWrapsAfterFive) {
    // Index 5 is the last of six pictures. The first entry shows picture 5 and stores 0 instead of
    // 6.
    SeedSave(2, 5);
    Enter();
    EXPECT_EQ(Picture(), SpriteImage(5));
    EXPECT_EQ(Stored(SaveValue::Image), "0");

    // No reseeding here: this entry has to read the 0 written by the first one, show picture 0 and
    // store 1.
    Enter();
    EXPECT_EQ(Picture(), SpriteImage(0));
    EXPECT_EQ(Stored(SaveValue::Image), "1");
}

TEST_F(LoadingScriptTest, TheSixPicturesAreDistinctSprites) {
    LoadScene("Loading");
    auto names = Ok("get Loader LoadingScript.SpriteImages")["value"].get<std::vector<std::string>>();
    ASSERT_EQ(names.size(), 6u);
    // A set drops duplicates, so six remaining entries mean six different names. Names are
    // compared here, not pixels.
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 6u);
}

TEST_F(LoadingScriptTest, AStoredIndexOutsideThePicturesStopsTheSetUpBeforeAdvancing) {
    // Valid indices run from 0 to 5, which makes 6 the first one past the end.
    SeedSave(4, 6);
    Enter();
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("background index 6"), std::string::npos) << ErrorLines()[0];
    EXPECT_EQ(Stored(SaveValue::Image), "6");
    EXPECT_EQ(Picture(), kScenePicture);
    EXPECT_EQ(Text(kLevelText), "Tarnvale") << "texts not yet set keep their scene values";
    EXPECT_FALSE(Shown("Canvas/StartPanel"));
}

TEST_F(LoadingScriptTest, AnUnreadableLevelKeepsTheOldLevelButStillEntersThePlayScene) {
    SeedSave(7);
    // Written by direct SQL instead of Store, so the text skips the encryption and reading it back
    // fails.
    Exec(SavePath(), "UPDATE Levels SET UnlockLevels = 'not base64!' WHERE id = 1");
    // Differs from the stored 7, so finding 4 afterwards shows that the failed read left the
    // static alone.
    LoadingScript::Level = 4;
    Enter();
    ASSERT_EQ(ErrorLines().size(), 1u) << ::testing::PrintToString(LogLines());
    EXPECT_EQ(LoadingScript::Level, 4);
    EXPECT_EQ(Text(kLevelText), "Tarnvale");
    EXPECT_FALSE(Shown("Canvas/StartPanel")) << "not shown by the code, and no timed hiding";
    EXPECT_EQ(Text(kLoadingText), "Loading Pistol Bulets...") << "the counter runs regardless";
    Step(697);
    EXPECT_EQ(Scene(), "Loading");
    Step();
    EXPECT_EQ(Scene(), "GameScene");
}

TEST_F(LoadingScriptTest, TheStartPanelShowsForSevenSecondsOfGameTime) {
    SeedSave(1);
    dt = 0.005;  // 699 frames last only 3.5 s here: the panel is still up at the end
    Enter();
    EXPECT_TRUE(Shown("Canvas/StartPanel"));
    Step(697);
    EXPECT_TRUE(Shown("Canvas/StartPanel"));

    LoadScene("Loading");
    dt = 0.25;
    Step();
    EXPECT_TRUE(Shown("Canvas/StartPanel"));
    Step(27);  // 6.75 s after the first frame
    EXPECT_TRUE(Shown("Canvas/StartPanel"));
    // The 28th step after the first frame makes 28 × 0.25 = 7 s, when the panel goes. A quarter
    // second is exact in binary, so no rounding blurs the limit.
    Step();
    EXPECT_FALSE(Shown("Canvas/StartPanel"));
}

// The counter is 2 in the first frame, so frame k shows counter k + 1.
struct CountCase {
    const char* name;
    // Length of one frame in seconds. The expected frames are the same for both cases, which shows
    // that the counter follows frames and not time.
    double dt;
};

class LoadingCountTest : public LoadingScriptTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LoadingCountTest, EachTextOnceInOrderAndThePlaySceneInThe699thFrame) {
    SeedSave(3);
    dt = GetParam().dt;
    LoadScene("Loading");
    std::map<int, std::string> changes;  // frame of the scene -> text shown from it
    // Read before the first frame, so the scene's own text is the starting point and the first
    // text set by the code is recorded as a change in frame 1.
    std::string last = Text(kLoadingText);
    for (int frame = 1; frame <= 698; ++frame) {
        Step();
        ASSERT_EQ(Scene(), "Loading") << "frame " << frame;
        // The scale runs from 2 in frame 1 to 699 in frame 698. ASSERT ends the test at the first
        // wrong frame instead of reporting hundreds.
        ASSERT_EQ(BarScale(), static_cast<float>(frame + 1)) << "frame " << frame;
        // Adds an entry just when the text differs from the previous frame's, so a text that came
        // back later would appear in the map a second time.
        if (std::string now = Text(kLoadingText); now != last) changes[frame] = last = now;
    }
    // Comparing the whole map checks wording, order and frame together. The entry at 100, for
    // instance, means the text changes when the counter reaches 101.
    EXPECT_EQ(changes, (std::map<int, std::string>{{1, "Loading Pistol Bulets..."},
                                                   {100, "Loading Shotgun Bulets..."},
                                                   {200, "Loading Health Drink..."},
                                                   {300, "Checking Graphics..."},
                                                   {400, "Loading Graphics..."},
                                                   {500, "Loading Player..."},
                                                   {600, "Loading Scene..."},
                                                   {670, "Get Ready..."}}));
    Step();
    EXPECT_EQ(Scene(), "GameScene") << "requested in the 699th frame";
}

// The 699 frames last about 11.65 s in the first case and 69.9 s in the second.
INSTANTIATE_TEST_SUITE_P(FrameTimes, LoadingCountTest,
                         ::testing::Values(CountCase{"Sixtieth", 1.0 / 60.0}, CountCase{"Tenth", 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScriptTest, QuillmarshButtonOpensItsStorePage) {
    SeedSave(0);
    Enter();
    Ok("click Canvas/QuillmarshButton");
    EXPECT_EQ(tv::Device::lastOpenedUrl(), QuillmarshPageUrl);
}

}  // namespace
}  // namespace tvtest
