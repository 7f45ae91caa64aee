// Defeat and the level's end: a death opens the lose panel 2 s of game time later with the lives
// in the save, once; an unreadable save ends the sequence with an error; coming back; winning a
// level stores the next one.
#include "SurvivalFixture.h"

namespace tvtest {
namespace {

// The lives in the save before the death and what the lose panel must then show. With none left
// the use-lives part is hidden and the text carries no count.
struct LivesCase {
    const char* name;
    int stored;
    bool useLifesShown;
    const char* text;  // LifeCountText afterwards
};

class DeathWithLives : public SurvivalTest, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(DeathWithLives, OpensTheLosePanelTwoSecondsLater) {
    const LivesCase& c = GetParam();
    // The save is filled before the level begins; the test also checks at the end that opening the
    // panel has not spent a life.
    StoreLives(c.stored);
    Begin();
    PlayerHealth().TakeDamage(100);
    ASSERT_TRUE(player().Dead);
    // The two steps stand on either side of the 2 second delay: still closed at 1.98, open at
    // 2.02. The margin allows for the length of a frame.
    StepSeconds(1.98);
    EXPECT_FALSE(LosePanelShown());
    StepSeconds(0.04);
    ASSERT_TRUE(LosePanelShown());
    EXPECT_EQ(Obj("Panels/LosePanel/UseLifes").activeSelf(), c.useLifesShown);
    EXPECT_EQ(LifeCountText(), c.text);
    EXPECT_EQ(tv::Time::timeScale, 1) << "the game goes on behind the lose panel";
    EXPECT_EQ(StoredLives(), c.stored) << "only read";
}

INSTANTIATE_TEST_SUITE_P(Player, DeathWithLives,
                         ::testing::Values(LivesCase{"TwoLives", 2, true, "2Lifes more..."},
                                           LivesCase{"OneLife", 1, true, "1Lifes more..."},
                                           LivesCase{"NoLifeLeft", 0, false, "as designed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurvivalTest, HitsOnADeadPlayerStartNoSecondSequence) {
    StoreLives(2);
    Begin();
    PlayerHealth().TakeDamage(100);
    // The check on the trigger below means something only once the first "Dead" has been used up.
    Step(10);  // the death animation took the trigger
    StepSeconds(1);
    PlayerHealth().TakeDamage(30);
    EXPECT_FALSE(player().anim->GetBool("Dead")) << "no second death trigger";
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 0);
    StepSeconds(1);
    ASSERT_TRUE(LosePanelShown());
    Panels().CloseLosePanel();
    // The second hit came 1 second before the panel opened. A sequence started by it would be due
    // 2 seconds after that hit, and 1 + 1.5 = 2.5 seconds have now passed, so the panel would be
    // open again.
    StepSeconds(1.5);
    EXPECT_FALSE(LosePanelShown());
}

TEST_F(SurvivalTest, TheLoseSequenceWaitsWhileTimeIsStopped) {
    StoreLives(2);
    Begin();
    PlayerHealth().TakeDamage(100);
    Panels().Pause();
    // Longer than the whole delay, so a sequence running on real time would have opened the panel
    // by now.
    StepSeconds(5);
    EXPECT_FALSE(LosePanelShown());
    Panels().Resume();
    // Time was stopped right after the hit, so the delay still has to run almost in full.
    StepSeconds(2.02);
    EXPECT_TRUE(LosePanelShown());
}

TEST_F(SurvivalTest, LivesThatAreNotANumberEndTheSequenceWithAnErrorAndThePauseMenuStillLeaves) {
    // The word is encrypted like the other stored values, so the reading gets as far as turning
    // "two" into a number and fails there.
    Exec(SavePath(),
         "UPDATE Lifes SET Lifecount = '" + EncryptandDecrypt().EnryptString("two") + "' WHERE id = 1");
    Begin();
    PlayerHealth().TakeDamage(100);
    StepSeconds(2.5);
    EXPECT_FALSE(LosePanelShown());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Lifes.Lifecount"), std::string::npos) << ErrorLines()[0];
    EXPECT_TRUE(player().Dead) << "out of play";

    // With no lose panel to leave by, the pause menu is the way out. It must also set time running
    // again, or the main scene would start frozen.
    Panels().Pause();
    EXPECT_EQ(tv::Time::timeScale, 0);
    Panels().Menu();
    Step();
    EXPECT_EQ(engine().activeSceneName(), names::MainScene);
    EXPECT_EQ(tv::Time::timeScale, 1);
}

TEST_F(SurvivalTest, ComingBackPutsThePlayerAtANewPlaceInPlayWithTimeRunning) {
    Begin();
    // Two hits of 60 take the player past zero, so this starts from a real death. The flags and
    // the stopped time set next are further leftovers that coming back has to clear.
    PlayerHealth().TakeDamage(60);
    PlayerHealth().TakeDamage(60);
    player().fall = true;
    player().punch = true;
    player().PunchAttack = true;
    tv::Time::timeScale = 0;
    const glm::vec3 before = player().transform().position();

    player().PlayerBack();

    const glm::vec3 after = player().transform().position();
    // Only x and z are compared, because the height is set to 2 and would differ from the old one
    // without any move.
    EXPECT_NE(glm::vec2(after.x, after.z), glm::vec2(before.x, before.z));
    EXPECT_FLOAT_EQ(after.y, 2);
    EXPECT_FALSE(player().Dead);
    EXPECT_FALSE(player().fall);
    EXPECT_FALSE(player().punch);
    EXPECT_FALSE(player().PunchAttack);
    EXPECT_FALSE(player().anim->GetBool("Dead"));
    EXPECT_FALSE(player().anim->GetBool("fall"));
    // Still raised because no frame has run since PlayerBack; the frames below let the animator
    // use it and settle in "Idle".
    EXPECT_TRUE(player().anim->GetBool("IamBack"));
    EXPECT_FLOAT_EQ(PlayerHealth().Hitpoint, 100);
    EXPECT_EQ(Obj("HUD/AlertGo/AlertText").GetComponent<tv::Text>()->text, "Energy Restored..!!");
    EXPECT_EQ(tv::Time::timeScale, 1);
    Step(30);
    EXPECT_EQ(player().anim->GetCurrentStateName(), "Idle");
}

// A finished level and the number stored after it, which is one higher. The last level is no
// exception: 16 stores 17, and a level past the last is played with the last one's numbers.
struct LevelEndCase {
    const char* name;
    int level;
    int stored;
};

class LevelEnd : public SurvivalTest, public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEnd, StoresTheNextLevelAndMovesOn) {
    const LevelEndCase& c = GetParam();
    Start(c.level);
    tv::AudioSource& canvas = *Obj("Audio/Canvas").GetComponent<tv::AudioSource>();
    // Clears the greeting's chime, so the button click must be the only clip found.
    canvas.Stop();
    Ok("call #PlayerHeadGo Player.LevelComplete");
    EXPECT_EQ(canvas.voiceClips(), std::vector<std::string>{"CanvasSound/Button Click Sound"});
    EXPECT_EQ(LoadingScript::Level, c.stored);
    // Reads the number back from the save itself, since LoadingScript::Level alone would be right
    // even if nothing had been written.
    EXPECT_EQ(SaveStore::ReadInt(SaveValue::UnlockLevels, DbScript::ConnectionString, EncryptandDecrypt()),
              c.stored);
    // The scene changes with the next frame, not within the call.
    Step();
    EXPECT_EQ(engine().activeSceneName(), names::NextLevel);
}

INSTANTIATE_TEST_SUITE_P(Player, LevelEnd,
                         ::testing::Values(LevelEndCase{"TheDemonstrationLevel", 0, 1},
                                           LevelEndCase{"LevelFive", 5, 6},
                                           LevelEndCase{"TheLastLevel", 16, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurvivalTest, ALevelThatCannotBeSavedStaysWithTheLevelRaisedInMemory) {
    Start(4);
    // Without its table the write must fail. The level in memory is raised before the save is
    // tried, so it reads 5 although nothing was stored.
    Exec(SavePath(), "DROP TABLE Levels");
    EXPECT_NE(Failed("call #PlayerHeadGo Player.LevelComplete").find("Levels"), std::string::npos);
    EXPECT_EQ(LoadingScript::Level, 5);
    ASSERT_EQ(ErrorLines().size(), 1u);
    // Gives a scene change the frame it would need, so that staying in the level is a real result.
    Step();
    EXPECT_NE(engine().activeSceneName(), names::NextLevel);
}

}  // namespace
}  // namespace tvtest
