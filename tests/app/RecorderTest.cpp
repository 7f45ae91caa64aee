// The recorder as the loops and the automation drive it: which commands it writes (only those
// that change the game, once their words are checked), frames merged into runs, a changed screen
// written before its frame, the end's digest; and the digest itself, which moves with every
// object and text and with nothing a reading command does.
#include <fstream>

#include "app/Automation.h"
#include "app/Recorder.h"
#include "app/SceneDigest.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/device/Device.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using app::ReplayEvent;

// Four objects, Box, Lid, Canvas and Label, with one Text reading "30". The digest tests count
// exactly these, and their edits start from these values, so a change here has to be carried into
// them.
constexpr const char* kScene = R"({"scene": "Yard", "objects": [
    {"name": "Box", "position": [1, 2, 3], "children": [{"name": "Lid"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "Text", "text": "30"}]}]}
]})";

// The kind is left at its default, so the result equals a recorded frame only while that default
// is Frame.
ReplayEvent Frame(std::uint64_t frame, double dt) {
    ReplayEvent e;
    // The number of the last frame in a run, not the length of the run: two frames at 0.25 after
    // frame 4 are expected as Frame(6, 0.25).
    e.frame = frame;
    e.dt = dt;
    return e;
}

ReplayEvent Written(const std::string& text) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Command;
    e.text = text;
    return e;
}

class RecorderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loaded before the recorder exists, so the loading of the scene cannot appear among the
        // recorded events.
        LoadSceneText(kScene);
        path = dataDir() + "/session.replay";
        recorder = std::make_unique<app::Recorder>(path);
        automation = std::make_unique<app::Automation>(*this);
        automation->SetRecorder(recorder.get());
        app::Options options;
        options.headless = true;
        // The options carry no seed; the 7 passed beside them is what the file has to give back as
        // its seed.
        recorder->Begin(options, 7);
    }
    void TearDown() override {
        // Begin holds the device's figures for the session; tests after this one measure anew.
        tv::Device::SetSystemMemorySize(std::nullopt);
        tv::Device::SetGraphicsMemorySize(std::nullopt);
        tv::Device::SetProcessorCount(std::nullopt);
        // The screen size is static and outlives a test. Only the width is put back because no
        // test here changes the height.
        tv::Screen::width = 1280;
        // Dropped before the engine is torn down, since it was built on this fixture and holds a
        // plain pointer to the recorder.
        automation.reset();
        EngineTest::TearDown();
    }
    // As a loop runs a frame: written, then run.
    void Frames(int n, double frameDt) {
        for (int i = 0; i < n; ++i) {
            recorder->Frame(frameDt);
            engine().Frame(frameDt);
        }
    }
    // Checks go through the real reader rather than the raw text. The recorder is still alive when
    // the file is opened, so End itself must have put everything into it.
    app::Replay Ended() {
        recorder->End();
        std::ifstream in(path);
        return app::ReadReplay(in, path);
    }

    std::string path;
    std::unique_ptr<app::Recorder> recorder;
    // Declared after the recorder, so it is destroyed first even if TearDown has not reset it.
    std::unique_ptr<app::Automation> automation;
};

TEST_F(RecorderTest, WritesTheCommandsThatChangeTheGameOnceTheirWordsAreChecked) {
    const char* lines[] = {
        "touch 0 began 0.1 +719.9",  // written with every bit of the float it queued
        "touch 0 pressed 1 2",       // refused: nothing queued
        "key w down",
        "key q down",     // refused
        "click Nowhere",  // no such object
        "set Canvas/Label Text.text \"29\"",
        "set Canvas/Label Text.colour 1",  // no such field: nothing set
        "set Box Transform.position [0, 1, 0]",
        "setstatic Nobody.count 1",  // no such static
        "get Canvas/Label Text.text",
        "find Player",
        "digest",
        "# a comment",
        "log",
    };
    // Execute rather than Ok, because refused lines are a deliberate part of the list.
    for (const char* line : lines) automation->Execute(line);
    const app::Replay r = Ended();
    // Four of the fourteen lines remain: five are refused and the other five change nothing. No
    // frame is run, so no frame line stands between them.
    const std::vector<ReplayEvent> expected = {
        Written("touch 0 began 0.10000000149011612 719.9000244140625"),
        Written("key w down"),
        Written("set Canvas/Label Text.text \"29\""),
        Written("set Box Transform.position [0, 1, 0]"),
    };
    EXPECT_EQ(r.events, expected);
    // The long decimals are doubles that narrow to the very floats the short words gave, so a
    // replay queues the same touch.
    EXPECT_EQ(static_cast<float>(0.10000000149011612), 0.1f);
    EXPECT_EQ(static_cast<float>(719.9000244140625), 719.9f);
}

TEST_F(RecorderTest, FramesOfOneTimeTakeOneLineAndAChangedScreenComesBeforeItsFrame) {
    Frames(3, 1.0 / 60.0);
    // The command ends the run of frames 1 to 3. Frame 4 has the same time but needs its own line,
    // or the key would seem to go down after it.
    automation->Execute("key space down");
    Frames(1, 1.0 / 60.0);
    Frames(2, 0.25);
    tv::Screen::width = 1920;
    Frames(1, 0.25);
    const app::Replay r = Ended();
    ReplayEvent screen;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.width = 1920;
    // A screen event carries both sizes, though only the width has changed.
    screen.height = 720;
    const std::vector<ReplayEvent> expected = {
        Frame(3, 1.0 / 60.0), Written("key space down"), Frame(4, 1.0 / 60.0), Frame(6, 0.25), screen,
        Frame(7, 0.25)};
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(r.frames, 7u);
    EXPECT_EQ(r.options.seed, 7u) << "the seed in use, not the one asked for";
    // The header keeps the size at Begin; the later 1920 lives only in the screen event.
    EXPECT_EQ(r.screenWidth, 1280);
    EXPECT_EQ(r.start.kind, app::SaveState::Kind::None) << "no save in the folder";
    EXPECT_EQ(r.digest, app::DigestScene().hex());
    EXPECT_EQ(r.device.systemMemoryMB, tv::Device::systemMemorySize()) << "measured once and held";
}

TEST_F(RecorderTest, AFocusLostAndRegainedBetweenTwoFramesIsWrittenAsBoth) {
    Frames(1, 0.1);
    tv::Application::SetFocused(false);
    // No frame runs between the two calls, so a recorder that only compared the focus at each
    // frame would see no change and miss both.
    tv::Application::SetFocused(true);
    Frames(1, 0.1);
    tv::Application::SetFocused(false);
    Frames(2, 0.1);
    const app::Replay r = Ended();
    ReplayEvent lost, regained;
    // The lost event keeps the default of its focused flag, which therefore has to be false.
    lost.kind = regained.kind = ReplayEvent::Kind::Focus;
    regained.focused = true;
    const std::vector<ReplayEvent> expected = {Frame(1, 0.1), lost, regained,
                                               Frame(2, 0.1), lost, Frame(4, 0.1)};
    EXPECT_EQ(r.events, expected);
}

// A change to the scene, made from the automation, that the digest must see.
struct DigestCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* command;
};

class SceneDigestChange : public EngineTest, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(SceneDigestChange, MovesTheDigest) {
    LoadSceneText(kScene);
    const app::SceneDigest before = app::DigestScene();
    EXPECT_EQ(before.objects, 4u);
    EXPECT_EQ(before.texts, 1u);
    // Each reading command must also succeed, so that an unchanged digest does not come from a
    // refused line.
    for (const char* reading : {"get Box", "get Canvas/Label Text", "find Player", "digest", "stats"})
        Ok(reading);
    EXPECT_EQ(app::DigestScene().value, before.value) << "reading changes nothing";
    Ok(GetParam().command);
    EXPECT_NE(app::DigestScene().value, before.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDigestChange,
    ::testing::Values(DigestCase{"APositionByAMillimetre", "set Box Transform.position [1, 2, 3.001]"},
                      DigestCase{"ARotation", "set Box/Lid Transform.rotation [0, 1, 0]"},
                      DigestCase{"AScale", "set Box Transform.localScale [1, 1, 2]"},
                      DigestCase{"AChildDeactivated", "set Box/Lid Object.active false"},
                      DigestCase{"AText", "set Canvas/Label Text.text \"29\""}),
    [](const auto& info) { return std::string(info.param.name); });

class SceneDigestTest : public EngineTest {};

TEST_F(SceneDigestTest, IsTheSameForTheSameStateAndAnswersAsHex) {
    LoadSceneText(kScene);
    const app::SceneDigest first = app::DigestScene();
    Ok("set Box Transform.position [5, 5, 5]");
    // Back to the scene's own position: the digest must depend on the present state, not on how
    // many changes led to it.
    Ok("set Box Transform.position [1, 2, 3]");
    EXPECT_EQ(app::DigestScene().value, first.value);
    const nlohmann::json answer = Ok("digest");
    EXPECT_EQ(answer["digest"], first.hex());
    EXPECT_EQ(answer["objects"], 4);
    EXPECT_EQ(answer["texts"], 1);
    // The end line of a replay takes exactly sixteen digits, so a small value has to keep its
    // leading zeros.
    EXPECT_EQ(first.hex().size(), 16u);
}

}  // namespace
}  // namespace tvtest
