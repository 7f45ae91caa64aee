// --device-class lets a desktop play as a phone of that class: the start menu measures it so.
#include "GameRun.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

class DeviceClassRunTest : public EngineTest {};

// The frames run first so the menu can measure before its statics are read. They take answer 0,
// which puts the three numbers at answers 1 to 3.
TEST_F(DeviceClassRunTest, TheStartMenuMeasuresALowClassPhone) {
    const GameRun run = RunGame(dataDir(),
                                {"frames 2", "static StartScript.SystemMemory", "static StartScript.GraphicsMemory",
                                 "static StartScript.ProcessCoreCount", "quit"},
                                {"--device-class", "low"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(run.answers.size(), 5u) << run.log;
    EXPECT_EQ(run.answers[1]["value"], 2048);
    EXPECT_EQ(run.answers[2]["value"], 512);
    EXPECT_EQ(run.answers[3]["value"], 4);
}

// The exact exit code is left open. It must be nonzero and not the status of an abort, and the log
// must name the option at fault.
TEST_F(DeviceClassRunTest, AnUnknownClassIsRefusedWithAMessage) {
    const GameRun run = RunGame(dataDir(), {"quit"}, {"--device-class", "tablet"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, 134) << "not an abort";
    EXPECT_NE(run.log.find("--device-class"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace tvtest
