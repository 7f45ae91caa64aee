// The bot through the game binary, from a fresh save: levels 0 to 2 won from the start menu (the
// winning panel's NEXT each time, the scene between levels and the loading screen), each level's
// JSON line and the summary, and the save left at level 3 for the next start.
#include <string>

#include "GameRun.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;

class BotRunTest : public EngineTest {};

TEST_F(BotRunTest, WinsLevelsZeroToTwoFromAFreshSave) {
    const GameRun run = RunGame(dataDir(), {}, {"--bot", "--bot-levels", "0-2", "--seed", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 4u) << "three levels and the summary";
    for (int level = 0; level < 3; ++level) {
        const json& line = run.answers[level];
        SCOPED_TRACE(line.dump());
        EXPECT_EQ(line["level"], level);
        EXPECT_EQ(line["won"], true);
        EXPECT_TRUE(line["reason"].is_null());
        EXPECT_GT(line["gameSeconds"].get<double>(), 10);
        EXPECT_GT(line["kills"].get<int>(), 0) << "every mission is guarded";
        EXPECT_GE(line["shots"].get<int>(), line["kills"].get<int>()) << "the guns did the killing";
        EXPECT_GE(line["livesUsed"].get<int>(), 0);
        EXPECT_GE(line["videoRevivals"].get<int>(), 0);
    }
    EXPECT_EQ(run.answers[3]["summary"], true);
    EXPECT_EQ(run.answers[3]["won"], 3);
    EXPECT_EQ(run.log.find("bot:"), std::string::npos) << "the game refused none of the bot's inputs:\n" << run.log;

    // NEXT on the last level stored the next one: the menu's Play leads into level 3.
    const GameRun next = RunGame(dataDir(), {"click Canvas/PlayButton", "frames 2", "static LoadingScript.Level", "quit"});
    ASSERT_GE(next.answers.size(), 3u) << next.log;
    EXPECT_EQ(next.answers[2]["value"], 3);
}

TEST_F(BotRunTest, BadLevelRangesAreRefused) {
    for (const char* range : {"3-1", "x", "-2", "1-", "1-2-3"}) {
        const GameRun run = RunGame(dataDir(), {}, {"--bot", "--bot-levels", range});
        EXPECT_EQ(run.exitCode, 2) << range;
        EXPECT_NE(run.log.find("--bot-levels"), std::string::npos) << range << ": " << run.log;
        EXPECT_TRUE(run.answers.empty()) << range;
    }
}

}  // namespace
}  // namespace tvtest
