// The game binary at level 1: the weapon button picks the pistol, the fire buttons fire, and the
// bullets spent are gone from the save, so the next level starts with what the counter showed.
#include "GameRun.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;

class WeaponsRunTest : public EngineTest {
  protected:
    GameRun Run(const std::vector<std::string>& lines) { return RunGameOk(dataDir(), lines, kLevelOneSeed3); }
};

TEST_F(WeaponsRunTest, BulletsFiredByTheButtonsStayGoneInTheNextLevel) {
    const GameRun first = Run({
        "frames 5",
        "call Player Player.AutoShootNo",  // the auto-shoot panel is still to come
        "click Canvas/WeaponButton",
        "get Canvas/ShootButton",
        "click Canvas/ShootButton",
        "click Canvas/ShootButtonLeft",
        "frames 1",
        "get Canvas/Counters/txtPistolBullets Text.text",
        "get Player Player.shooting",
        "log",
        "quit",
    });
    ASSERT_EQ(first.answers.size(), 11u) << first.log;
    EXPECT_TRUE(first.answers[3]["object"]["active"].get<bool>())
        << "a gun with auto-shoot off shows the fire buttons";
    EXPECT_EQ(first.answers[7]["value"], "28");
    EXPECT_EQ(first.answers[8]["value"], true);
    EXPECT_EQ(first.answers[9]["lines"], json::array());

    const GameRun next = Run({"frames 2", "get Canvas/Counters/txtPistolBullets Text.text", "quit"});
    ASSERT_EQ(next.answers.size(), 3u) << next.log;
    EXPECT_EQ(next.answers[1]["value"], "28");
}

}  // namespace
}  // namespace tvtest
