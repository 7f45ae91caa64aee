// The game binary at level 1 with the stand-in video service (--ads): the player is beaten down,
// the lose panel opens, its video button is pressed; a video played to its end brings the player
// back with a little ammunition, one closed early or failing to show leaves the player out with
// the error panel saying so.
#include "GameRun.h"
#include "hud/SceneNames.h"
#include "savedata/SaveFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;
namespace hud = names::hud;

struct VideoRunCase {
    const char* name;
    const char* mode;
    bool back;              // the player is back and the lose panel closed
    const char* countdown;  // on the overlay 1 s into the video; null: no overlay
    const char* message;    // on the error panel; null: the panel stays hidden
    const char* lastLine;   // the last video line of the log
};

class VideoRunTest : public SaveTest, public ::testing::WithParamInterface<VideoRunCase> {};

TEST_P(VideoRunTest, TheLosePanelsVideo) {
    const VideoRunCase& c = GetParam();
    const GameRun run = RunGame(dataDir(),
                                {
                                    "frames 5",
                                    "call Player HealthScript.TakeDamage 100",
                                    "seconds 2.1",
                                    GetLine(hud::LosePanel),
                                    GetLine(hud::txtPistolBullets, "Text.text"),
                                    "log",
                                    std::string("click ") + hud::LoseVideoButton,
                                    "seconds 1",
                                    "get RewardedVideoOverlay/Screen/Video/Countdown Text.text",
                                    "seconds 2.1",
                                    GetLine(hud::LosePanel),
                                    "get Player Player.Dead",
                                    "get Player HealthScript.Hitpoint",
                                    GetLine(hud::txtPistolBullets, "Text.text"),
                                    GetLine(hud::ErrorMessagePanel),
                                    GetLine(hud::ErrorMessageText, "Text.text"),
                                    "log",
                                    "quit",
                                },
                                {"--scene", "GameScene", "--level", "1", "--seed", "3", "--ads", c.mode});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 18u) << run.log;
    EXPECT_EQ(run.answers[3]["value"], true) << "the lose panel is open";
    const int pistol = std::stoi(run.answers[4]["value"].get<std::string>());
    if (c.countdown) {
        EXPECT_EQ(run.answers[8]["value"], c.countdown) << run.answers[8].dump();
    } else {
        EXPECT_FALSE(run.answers[8]["ok"].get<bool>()) << "no overlay";
    }
    EXPECT_EQ(run.answers[10]["value"], !c.back);
    EXPECT_EQ(run.answers[11]["value"], !c.back);
    EXPECT_EQ(run.answers[12]["value"], c.back ? 100.0 : 0.0);
    EXPECT_EQ(run.answers[13]["value"], std::to_string(c.back ? pistol + 3 : pistol));
    EXPECT_EQ(run.answers[14]["value"], c.message != nullptr);
    if (c.message) {
        EXPECT_EQ(run.answers[15]["value"], c.message);
    }
    const json& lines = run.answers[16]["lines"];
    ASSERT_FALSE(lines.empty()) << run.log;
    EXPECT_EQ(lines.back(), std::string("info: [RewardedVideo] ") + c.lastLine) << lines.dump();
    for (const json& line : lines)
        EXPECT_EQ(line.get<std::string>().rfind("error", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, VideoRunTest,
    ::testing::Values(
        VideoRunCase{"PlayedToTheEndBringsThePlayerBack", "ready", true, "2", nullptr,
                     "Reward video advertising has been played finish, give rewards to the player."},
        VideoRunCase{"ClosedAfterASecondLeavesThePlayerOut", "close", false, nullptr,
                     "Reward video advertising has been closed.",
                     "Reward video advertising has been closed."},
        VideoRunCase{
            "FailingToShowLeavesThePlayerOut", "fail", false, nullptr,
            "Reward video advertising show failed.",
            "Reward video advertising show failed, the error message:the simulated network could not play "
            "the video"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoRunOptions, AnUnknownAdsModeIsRefusedWithAMessage) {
    ScratchDataDir dir;
    const GameRun run = RunGame(dir.path(), {"quit"}, {"--ads", "sometimes"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find("--ads"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace tvtest
