// The rewarded-video service and its stand-in: ready a second after initialising and only with a
// network, each mode's events on the unscaled clock (also while game time stands), the overlay
// with its countdown, close button and taps, events from other threads handed out on the main
// thread in the input phase, and a scene change that ends a video without an event.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/RewardedVideo.h"
#include "platform/ads/SimulatedVideo.h"
#include "platform/ads/VideoOverlay.h"
#include "platform/core/Object.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using tv::RewardedVideoEvent;
using tv::SimulatedVideo;
using tv::SimulatedVideoMode;

struct Heard {
    RewardedVideoEvent kind;
    std::string error;
    // Measured from askedAt, which Show() sets; for events that a test posts itself the number
    // means nothing.
    double after;  // unscaled seconds since the video was asked for
    std::thread::id thread;
};

class SimulatedVideoTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Every test starts with a backend that plays to the end; a test that wants another mode
        // calls Use() again.
        Use(SimulatedVideoMode::Ready);
        // The handler belongs to the service and not to the backend, so it stays in place when
        // Use() swaps the backend.
        service().SetHandler([this](RewardedVideoEvent kind, const std::string& error) {
            heard.push_back({kind, error, tv::Time::unscaledTime - askedAt, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        // Some tests stop game time, and the scale is static, so it is set back for the next test.
        tv::Time::timeScale = 1;
        EngineTest::TearDown();
    }
    tv::RewardedVideo& service() { return tv::RewardedVideo::Get(); }
    // Puts a new backend into the service, which takes ownership. The reference is taken before
    // the move, as the pointer is empty afterwards. A reference from an earlier call must not be
    // used once the backend has been replaced. The new backend has loaded nothing yet, so
    // Initialize() has to follow before a video can be ready.
    SimulatedVideo& Use(SimulatedVideoMode mode) {
        auto backend = std::make_unique<SimulatedVideo>(mode);
        SimulatedVideo& ref = *backend;
        service().SetBackend(std::move(backend));
        stand_in = &ref;
        return ref;
    }
    /// Initialised and loaded: the next Show plays.
    void Loaded() {
        service().Initialize();
        StepSeconds(SimulatedVideo::kLoadSeconds);
        // A failed ASSERT leaves this helper and not the calling test, which then runs on and
        // reports its own failures too.
        ASSERT_TRUE(service().IsReady());
    }
    void Show() {
        // The time is taken before the call, so a failure reported at once still counts from the
        // request.
        askedAt = tv::Time::unscaledTime;
        service().Show();
    }
    // Null while no video is on the screen, which is how the tests tell that the overlay has gone.
    tv::Object* Overlay() { return tv::Object::Find(tv::VideoOverlay::kName); }
    std::string Countdown() {
        // Works only while the overlay is up, since the object found is used without a check for
        // null.
        return tv::Object::Find(std::string(tv::VideoOverlay::kName) + "/Screen/Video/Countdown")
            ->GetComponent<tv::Text>()
            ->text;
    }
    std::vector<RewardedVideoEvent> Kinds() const {
        std::vector<RewardedVideoEvent> out;
        for (const Heard& h : heard) out.push_back(h.kind);
        return out;
    }

    std::vector<Heard> heard;
    double askedAt = 0;
    SimulatedVideo* stand_in = nullptr;
};

struct ReadyCase {
    const char* name;
    SimulatedVideoMode mode;
    tv::NetworkReachability network;
    bool initialise;
    // Counted from Initialize(), or from the start of the test when initialise is false.
    double after;  // seconds
    bool ready;
};

class ReadyWhen : public SimulatedVideoTest, public ::testing::WithParamInterface<ReadyCase> {};

// The backend and the network are set before Initialize(), so the loading begins under the
// conditions of the case.
TEST_P(ReadyWhen, LoadedASecondAfterInitialisingAndOnlyWithANetwork) {
    const ReadyCase& c = GetParam();
    Use(c.mode);
    tv::Device::SetInternetReachability(c.network);
    if (c.initialise) service().Initialize();
    StepSeconds(c.after);
    EXPECT_EQ(service().IsReady(), c.ready);
}

using Net = tv::NetworkReachability;
// Waiting 0.9 s and 1 s puts the loading time between two cases. The cases that must stay unready
// wait 5 s, long enough to show that they are not merely slow. Fail mode does become ready: its
// failure comes from showing the video, not from loading it.
INSTANTIATE_TEST_SUITE_P(
    Service, ReadyWhen,
    ::testing::Values(
        ReadyCase{"NotYetInitialised", SimulatedVideoMode::Ready, Net::ViaLocalArea, false, 5, false},
        ReadyCase{"StillLoading", SimulatedVideoMode::Ready, Net::ViaLocalArea, true, 0.9, false},
        ReadyCase{"LoadedOnWifi", SimulatedVideoMode::Ready, Net::ViaLocalArea, true, 1, true},
        ReadyCase{"LoadedOnMobileData", SimulatedVideoMode::Ready, Net::ViaCarrier, true, 1, true},
        ReadyCase{"NoNetwork", SimulatedVideoMode::Ready, Net::NotReachable, true, 5, false},
        ReadyCase{"UnreadyMode", SimulatedVideoMode::Unready, Net::ViaLocalArea, true, 5, false},
        ReadyCase{"FailModeOffersOne", SimulatedVideoMode::Fail, Net::ViaLocalArea, true, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The waits add up to 0.6 + 0.4 = 1 s, just the loading time. If the second call began again, the
// video would be ready only at 1.6 s.
TEST_F(SimulatedVideoTest, InitialisingAgainDoesNotRestartTheLoading) {
    service().Initialize();
    StepSeconds(0.6);
    service().Initialize();
    StepSeconds(0.4);
    EXPECT_TRUE(service().IsReady());
}

struct PlayCase {
    const char* name;
    SimulatedVideoMode mode;
    // Empty when nobody presses the button and the mode alone decides how the video ends.
    std::optional<double> closeAt;  // the viewer presses the close button
    std::vector<RewardedVideoEvent> events;
    double lastAt;  // seconds after Show, of the last event
};

class Playing : public SimulatedVideoTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(Playing, ReportsItsEventsOnTheUnscaledClockWhileGameTimeStands) {
    const PlayCase& c = GetParam();
    Use(c.mode);
    Loaded();
    tv::Time::timeScale = 0;  // the gift offer stops the game
    // Compared for exact equality at the end, which works because frames at scale 0 add nothing at
    // all to game time.
    const double gameTime = tv::Time::time;
    Show();
    EXPECT_TRUE(heard.empty()) << "events wait for the next frame's input phase";
    // Five seconds of frames outlast the longest case, the 3 s video, so a late or doubled event
    // would show up in the list.
    for (double t = 0; t < 5; t += dt) {
        // The 1e-9 makes up for rounding in the sum of many dt: a t that should be 1.5 may come
        // out a hair below it. Asking for the overlay keeps the loop from clicking a button that
        // is gone once the video has closed.
        if (c.closeAt && t + 1e-9 >= *c.closeAt && Overlay())
            Ok(std::string("click ") + tv::VideoOverlay::kName + "/CloseButton");
        Step();
    }
    EXPECT_EQ(Kinds(), c.events);
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    // One frame of tolerance, since an event waits in the queue until the next input phase.
    EXPECT_NEAR(heard.back().after, c.lastAt, dt + 1e-9);
    EXPECT_EQ(Overlay(), nullptr) << "the overlay is gone";
    EXPECT_EQ(tv::Time::time, gameTime) << "no game time passed";
}

// The two Closed cases differ in who ends the video: in ReadyClosedEarly the viewer presses the
// button at 1.5 s, while Close mode gives up by itself after 1 s. A failed show reports no Shown
// first, so a handler cannot count on Shown before every other event.
INSTANTIATE_TEST_SUITE_P(Service, Playing,
                         ::testing::Values(PlayCase{"ReadyPlaysToTheEnd",
                                                    SimulatedVideoMode::Ready,
                                                    std::nullopt,
                                                    {RewardedVideoEvent::Shown, RewardedVideoEvent::Finished},
                                                    3},
                                           PlayCase{"ReadyClosedEarly",
                                                    SimulatedVideoMode::Ready,
                                                    1.5,
                                                    {RewardedVideoEvent::Shown, RewardedVideoEvent::Closed},
                                                    1.5},
                                           PlayCase{"CloseGivesUpAfterASecond",
                                                    SimulatedVideoMode::Close,
                                                    std::nullopt,
                                                    {RewardedVideoEvent::Shown, RewardedVideoEvent::Closed},
                                                    1},
                                           PlayCase{"FailFailsAtOnce",
                                                    SimulatedVideoMode::Fail,
                                                    std::nullopt,
                                                    {RewardedVideoEvent::ShowFailed},
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedVideoTest, AFailedShowSaysWhyAndNothingCoversTheScreen) {
    Use(SimulatedVideoMode::Fail);
    Loaded();
    Show();
    // Looked at before the first frame, so not even a brief overlay goes unnoticed.
    EXPECT_EQ(Overlay(), nullptr);
    Step();
    ASSERT_EQ(Kinds(), std::vector<RewardedVideoEvent>{RewardedVideoEvent::ShowFailed});
    EXPECT_FALSE(heard[0].error.empty());
    EXPECT_FALSE(service().IsReady()) << "the failed video is spent";
    // No second Initialize() is made: after a failure the next video loads by itself and takes the
    // usual time.
    StepSeconds(SimulatedVideo::kLoadSeconds);
    EXPECT_TRUE(service().IsReady());
}

TEST_F(SimulatedVideoTest, ShowingWithNoVideoReadyFailsWithAReason) {
    service().Initialize();
    // Asked for straight after Initialize(), with the one second of loading still to run. The
    // refusal goes through the queue like any other event, so it takes the Step() below to hear
    // it.
    Show();
    Step();
    ASSERT_EQ(Kinds(), std::vector<RewardedVideoEvent>{RewardedVideoEvent::ShowFailed});
    EXPECT_EQ(heard[0].error, "no video is ready");
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(SimulatedVideoTest, TheOverlayCountsDownCoversTheScreenAndATapIsAClick) {
    Loaded();
    Show();
    ASSERT_NE(Overlay(), nullptr);
    // The overlay and its first number are there as soon as Show() returns, before any frame has
    // run.
    EXPECT_EQ(Countdown(), "3");
    EXPECT_FALSE(service().IsReady()) << "one video at a time";
    StepSeconds(1.0);
    EXPECT_EQ(Countdown(), "2");
    // One of three seconds has played, so the bar stands at 1/3. The tolerance of 0.02 is 0.06 s
    // of the 3 s video.
    EXPECT_NEAR(
        Ok(std::string("get ") + tv::VideoOverlay::kName + "/Screen/Progress/Fill Image.fillAmount")["value"]
            .get<double>(),
        1.0 / 3, 0.02);

    // A touch anywhere but the close button lands on the video, never on what lies below.
    auto& ui = engine().GetSystem<tv::UiSystem>();
    // The middle and two corners of the 1280 × 720 screen: the video has to catch touches right up
    // to the edges.
    for (glm::vec2 at : {glm::vec2{640, 360}, glm::vec2{5, 5}, glm::vec2{1275, 5}}) {
        tv::Object* hit = ui.Raycast(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name, "Screen");
    }
    EXPECT_EQ(ui.Raycast({1280 - 56, 720 - 56})->name, "CloseButton");
    // Press and release go into separate frames, as with a real finger; by the end of the second
    // frame the tap has been reported as Clicked.
    Ok("touch 0 began 640 360");
    Step();
    Ok("touch 0 ended 640 360");
    Step();
    EXPECT_EQ(Kinds(),
              (std::vector<RewardedVideoEvent>{RewardedVideoEvent::Shown, RewardedVideoEvent::Clicked}));
    EXPECT_TRUE(stand_in->showing()) << "a click does not end the video";

    // With the first second and the two frames of the tap, this runs just past the 3 s end and
    // leaves a frame for Finished to be handed out.
    StepSeconds(2.0);
    EXPECT_EQ(Kinds().back(), RewardedVideoEvent::Finished);
    EXPECT_FALSE(service().IsReady()) << "the next video is loading";
    StepSeconds(SimulatedVideo::kLoadSeconds);
    EXPECT_TRUE(service().IsReady());
}

TEST_F(SimulatedVideoTest, EventsFromAnotherThreadAreHandedOutOnTheMainThreadInTheNextFrame) {
    std::thread reporter([this] {
        service().Post(RewardedVideoEvent::Clicked, "from far away");
        service().Post(RewardedVideoEvent::Shown, "");
    });
    // Joining first means both posts are surely in the queue, so the empty list below shows that
    // they were held back and not that the thread was slow.
    reporter.join();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(service().pending(), 2u);
    Step();
    // One frame hands out everything waiting, in the order it was posted.
    ASSERT_EQ(Kinds(),
              (std::vector<RewardedVideoEvent>{RewardedVideoEvent::Clicked, RewardedVideoEvent::Shown}));
    EXPECT_EQ(heard[0].error, "from far away");
    EXPECT_EQ(heard[0].thread, std::this_thread::get_id());
    EXPECT_EQ(service().pending(), 0u);
}

TEST_F(SimulatedVideoTest, AHandlerThatThrowsIsLoggedAndTheNextEventStillArrives) {
    int calls = 0;
    // Replaces the handler of the fixture, so nothing is added to heard in this test.
    service().SetHandler([&](RewardedVideoEvent, const std::string&) {
        if (++calls == 1) throw std::runtime_error("handler broke");
    });
    service().Post(RewardedVideoEvent::Shown, "");
    service().Post(RewardedVideoEvent::Finished, "");
    // Both events are already queued, so a single frame has to survive the first call's exception
    // and still make the second.
    Step();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("handler broke"), std::string::npos);
}

TEST_F(SimulatedVideoTest, ASceneChangeEndsTheVideoWithoutAnEvent) {
    Loaded();
    Show();
    // Lets Shown be handed out before the scene goes, so it is the one event the list should hold.
    Step();
    engine().ResetScene("Other");
    // Longer than the 3 s video, so a Finished still to come would have arrived, and longer than
    // the loading time, so the next video is ready without a new Initialize().
    StepSeconds(4);
    EXPECT_EQ(Kinds(), std::vector<RewardedVideoEvent>{RewardedVideoEvent::Shown});
    EXPECT_FALSE(stand_in->showing());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(service().IsReady()) << "loaded again";
}

TEST(RewardedVideoNames, KnownKindsByNameAndOthersByNumber) {
    EXPECT_EQ(tv::EventName(RewardedVideoEvent::Closed), "Closed");
    EXPECT_EQ(tv::EventName(RewardedVideoEvent::Finished), "Finished");
    EXPECT_EQ(tv::EventName(RewardedVideoEvent::Clicked), "Clicked");
    EXPECT_EQ(tv::EventName(RewardedVideoEvent::Shown), "Shown");
    EXPECT_EQ(tv::EventName(RewardedVideoEvent::ShowFailed), "ShowFailed");
    // A number outside the known kinds still gets a readable name, so it can be logged without
    // losing its value.
    EXPECT_EQ(tv::EventName(static_cast<RewardedVideoEvent>(42)), "Event(42)");
}

TEST(RewardedVideoNames, ModesAreParsedAndOthersRefused) {
    EXPECT_EQ(tv::ParseSimulatedVideoMode("ready"), SimulatedVideoMode::Ready);
    EXPECT_EQ(tv::ParseSimulatedVideoMode("unready"), SimulatedVideoMode::Unready);
    EXPECT_EQ(tv::ParseSimulatedVideoMode("fail"), SimulatedVideoMode::Fail);
    EXPECT_EQ(tv::ParseSimulatedVideoMode("close"), SimulatedVideoMode::Close);
    // Names are matched by case, and an unknown one throws rather than falling back to some
    // default mode.
    EXPECT_THROW(tv::ParseSimulatedVideoMode("Ready"), std::invalid_argument);
}

}  // namespace
}  // namespace tvtest
