// The in-game panels of the real play scene, through their buttons: the panels that stop game
// time and the buttons that close them again at time scale 0, pause on Escape and on leaving the
// game, the lose panel and the use of a life, the people report's rows, the error message, and
// no panel that leaves the game frozen.
#include <string>

#include "ads/AdScript.h"
#include "frontend/LoadingScript.h"
#include "frontend/StartScript.h"
#include "hud/PanelScript.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Text.h"
#include "player/HealthScript.h"
#include "player/Player.h"
#include "savedata/EncryptandDecrypt.h"
#include "support/PlaySceneFixture.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

namespace hud = names::hud;

// Plays the real scene through button clicks and text commands, then reads the outcome from the
// panels' visibility, tv::Time::timeScale, the texts and the save. A test calls Start with a level
// first, since the player, the canvas and the save it works on belong to that running scene. Ok
// runs a command that has to succeed, while Failed expects an error and hands back its text. Most
// behaviours come as a table of cases with one parameterized test, and the fixtures for those
// derive from this class to share its access to health and to the stored lives.
class PanelScriptTest : public PlaySceneTest {
  protected:
    HealthScript& Health() { return *ThePlayer().GetComponent<HealthScript>(); }
    int StoredLives() {
        return SaveStore::ReadInt(SaveValue::Lifecount, DbScript::ConnectionString, EncryptandDecrypt());
    }
};

// One way to open a panel that stops time, with the button that has to close it. Several rows go
// through the HUD button itself, so the wiring in the scene is tested along with the panel.
struct StopCase {
    const char* name;
    const char* open;  // a command
    const char* panel;
    const char* close;  // a button
};

class TimeStoppingPanels : public PanelScriptTest, public ::testing::WithParamInterface<StopCase> {};

// Takes a snapshot once the panel is open, runs 30 frames and compares for exact equality: with a
// time scale of 0 game time advances by nothing, so even a tiny drift means that something ignores
// it. The close button is then clicked while time still stands.
TEST_P(TimeStoppingPanels, HoldGameTimeUntilTheirButtonCloses) {
    const StopCase& c = GetParam();
    Start(1);
    StepSeconds(1);  // the pickups' sparks are flying
    Ok(c.open);
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_EQ(tv::Time::timeScale, 0);
    const double time = tv::Time::time;
    const glm::vec3 at = ThePlayer().transform().position();
    const double pose = ThePlayer().anim->currentState().normalizedTime;
    const tv::ParticleSystem& glow = *Find("ToolProperties/Tonic/Glow").GetComponent<tv::ParticleSystem>();
    const std::size_t sparks = glow.particleCount();
    // An empty system would make the hold checks meaningless, and front() on it is undefined.
    ASSERT_GT(sparks, 0u);
    const glm::vec3 spark = glow.particles().front().position;
    Step(30);
    EXPECT_EQ(tv::Time::time, time) << "game time stands";
    EXPECT_EQ(ThePlayer().transform().position(), at) << "nothing falls or moves";
    EXPECT_EQ(ThePlayer().anim->currentState().normalizedTime, pose) << "the animator holds";
    EXPECT_EQ(glow.particleCount(), sparks) << "particles hold";
    EXPECT_EQ(glow.particles().front().position, spark);

    Click(c.close);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_EQ(tv::Time::timeScale, 1);
    // One frame is enough to show that the clock moves again.
    Step();
    EXPECT_GT(tv::Time::time, time);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TimeStoppingPanels,
    ::testing::Values(StopCase{"Pause", "click Canvas/PauseButton", hud::PausePanel, hud::ResumeButton},
                      StopCase{"AutoShootFromTheAutoButton", "click Canvas/EnableAutoShoot",
                               hud::AutoShootPanel, hud::AutoShootNoButton},
                      StopCase{"GiftOffer", "call Canvas PanelScript.OpenGiftVideoPanel", hud::GiftVideoPanel,
                               hud::GiftCloseButton},
                      StopCase{"PeopleReportFromTheCounter", "click Canvas/PeopleCountButton",
                               hud::PeopleCountPanel, hud::PeopleCountOkButton}),
    [](const auto& info) { return std::string(info.param.name); });

// The time scale is global and outlives the scene, so leaving by way of the pause has to put it
// back to 1 or the menu would stand still.
TEST_F(PanelScriptTest, PauseThenMenuLeavesTimeRunningInTheMenu) {
    Start(1);
    Click(hud::PauseButton);
    Click(hud::MenuButton);
    Step();
    EXPECT_EQ(engine().activeSceneName(), names::MainScene);
    EXPECT_EQ(tv::Time::timeScale, 1);
}

TEST_F(PanelScriptTest, EscapeOpensThePauseAndClosesItAgain) {
    Start(1);
    // A frame passes after the key goes down and another after it comes up, so that the second
    // call counts as a new press and not as the key still being held.
    auto press = [&] {
        Ok("key escape down");
        Step();
        Ok("key escape up");
        Step();
    };
    press();
    EXPECT_TRUE(Shown(hud::PausePanel));
    EXPECT_EQ(tv::Time::timeScale, 0);
    press();
    EXPECT_FALSE(Shown(hud::PausePanel));
    EXPECT_EQ(tv::Time::timeScale, 1);

    // With the people report open, Escape must not lay the pause panel over it.
    Click(hud::PeopleCountButton);
    press();
    EXPECT_FALSE(Shown(hud::PausePanel)) << "another panel already stops time";
}

// The paused field is what is expected of the pause panel both right after leaving and after
// coming back.
struct FocusCase {
    const char* name;
    const char* before;  // a command run before the game is left; empty for none
    bool regainAtOnce;   // focus comes back before the next frame
    bool paused;
};

class LeavingTheGame : public PanelScriptTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(LeavingTheGame, OpensThePauseUnlessTimeIsStoppedAlready) {
    const FocusCase& c = GetParam();
    Start(1);
    // Tests the first character, so the empty string runs no command.
    if (*c.before) Ok(c.before);
    tv::Application::SetFocused(false);
    // Focus is lost and regained with no frame between, so the loss has to be noticed when it
    // happens; looking at the focus state once a frame would miss it.
    if (c.regainAtOnce) tv::Application::SetFocused(true);
    Step();
    EXPECT_EQ(Shown(hud::PausePanel), c.paused);
    // Holds in all four cases: either the pause panel stops time or, with the auto-shoot question
    // open, that panel already did.
    EXPECT_EQ(tv::Time::timeScale, 0);
    tv::Application::SetFocused(true);
    Step(3);
    EXPECT_EQ(Shown(hud::PausePanel), c.paused) << "coming back leaves the choice to the player";
}

INSTANTIATE_TEST_SUITE_P(Panels, LeavingTheGame,
                         ::testing::Values(FocusCase{"InPlay", "", false, true},
                                           FocusCase{"ForAMomentBetweenTwoFrames", "", true, true},
                                           FocusCase{"WithTheAutoShootQuestionOpen",
                                                     "click Canvas/EnableAutoShoot", false, false},
                                           FocusCase{"WhilePaused", "click Canvas/PauseButton", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lose panel leaves the time scale at 1, so leaving the game still opens the pause on top of
// it. Resuming closes the pause alone and the lose panel stays.
TEST_F(PanelScriptTest, LeavingTheGameBehindTheLosePanelPausesItToo) {
    Start(1);
    Ok("call Canvas PanelScript.OpenLosePanel 2");
    tv::Application::SetFocused(false);
    Step();
    EXPECT_TRUE(Shown(hud::PausePanel));
    Click(hud::ResumeButton);
    EXPECT_TRUE(Shown(hud::LosePanel));
    EXPECT_EQ(tv::Time::timeScale, 1);
}

// The lives value is what the command hands to the panel, not what the save holds.
struct LoseCase {
    const char* name;
    int lives;
    bool useLifesShown;
    const char* text;
};

class LosePanel : public PanelScriptTest, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(LosePanel, ShowsTheUseOfALifeOnlyWhileLivesAreLeft) {
    const LoseCase& c = GetParam();
    Start(1);
    // A marker text shows whether the panel wrote the label. With 0 or -3 lives it must survive;
    // with 2 it becomes "2Lifes more...".
    TextAt(hud::LifeCountText).text = "as before";
    Ok("call Canvas PanelScript.OpenLosePanel " + std::to_string(c.lives));
    EXPECT_TRUE(Shown(hud::LosePanel));
    EXPECT_EQ(Shown(hud::LosePanelUseLifes), c.useLifesShown);
    EXPECT_EQ(TextAt(hud::LifeCountText).text, c.text);
    EXPECT_EQ(tv::Time::timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Panels, LosePanel,
                         ::testing::Values(LoseCase{"NoLife", 0, false, "as before"},
                                           LoseCase{"ANegativeCount", -3, false, "as before"},
                                           LoseCase{"OneLife", 1, true, "1Lifes more..."},
                                           LoseCase{"TwoLives", 2, true, "2Lifes more..."}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count in the save before and after one use: 2 becomes 1, 1 becomes 0, and 0 stays 0.
struct UseLifeCase {
    const char* name;
    int stored;
    int storedAfter;
};

class UsingALife : public PanelScriptTest, public ::testing::WithParamInterface<UseLifeCase> {};

// The panel is always opened with 2, whatever the save holds, so the expected LifesCount can only
// come from the stored number. With 1 stored the result is 0, not 1. The player comes back in the
// row with no life stored as well.
TEST_P(UsingALife, StoresOneFewerAndBringsThePlayerBack) {
    const UseLifeCase& c = GetParam();
    Start(1);
    SaveStore::Write(SaveValue::Lifecount, c.stored, DbScript::ConnectionString, EncryptandDecrypt());
    // Takes all 100 hit points, so the player is dead before the life is used.
    Ok("call Player HealthScript.TakeDamage 100");
    Ok("call Canvas PanelScript.OpenLosePanel 2");
    const glm::vec3 before = ThePlayer().transform().position();
    tv::Time::timeScale = 0.2;  // slow motion when the panel was used

    // No frame runs between this call and the checks: the save, the panel, the player and the time
    // scale all have to be settled when it returns.
    Ok("call Canvas PanelScript.UseLifesBtnClick");

    EXPECT_EQ(StoredLives(), c.storedAfter);
    EXPECT_EQ(Ok("get Canvas PanelScript.LifesCount")["value"], c.storedAfter);
    EXPECT_FALSE(Shown(hud::LosePanel));
    EXPECT_FALSE(ThePlayer().Dead);
    EXPECT_FLOAT_EQ(Health().Hitpoint, 100);
    EXPECT_NE(ThePlayer().transform().position(), before) << "at a new place";
    EXPECT_EQ(tv::Time::timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Panels, UsingALife,
                         ::testing::Values(UseLifeCase{"TwoLeft", 2, 1}, UseLifeCase{"TheLastOne", 1, 0},
                                           UseLifeCase{"NoneLeftIsNotWritten", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The life count is stored encoded, so plain text in its column makes the read fail. The error has
// to name the column, and the failure has to come before the player is revived or the panel
// closed. The menu button must still offer a way out.
TEST_F(PanelScriptTest, AnUnreadableLifeCountKeepsThePlayerOutAndThePanelOpen) {
    Start(1);
    Exec(SavePath(), "UPDATE Lifes SET Lifecount = 'not base64 at all' WHERE id = 1");
    Ok("call Player HealthScript.TakeDamage 100");
    Ok("call Canvas PanelScript.OpenLosePanel 2");
    EXPECT_NE(Failed("click " + std::string(hud::UseLifeButton)).find("Lifes.Lifecount"), std::string::npos);
    EXPECT_TRUE(Shown(hud::LosePanel));
    EXPECT_TRUE(ThePlayer().Dead);
    Click(hud::LoseMenuButton);
    Step();
    EXPECT_EQ(engine().activeSceneName(), names::MainScene) << "the lose panel's menu leaves";
}

// Level and freed are the inputs; the rest is the expected wording, font size and colour of the
// report's rows.
struct PeopleCase {
    const char* name;
    int level;
    int freed;
    const char* head;
    float headSize;
    const char* saved;
    const char* yet;
    float yetSize;
    glm::vec4 yetColor;
};

const glm::vec4 kWhite{1, 1, 1, 1};
// Green is 235/255 and blue 4/255. The test compares colours exactly, so rounding these literals
// would break it.
const glm::vec4 kYellow{1, 0.92156863f, 0.015686275f, 1};

class PeopleReport : public PanelScriptTest, public ::testing::WithParamInterface<PeopleCase> {};

// The report counts the children of the object tagged ReleasedPeople, so bare objects created
// under it pass for freed people.
TEST_P(PeopleReport, TellsWhoIsSavedAndWhoWaits) {
    const PeopleCase& c = GetParam();
    Start(c.level);
    tv::Object& released = tv::Object::RequireWithTag(names::tag::ReleasedPeople, "the test");
    for (int i = 0; i < c.freed; ++i) tv::Object::Create("Freed " + std::to_string(i), &released);

    Click(hud::PeopleCountButton);

    EXPECT_EQ(TextAt(hud::PPanelHeadText).text, c.head);
    EXPECT_EQ(TextAt(hud::PPanelHeadText).fontSize, c.headSize);
    EXPECT_EQ(TextAt(hud::PPanelSavedText).text, c.saved);
    EXPECT_EQ(TextAt(hud::PPanelYettoSaveText).text, c.yet);
    EXPECT_EQ(TextAt(hud::PPanelYettoSaveText).fontSize, c.yetSize);
    EXPECT_EQ(TextAt(hud::PPanelYettoSaveText).color, c.yetColor);
    EXPECT_TRUE(Shown(hud::PeopleCountPanel));
}

// Those waiting are the level's people less the freed: level 5 with 2 freed leaves 3, and level 0
// has one person, so none freed leaves 1. When nobody is left to free, the second row turns into
// the white SafeZone instruction at size 11.
INSTANTIATE_TEST_SUITE_P(
    Panels, PeopleReport,
    ::testing::Values(PeopleCase{"DemonstrationLevelNobodyFreed", 0, 0, "One Person waiting for you...", 11,
                                 "Saved People : 0", "Yet to Save : 1", 14, kYellow},
                      PeopleCase{"LevelFiveAllFreed", 5, 5, "Hey You Almost Done...", 14, "Saved People : 5",
                                 "Bring All People to Go SafeZone...", 11, kWhite},
                      PeopleCase{"LevelFiveTwoFreed", 5, 2, "Hey Good Job...", 14, "Saved People : 2",
                                 "Yet to Save : 3", 14, kYellow},
                      PeopleCase{"LevelThreeNobodyFreed", 3, 0, "Hey, Peoples waiting for you...", 11,
                                 "Saved People : 0", "Yet to Save : 3", 14, kYellow}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching the tagged object off makes the lookup fail while the report is being filled. That has
// to happen before the panel shows or time stops, or the player would be stuck in a frozen game.
TEST_F(PanelScriptTest, AReportThatCannotBeFilledLeavesTimeRunning) {
    Start(2);
    tv::Object::RequireWithTag(names::tag::ReleasedPeople, "the test").SetActive(false);
    EXPECT_NE(Failed("click " + std::string(hud::PeopleCountButton)).find("ReleasedPeople"),
              std::string::npos);
    EXPECT_FALSE(Shown(hud::PeopleCountPanel));
    EXPECT_EQ(tv::Time::timeScale, 1);
}

// The visible button follows the setting: DisableAutoShoot shows while AutoShoot is false and
// EnableAutoShoot while it is true. Clicking either one opens the question, and the answer alone
// changes the setting.
TEST_F(PanelScriptTest, TheAutoShootAnswersReachThePlayer) {
    Start(1);
    Click(hud::EnableAutoShoot);
    Click(hud::AutoShootNoButton);
    EXPECT_FALSE(ThePlayer().AutoShoot);
    EXPECT_TRUE(Shown(hud::DisableAutoShoot));
    Click(hud::DisableAutoShoot);
    EXPECT_TRUE(Shown(hud::AutoShootPanel)) << "the MANUAL button asks too";
    Click(hud::AutoShootYesButton);
    EXPECT_TRUE(ThePlayer().AutoShoot);
    EXPECT_TRUE(Shown(hud::EnableAutoShoot));
    EXPECT_FALSE(Shown(hud::AutoShootPanel));
    EXPECT_EQ(tv::Time::timeScale, 1);
}

TEST_F(PanelScriptTest, TheGiftOfferAsksForAVideoAndItsCongratulationsCloseBoth) {
    Start(2);
    // Switched on first so that the check below proves that the offer hides it.
    Find(hud::HandGo).SetActive(true);
    Ok("call Canvas PanelScript.OpenGiftVideoPanel");
    EXPECT_FALSE(Shown(hud::HandGo));
    Click(hud::GetGiftButton);
    EXPECT_EQ(AdScript::Instance().GiftProcess, 1);
    EXPECT_TRUE(Shown(hud::GiftVideoPanel)) << "no video ready: the offer stays";

    // Opened by command because no video can play here. The offer is still open underneath, so a
    // single OK has to close both panels and set time going again.
    Ok("call Canvas PanelScript.OpenGiftCongrats");
    EXPECT_EQ(tv::Time::timeScale, 0);
    Click(hud::GiftCongratsOkButton);
    EXPECT_FALSE(Shown(hud::GiftCongratsPanel));
    EXPECT_FALSE(Shown(hud::GiftVideoPanel));
    EXPECT_EQ(tv::Time::timeScale, 1);
}

// Guards against a click that closes the panel or logs an error when there is nothing to show.
TEST_F(PanelScriptTest, TheLosePanelsVideoWithNoVideoReadyChangesNothing) {
    Start(1);
    Ok("call Canvas PanelScript.OpenLosePanel 1");
    Click(hud::LoseVideoButton);
    EXPECT_TRUE(Shown(hud::LosePanel));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PanelScriptTest, TheErrorMessageShowsAndItsButtonClicksEvenWithTimeStopped) {
    Start(1);
    // The clip is a static that this test fills itself, because it starts in the play scene
    // without passing through the menu.
    StartScript::ButtonClickSound =
        tv::AudioClip::Load("CanvasSound/Button Click Sound");  // the menu's start-up
    Click(hud::PauseButton);
    Ok("call Canvas ErrorMessageScript.OpenErrorMessage \"Reward video advertising has been closed.\"");
    EXPECT_TRUE(Shown(hud::ErrorMessagePanel));
    EXPECT_EQ(TextAt(hud::ErrorMessageText).text, "Reward video advertising has been closed.");
    tv::AudioSource& canvas = *Find(hud::Canvas).GetComponent<tv::AudioSource>();
    // Silences what the pause click may have started, so that the list checked below holds the
    // close button's sound and nothing else.
    canvas.Stop();
    Click(hud::ErrorCloseButton);
    EXPECT_FALSE(Shown(hud::ErrorMessagePanel));
    EXPECT_EQ(canvas.voiceClips(), std::vector<std::string>{"CanvasSound/Button Click Sound"});
    StepSeconds(3);
    EXPECT_EQ(canvas.voiceCount(), 0) << "sounds play out in real time while the game is paused";
    EXPECT_EQ(tv::Time::timeScale, 0) << "the pause is still open";
}

}  // namespace
}  // namespace tvtest
