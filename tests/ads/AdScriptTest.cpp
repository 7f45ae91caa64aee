// The rewarded videos in the real play scene: the two rewards on the counters, the lose panel's
// video bringing the player back, the gift video granting the gift, each event's log lines and
// what it changes (clicked and shown nothing, closed and failed the error panel), an unknown
// event, the lose panel's video after an unfinished gift video, and the gift button offered once
// the stand-in has a video ready.
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdScript.h"
#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/ads/SimulatedVideo.h"
#include "platform/ads/VideoOverlay.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/ui/Text.h"
#include "player/HealthScript.h"
#include "player/Player.h"
#include "support/PlaySceneFixture.h"

namespace tvtest {
namespace {

namespace hud = names::hud;
using Event = tv::RewardedVideoEvent;

/// A service whose readiness the test sets and whose events the test posts.
class ScriptedVideo : public tv::RewardedVideoBackend {
  public:
    bool ready = true;
    // Counts the requests to play. Nothing plays by itself: a test posts the outcome with Deliver.
    int shows = 0;
    void Initialize() override {}
    bool IsReady() const override { return ready; }
    void Show() override { ++shows; }
};

/// What a video could change in the game.
struct GameState {
    // The texts of the pistol, shotgun and power counters, in that order.
    std::vector<std::string> counters;
    // Follows the order of the list in State(). The error panel must stay last, because the Events
    // test reaches it through shown.back().
    std::vector<bool> shown;  // icons, panels and the gift button
    int giftProcess;
    bool giftEnabled, dead;
    float hitpoint;
    glm::vec3 position;
    double timeScale;
    std::string errorText;
    // Compares every member exactly, the floating-point ones too, so even a tiny move of the
    // player during the delivered frame counts as a change.
    bool operator==(const GameState&) const = default;
};

// Runs the play scene with the scripted service in place of a real one. A test sets up counters
// and panels, asks for a video by clicking, posts the service's answer with Deliver and then looks
// at counters, panels and log.
class AdScriptTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        auto backend = std::make_unique<ScriptedVideo>();
        // The pointer is taken before ownership moves to RewardedVideo. A test that installs
        // another backend must not use it afterwards.
        video = backend.get();
        tv::RewardedVideo::Get().SetBackend(std::move(backend));
    }
    void TearDown() override {
        // The time scale is global, and tests here leave it slowed or at 0, which would carry over
        // into the next test.
        tv::Time::timeScale = 1;
        PlaySceneTest::TearDown();
    }
    AdScript& Ads() { return AdScript::Instance(); }
    // Expects three texts in the order pistol, shotgun, power. They are written straight to the
    // HUD, so a test can also set negative or non-numeric content.
    void SetCounters(const std::vector<std::string>& pistolShotgunPower) {
        TextAt(hud::txtPistolBullets).text = pistolShotgunPower[0];
        TextAt(hud::txtShotGunBullets).text = pistolShotgunPower[1];
        TextAt(hud::txtPunchCount).text = pistolShotgunPower[2];
    }
    std::vector<std::string> Counters() {
        return {TextAt(hud::txtPistolBullets).text, TextAt(hud::txtShotGunBullets).text,
                TextAt(hud::txtPunchCount).text};
    }
    /// The service hands an event to the game in the next frame's input phase.
    void Deliver(Event kind, const std::string& error = "") {
        tv::RewardedVideo::Get().Post(kind, error);
        Step();
    }
    // Takes a snapshot of the game, to be compared with a second one after an event that should
    // change little or nothing.
    GameState State() {
        std::vector<bool> shown;
        for (const char* p :
             {hud::ImagePistolBulletCount, hud::ImagePistolBulletsZero, hud::ImageShotBulletCount,
              hud::ImageShotBulletZero, hud::ImagePunchCount, hud::ImagePunchZero, hud::Giftbtn,
              hud::LosePanel, hud::GiftVideoPanel, hud::GiftCongratsPanel, hud::ErrorMessagePanel})
            shown.push_back(Shown(p));
        Player& p = ThePlayer();
        return {Counters(),
                shown,
                Ads().GiftProcess,
                p.GiftEnabled,
                p.Dead,
                p.GetComponent<HealthScript>()->Hitpoint,
                p.transform().position(),
                tv::Time::timeScale,
                TextAt(hud::ErrorMessageText).text};
    }
    /// The log lines of the video events, without their level.
    std::vector<std::string> VideoLines() {
        std::vector<std::string> out;
        for (const std::string& l : LogLines()) {
            const std::size_t at = l.find(tv::RewardedVideo::kLogTag);
            // Lines without the tag come from elsewhere and are dropped. For the others the text
            // after the tag is kept, which also removes whatever stands before it.
            if (at != std::string::npos)
                out.push_back(l.substr(at + std::string(tv::RewardedVideo::kLogTag).size()));
        }
        return out;
    }
    /// Beaten down; the lose panel opens 2 s later.
    void Defeated() {
        Ok("call Player HealthScript.TakeDamage 100");
        // A tenth of a second beyond the delay, so that the panel is open whatever way the frames
        // fall.
        StepSeconds(2.1);
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(Shown(hud::LosePanel));
        ASSERT_TRUE(ThePlayer().Dead);
    }
    /// The gift button on offer, pressed, and the offer's WATCH pressed.
    void GiftAskedFor() {
        // The button and the flag are set by hand, so the test need not bring about the conditions
        // under which the game makes the offer.
        Find(hud::Giftbtn).SetActive(true);
        ThePlayer().GiftEnabled = true;
        Click(hud::Giftbtn);
        ASSERT_TRUE(Shown(hud::GiftVideoPanel));
        Click(hud::GetGiftButton);
    }

    // Not owned; the backend belongs to RewardedVideo.
    ScriptedVideo* video = nullptr;
};

// One call of a reward method: the counters before it, the counters expected after it and the
// icons that must then show.
struct RewardCase {
    const char* name;
    void (Player::*reward)();
    std::vector<std::string> before, after;
    // True where the count icon is expected, false where the zero icon is.
    std::vector<bool> countIcons;  // pistol, shotgun, power
};

// Calls the reward methods directly on the player, so the sums and icons are checked apart from
// any video event.
class Rewards : public AdScriptTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, AddToTheCountersAndShowTheirIcons) {
    const RewardCase& c = GetParam();
    Start(2);
    SetCounters(c.before);
    (ThePlayer().*c.reward)();
    EXPECT_EQ(Counters(), c.after);
    const char* count[] = {hud::ImagePistolBulletCount, hud::ImageShotBulletCount, hud::ImagePunchCount};
    const char* zero[] = {hud::ImagePistolBulletsZero, hud::ImageShotBulletZero, hud::ImagePunchZero};
    // Exactly one icon of each pair may be visible, so both are checked, the zero icon against the
    // negated expectation.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(count[i]), c.countIcons[i]) << count[i];
        EXPECT_EQ(Shown(zero[i]), !c.countIcons[i]) << zero[i];
    }
}

// The lose panel's reward adds 3, 3 and 1, the gift 15, 15 and 2. The cases below zero show that
// the amounts are added to the debt and that the count icon needs more than 0: -3 + 3 = 0 keeps
// the zero icon, while -1 + 2 = 1 brings the count icon.
INSTANTIATE_TEST_SUITE_P(Ads, Rewards,
                         ::testing::Values(RewardCase{"LosePanelFromNothing",
                                                      &Player::AddAttackElements_Via_Advertisment,
                                                      {"0", "0", "0"},
                                                      {"3", "3", "1"},
                                                      {true, true, true}},
                                           RewardCase{"LosePanelBelowZero",
                                                      &Player::AddAttackElements_Via_Advertisment,
                                                      {"-5", "-3", "-1"},
                                                      {"-2", "0", "0"},
                                                      {false, false, false}},
                                           RewardCase{"Gift",
                                                      &Player::AddAttackElements_Via_Gift_Advertisment,
                                                      {"2", "1", "0"},
                                                      {"17", "16", "2"},
                                                      {true, true, true}},
                                           RewardCase{"GiftBelowZero",
                                                      &Player::AddAttackElements_Via_Gift_Advertisment,
                                                      {"-16", "-15", "-1"},
                                                      {"-1", "0", "1"},
                                                      {false, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the whole path from defeat through the button and the Finished event to the revived
// player, and checks that nothing of the gift path shows up.
TEST_F(AdScriptTest, AFinishedLosePanelVideoBringsThePlayerBackWithALittleAmmunition) {
    Start(2);
    SetCounters({"0", "0", "0"});
    Defeated();
    // Taken after the defeat, so the later comparison shows the move made by the revival itself.
    const glm::vec3 before = ThePlayer().transform().position();
    // Set away from 1 on purpose; otherwise the check for normal speed after the revival would
    // pass without anything having been reset.
    tv::Time::timeScale = 0.2;  // the zombies' slow motion
    Click(hud::LoseVideoButton);
    EXPECT_EQ(video->shows, 1);
    EXPECT_TRUE(Shown(hud::LosePanel)) << "the panel waits for the video";

    Deliver(Event::Shown);
    Deliver(Event::Finished);
    EXPECT_EQ(Counters(), (std::vector<std::string>{"3", "3", "1"}));
    EXPECT_TRUE(Shown(hud::ImagePunchCount));
    EXPECT_FALSE(ThePlayer().Dead);
    EXPECT_FLOAT_EQ(ThePlayer().GetComponent<HealthScript>()->Hitpoint, 100);
    EXPECT_NE(ThePlayer().transform().position(), before) << "at a new place";
    EXPECT_EQ(tv::Time::timeScale, 1);
    EXPECT_FALSE(Shown(hud::LosePanel));
    EXPECT_FALSE(Shown(hud::GiftCongratsPanel));
    EXPECT_FALSE(Shown(hud::ErrorMessagePanel));
    // Each event leaves two lines, the raw event and then its message. The raw line ends in a line
    // break because the error text that follows it is empty here.
    EXPECT_EQ(VideoLines(),
              (std::vector<std::string>{
                  "RewardVideoDelegate:Shown\n",
                  "Reward video advertising has shown successful.",
                  "RewardVideoDelegate:Finished\n",
                  "Reward video advertising has been played finish, give rewards to the player.",
              }));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// Here Finished comes without a Shown before it, so the reward must depend on Finished alone.
TEST_F(AdScriptTest, AFinishedGiftVideoGrantsTheGiftAndTheCongratulations) {
    Start(2);
    SetCounters({"2", "1", "0"});
    GiftAskedFor();
    // GiftProcess is 1 from the press of WATCH until the gift has been granted, which puts it back
    // to 0.
    EXPECT_EQ(Ads().GiftProcess, 1);
    EXPECT_EQ(video->shows, 1);
    const glm::vec3 at = ThePlayer().transform().position();

    Deliver(Event::Finished);
    // The gift's amounts on top of the old counters: 2 + 15, 1 + 15 and 0 + 2.
    EXPECT_EQ(Counters(), (std::vector<std::string>{"17", "16", "2"}));
    EXPECT_FALSE(Shown(hud::Giftbtn));
    EXPECT_FALSE(ThePlayer().GiftEnabled) << "a new gift may be offered later";
    EXPECT_EQ(Ads().GiftProcess, 0);
    EXPECT_TRUE(Shown(hud::GiftCongratsPanel));
    EXPECT_TRUE(Shown(hud::GiftVideoPanel)) << "under the congratulations";
    // Game time stands still under the congratulations; the OK button closes both panels and sets
    // it running again.
    EXPECT_EQ(tv::Time::timeScale, 0);
    EXPECT_EQ(ThePlayer().transform().position(), at) << "not moved";

    Click(hud::GiftCongratsOkButton);
    EXPECT_FALSE(Shown(hud::GiftCongratsPanel));
    EXPECT_FALSE(Shown(hud::GiftVideoPanel));
    EXPECT_EQ(tv::Time::timeScale, 1);
}

// Tries both ways of asking in one scene. Each panel must stay open, with no request to the
// service, no log line and no error panel.
TEST_F(AdScriptTest, WithNoVideoReadyNothingIsShownAndNothingSaid) {
    Start(2);
    video->ready = false;
    Defeated();
    Click(hud::LoseVideoButton);
    GiftAskedFor();
    // One more frame, so that an event wrongly queued by the clicks would be delivered before the
    // checks.
    Step();
    EXPECT_EQ(video->shows, 0);
    EXPECT_TRUE(Shown(hud::LosePanel));
    EXPECT_TRUE(Shown(hud::GiftVideoPanel));
    EXPECT_FALSE(Shown(hud::ErrorMessagePanel));
    EXPECT_TRUE(VideoLines().empty());
}

// One combination of network and service state, with the answer expected from GiftLoaded in the
// last field.
struct GiftLoadedCase {
    const char* name;
    tv::NetworkReachability network;
    bool serviceReady;
    bool loaded;
};

class GiftLoaded : public AdScriptTest, public ::testing::WithParamInterface<GiftLoadedCase> {};

TEST_P(GiftLoaded, NeedsANetworkAndAVideo) {
    const GiftLoadedCase& c = GetParam();
    Start(1);
    tv::Device::SetInternetReachability(c.network);
    video->ready = c.serviceReady;
    // Goes through the test command channel, whose reply carries the method's return value under
    // "value".
    EXPECT_EQ(Ok("call AdScript AdScript.GiftLoaded")["value"], c.loaded);
}

using Net = tv::NetworkReachability;
// Each false case breaks one condition while the other holds, so network and video are each shown
// to be needed.
INSTANTIATE_TEST_SUITE_P(Ads, GiftLoaded,
                         ::testing::Values(GiftLoadedCase{"Wifi", Net::ViaLocalArea, true, true},
                                           GiftLoadedCase{"MobileData", Net::ViaCarrier, true, true},
                                           GiftLoadedCase{"NoNetworkEvenWithAVideo", Net::NotReachable, true,
                                                          false},
                                           GiftLoadedCase{"NoVideo", Net::ViaLocalArea, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One service event with the error text posted along with it, and what the game should show and
// log in answer.
struct EventCase {
    const char* name;
    Event kind;
    const char* error;
    const char* message;  // on the error panel; null: the panel stays hidden
    std::vector<std::string> lines;
};

// Each event, for a video asked for by the lose panel and by the gift offer.
class Events : public AdScriptTest, public ::testing::WithParamInterface<std::tuple<EventCase, bool>> {};

// The state just before the event serves as the expectation and is altered only where the case has
// a message. Everything else has to stay equal, counters and GiftProcess included.
TEST_P(Events, AreLoggedAndOnlyClosedAndFailedShowTheErrorPanel) {
    const auto& [c, gift] = GetParam();
    Start(2);
    if (gift) {
        GiftAskedFor();
    } else {
        Defeated();
        Click(hud::LoseVideoButton);
    }
    GameState expected = State();
    // Drops what the set-up logged, so that only the lines of the delivered event are compared.
    tv::Log::Clear();

    Deliver(c.kind, c.error);
    if (c.message) {
        expected.shown.back() = true;  // the error panel
        expected.errorText = c.message;
    }
    EXPECT_EQ(State(), expected);
    EXPECT_EQ(VideoLines(), c.lines);
    EXPECT_TRUE(ErrorLines().empty());
}

// Four events times two ways of asking give eight tests. Finished is absent because its effect
// differs between the two and has tests of its own. In ShowFailed the service's text "no fill"
// belongs in the log only; the panel shows the general message.
INSTANTIATE_TEST_SUITE_P(
    Ads, Events,
    ::testing::Combine(
        ::testing::Values(
            EventCase{"Clicked",
                      Event::Clicked,
                      "",
                      nullptr,
                      {"RewardVideoDelegate:Clicked\n", "Reward video advertising has been clicked."}},
            EventCase{"Shown",
                      Event::Shown,
                      "",
                      nullptr,
                      {"RewardVideoDelegate:Shown\n", "Reward video advertising has shown successful."}},
            EventCase{"Closed",
                      Event::Closed,
                      "",
                      "Reward video advertising has been closed.",
                      {"RewardVideoDelegate:Closed\n", "Reward video advertising has been closed."}},
            EventCase{"ShowFailed",
                      Event::ShowFailed,
                      "no fill",
                      "Reward video advertising show failed.",
                      {"RewardVideoDelegate:ShowFailed\nno fill",
                       "Reward video advertising show failed, the error message:no fill"}}),
        ::testing::Bool()),
    [](const auto& info) {
        // The suffix keeps the names unique, for example ClosedForTheGift and
        // ClosedForTheLosePanel; without it both runs of an event would share one name.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "ForTheGift" : "ForTheLosePanel");
    });

TEST_F(AdScriptTest, AnUnknownEventIsAnErrorNamingItAndChangesNothing) {
    Start(2);
    Defeated();
    Click(hud::LoseVideoButton);
    const GameState before = State();
    tv::Log::Clear();
    // A number without a named event behind it. The log must fall back on the number itself, as
    // Event(42).
    Deliver(static_cast<Event>(42), "from a newer service");
    EXPECT_EQ(State(), before);
    // Only the raw line appears, with no message line after it, and the service's text follows the
    // line break.
    EXPECT_EQ(VideoLines(), std::vector<std::string>{"RewardVideoDelegate:Event(42)\nfrom a newer service"});
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("unknown rewarded-video event \"Event(42)\""), std::string::npos)
        << ErrorLines()[0];
}

// GiftProcess outlives a gift video that was closed early, so this test makes sure that the
// leftover 1 does not turn the next lose-panel video into a gift.
TEST_F(AdScriptTest, TheLosePanelsVideoAfterAnUnfinishedGiftVideoBringsThePlayerBackNotTheGift) {
    Start(2);
    SetCounters({"0", "0", "0"});
    GiftAskedFor();
    Deliver(Event::Closed);  // the gift video was given up
    EXPECT_EQ(Ads().GiftProcess, 1);
    // The error panel raised by the Closed event goes first, then the offer beneath it, before the
    // fight goes on.
    Click(hud::ErrorCloseButton);
    Click(hud::GiftCloseButton);

    Defeated();
    Click(hud::LoseVideoButton);
    // Asking from the lose panel resets the mark before any event arrives. With it at 0, Finished
    // gives 3, 3 and 1 instead of 15, 15 and 2.
    EXPECT_EQ(Ads().GiftProcess, 0);
    Deliver(Event::Finished);
    EXPECT_EQ(Counters(), (std::vector<std::string>{"3", "3", "1"}))
        << "the lose panel's reward, not the gift";
    EXPECT_FALSE(ThePlayer().Dead);
    EXPECT_FALSE(Shown(hud::LosePanel));
    EXPECT_FALSE(Shown(hud::GiftCongratsPanel));
}

// The counters are raised one after another, and text that is no number raises an error that ends
// the handling of the event.
TEST_F(AdScriptTest, ACounterThatHoldsNoNumberStopsTheRewardThere) {
    Start(2);
    SetCounters({"0", "lots", "0"});
    Defeated();
    Click(hud::LoseVideoButton);
    Deliver(Event::Finished);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("txtShotGunBullets"), std::string::npos) << ErrorLines()[0];
    // The pistol counter has already gone from 0 to 3 and is not taken back; the shotgun text
    // stays, and neither the power counter nor the revival is reached.
    EXPECT_EQ(Counters(), (std::vector<std::string>{"3", "lots", "0"}));
    EXPECT_TRUE(ThePlayer().Dead);
    EXPECT_TRUE(Shown(hud::LosePanel)) << "the player can still use a life or leave";
}

// The stand-in service itself, from the gift button to the congratulations.
TEST_F(AdScriptTest, WithTheStandInTheGiftIsOfferedOnceAVideoIsReadyAndPlaysToTheGift) {
    // Replaces the scripted backend before the scene starts, so the video member is not used in
    // this test.
    tv::RewardedVideo::Get().SetBackend(std::make_unique<tv::SimulatedVideo>(tv::SimulatedVideoMode::Ready));
    Start(2);
    SetCounters({"3", "20", "0"});  // a gun running low offers the gift at once
    EXPECT_FALSE(Shown(hud::Giftbtn)) << "the first video is still loading";
    StepSeconds(tv::SimulatedVideo::kLoadSeconds);
    EXPECT_TRUE(Shown(hud::Giftbtn));
    EXPECT_TRUE(Shown(hud::HandGo));
    EXPECT_TRUE(ThePlayer().GiftEnabled);

    Click(hud::Giftbtn);
    Click(hud::GetGiftButton);
    // The overlay object exists only while the video plays, so finding it shows that playback has
    // begun.
    EXPECT_NE(tv::Object::Find(tv::VideoOverlay::kName), nullptr);
    // Stops a tenth of a second before the end; the next step of 0.2 s goes a tenth beyond it,
    // which pins the reward to the video's length.
    StepSeconds(tv::SimulatedVideo::kVideoSeconds - 0.1);
    EXPECT_FALSE(Shown(hud::GiftCongratsPanel)) << "not before the video's end, though game time stands";
    StepSeconds(0.2);
    EXPECT_TRUE(Shown(hud::GiftCongratsPanel));
    EXPECT_EQ(tv::Object::Find(tv::VideoOverlay::kName), nullptr);
    // The gift added to the starting counters: 3 + 15, 20 + 15 and 0 + 2.
    EXPECT_EQ(Counters(), (std::vector<std::string>{"18", "35", "2"}));
    EXPECT_FALSE(Shown(hud::Giftbtn));
}

}  // namespace
}  // namespace tvtest
