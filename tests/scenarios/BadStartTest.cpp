// Runs that cannot start say why on standard error and end with an exit code, never a crash.
#include "GameRun.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

class BadStartTest : public EngineTest {};

// Standard output and the log are judged apart: a failed start answers none of the queued
// commands, and the reason appears in the log.
TEST_F(BadStartTest, AnUnknownStartSceneEndsTheRunWithItsName) {
    const GameRun run = RunGame(dataDir(), {"scene", "quit"}, {"--scene", "Nowhere"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.answers.empty()) << "no command runs in a game that did not start";
    EXPECT_NE(run.log.find("scene \"Nowhere\" not found"), std::string::npos) << run.log;
}

TEST_F(BadStartTest, BadOptionsAreRefusedWithAMessage) {
    const GameRun run = RunGame(dataDir(), {"quit"}, {"--network", "satellite"});
    EXPECT_NE(run.exitCode, 0);
    // 134 is 128 plus 6, the status a shell reports for a process ended by SIGABRT.
    EXPECT_NE(run.exitCode, 134) << "not an abort";
    EXPECT_NE(run.log.find("--network"), std::string::npos) << run.log;
}

// Every input line gets one answer, refused or not, so answers match the commands by index and
// quit accounts for the fourth.
TEST_F(BadStartTest, AMalformedCommandIsAnsweredAndTheSessionGoesOn) {
    const GameRun run = RunGame(dataDir(), {"frames -1", "teleport 1 2", "scene", "quit"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 4u) << run.log;
    EXPECT_EQ(run.answers[0]["ok"], false);
    EXPECT_EQ(run.answers[1]["error"], "unknown command \"teleport\"");
    EXPECT_EQ(run.answers[2]["scene"], "MainScene");
}

// 9.3e18 lies just above the signed 64-bit maximum of about 9.22e18, and 1e300 far above it. The
// 100,000 nested brackets pass the parser's limit of 256 levels.
TEST_F(BadStartTest, OddBytesHugeCountsAndDeepValuesAreAnsweredOneLineEach) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const GameRun run = RunGame(dataDir(), {"\v", "\f\v\f", "frames 1e300", "frames 9.3e18",
                                            "setstatic Player.Winning " + deep, "load ../../somewhere", "frames 1",
                                            "quit"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 8u) << run.log;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(run.answers[i]["ok"], false) << i << ": " << run.answers[i].dump();
    EXPECT_NE(run.answers[4]["error"].get<std::string>().find("nested deeper than 256 levels"), std::string::npos);
    // The refused frames commands must not have advanced the game, or the count would be higher
    // than 2.
    EXPECT_EQ(run.answers[6]["frame"], 2) << "only the load and this frame ran";
    EXPECT_EQ(run.answers[6]["scene"], "MainScene");
}

}  // namespace
}  // namespace tvtest
