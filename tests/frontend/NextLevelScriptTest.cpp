/*
 * Checks the NextLevel scene, which waits two seconds and then shows the announcement, the button
 * to go on and, when due, the rating request. Arrive puts the level into both the save and
 * LoadingScript::Level before loading the scene. Tests then step past the wait, click, and compare
 * what is shown with the stored rating, the last opened page and the click sounds. Failures are
 * provoked by dropping the RatingController table, and the moment of the drop decides whether the
 * reading or the writing of the rating fails.
 */
#include "FrontEndFixture.h"
#include "frontend/StorePages.h"
#include "platform/device/Device.h"

namespace tvtest {
namespace {

constexpr const char* kHead = "Canvas/AlertObject/HeadText";
constexpr const char* kNews = "Canvas/AlertObject/NewsText";

class NextLevelScriptTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The play scene binds the button sound before a level can be won.
        Ok(R"(setstatic GameSceneAudioSourceClips.ButtonAudio "CanvasSound/Button Click Sound")");
    }
    /// A won level: the save and LoadingScript.Level hold the level about to be played.
    void Arrive(int level, int rated = 0) {
        SeedSave(level, 0, rated);
        // Set by hand because no Loading scene runs here to copy the stored level into the static.
        LoadingScript::Level = level;
        LoadScene("NextLevel");
    }
};

TEST_F(NextLevelScriptTest, ShowsNothingUntilTwoSecondsHavePassed) {
    // Level 3 without a rating makes the rating request due as well, so all three objects can be
    // checked before and after the wait.
    Arrive(3);
    // The wait begins in the scene's first frame: at 60 frames a second it ends in frame 121.
    Step(120);
    EXPECT_FALSE(Shown("Canvas/AlertObject"));
    EXPECT_FALSE(Shown("Canvas/ButtonSaveNow"));
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    Step();
    EXPECT_TRUE(Shown("Canvas/AlertObject"));
    EXPECT_TRUE(Shown("Canvas/ButtonSaveNow"));
    EXPECT_TRUE(Shown("Canvas/RatePanel"));
}

struct AnnouncementCase {
    const char* name;
    int level;
    const char* head;
    const char* news;
    float newsSize;
    // Whether the headline is expected in opaque white, which is the case just for the AllWon row.
    bool white;
};

class AnnouncementTest : public NextLevelScriptTest, public ::testing::WithParamInterface<AnnouncementCase> {};

TEST_P(AnnouncementTest, AnnouncesTheLevelAboutToBePlayed) {
    const AnnouncementCase& c = GetParam();
    Arrive(c.level);
    // A little over the two-second wait, so the result does not hang on the exact frame in which
    // it ends.
    StepSeconds(2.1);
    EXPECT_EQ(Text(kHead), c.head);
    EXPECT_EQ(Text(kNews), c.news);
    EXPECT_EQ(FontSize(kNews), c.newsSize);
    const auto color = Ok(std::string("get ") + kHead + " Text.color")["value"];
    // Comparing two booleans lets one line check both directions: white where expected, and any
    // other colour elsewhere.
    EXPECT_EQ(color == nlohmann::json::array({1.0, 1.0, 1.0, 1.0}), c.white) << color.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AnnouncementTest,
    ::testing::Values(AnnouncementCase{"AfterTheDemo", 1, "Alert..", "1 person has been trapped zombies place...", 30, false},
                      AnnouncementCase{"Second", 2, "Alert..", "2 peoples has been trapped zombies place...", 30, false},
                      AnnouncementCase{"Last", 16, "Alert..", "16 peoples has been trapped zombies place...", 30, false},
                      AnnouncementCase{"AllWon", 17, "you Won...",
                                       "you have completed Game...Do you want to play, Save 16 Peoples...", 25, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextLevelScriptTest, AsksForARatingOnlyFromLevelTwoUntilRated) {
    struct Case {
        int level;
        int rated;
        bool asked;
    };
    // Level 1 is not asked even though unrated; at 2 and 17 the stored rating alone makes the
    // difference.
    const Case cases[] = {{1, 0, false}, {2, 0, true}, {2, 1, false}, {17, 0, true}, {17, 1, false}};
    for (const Case& c : cases) {
        Arrive(c.level, c.rated);
        StepSeconds(2.1);
        EXPECT_EQ(Shown("Canvas/RatePanel"), c.asked) << "level " << c.level << ", rated " << c.rated;
        // The next case seeds a new file, so its rating cannot come from this one.
        std::filesystem::remove(SavePath());
    }
}

TEST_F(NextLevelScriptTest, RateNowStoresOneOpensTheRatePageAndNeverAsksAgain) {
    Arrive(2);
    StepSeconds(2.1);
    Ok("click Canvas/RatePanel/Window/RateNowButton");
    EXPECT_EQ(Stored(SaveValue::Rated), "1");
    EXPECT_EQ(tv::Device::lastOpenedUrl(), RatePageUrl);
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    EXPECT_EQ(Plays("Canvas"), 1);
    EXPECT_EQ(Ok("get Director NextLevelScript.ConnectionString")["value"], SavePath());

    // Only the static moves on. The save keeps its rating of 1, which is what must hold the panel
    // back on this second visit.
    LoadingScript::Level = 3;
    LoadScene("NextLevel");
    StepSeconds(2.1);
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
}

TEST_F(NextLevelScriptTest, RateLaterClosesTheRequestUntilTheNextWonLevel) {
    Arrive(2);
    StepSeconds(2.1);
    Ok("click Canvas/RatePanel/Window/LaterButton");
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    EXPECT_EQ(Stored(SaveValue::Rated), "0");
    EXPECT_EQ(tv::Device::lastOpenedUrl(), "");
    EXPECT_EQ(Plays("Canvas"), 1);

    // The same save is used again: Later left the rating at 0, so the request has to return.
    LoadScene("NextLevel");
    StepSeconds(2.1);
    EXPECT_TRUE(Shown("Canvas/RatePanel"));
}

TEST_F(NextLevelScriptTest, SaveNowLeavesForTheLoadingScreen) {
    Arrive(1);
    StepSeconds(2.1);
    Ok("click Canvas/ButtonSaveNow");
    // Read before the step, since plays are counted from the scene's load and the step leaves this
    // scene.
    EXPECT_EQ(Plays("Canvas"), 1);
    Step();
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(NextLevelScriptTest, AnUnreadableRatingStillLetsThePlayerGoOn) {
    Arrive(5);
    // Dropped after the scene has loaded but before the wait is over, so the rating can no longer
    // be read when the request would be due.
    Exec(SavePath(), "DROP TABLE RatingController");
    StepSeconds(2.1);
    ASSERT_EQ(ErrorLines().size(), 1u) << ::testing::PrintToString(LogLines());
    EXPECT_NE(ErrorLines()[0].find("RatingController"), std::string::npos) << ErrorLines()[0];
    EXPECT_FALSE(Shown("Canvas/RatePanel"));
    EXPECT_TRUE(Shown("Canvas/AlertObject"));
    EXPECT_TRUE(Shown("Canvas/ButtonSaveNow"));
}

TEST_F(NextLevelScriptTest, AFailedRatingWriteKeepsTheRequestAndOpensNothing) {
    Arrive(2);
    StepSeconds(2.1);
    // Dropped once the panel is up: the reading has already succeeded, and it is the write behind
    // the click that fails.
    Exec(SavePath(), "DROP TABLE RatingController");
    EXPECT_NE(Failed("click Canvas/RatePanel/Window/RateNowButton").find("RatingController"), std::string::npos);
    EXPECT_EQ(ErrorLines().size(), 1u) << ::testing::PrintToString(LogLines());
    // The write has to come before opening the page and closing the panel, so its failure leaves
    // both undone.
    EXPECT_EQ(tv::Device::lastOpenedUrl(), "");
    EXPECT_TRUE(Shown("Canvas/RatePanel"));
}

}  // namespace
}  // namespace tvtest
