// The bot's way round on the ground it walks: past a wall of scenery, over the one tile that
// bridges a hole, never through either.
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/BotBody.h"
#include "app/BotMap.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

// Two tiles 20 m square with a 4 m hole between them (x from -2 to 2), bridged by a 2 m tile at
// z 8..10; a wall of scenery 1 m thick on the near tile from z -9 to 7 at x -6.
constexpr const char* kScene = R"({"scene": "Walk", "objects": [
    {"name": "Ground", "children": [{"name": "Colliders", "children": [
        {"name": "West", "components": [{"type": "BoxCollider", "size": [20, 4, 20], "center": [-12, -2, 0]}]},
        {"name": "East", "components": [{"type": "BoxCollider", "size": [20, 4, 20], "center": [12, -2, 0]}]},
        {"name": "Bridge", "components": [{"type": "BoxCollider", "size": [6, 4, 2], "center": [0, -2, 9]}]}]}]},
    {"name": "Wall", "tag": "Obstacles", "position": [-6, 0, -1],
     "components": [{"type": "BoxCollider", "size": [1, 3, 16], "center": [0, 1.5, 0]}]}]})";

class BotMapTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kScene);
        automation = std::make_unique<app::Automation>(*this);
        body = std::make_unique<app::BotBody>(*automation, dt);
    }
    std::unique_ptr<app::Automation> automation;
    std::unique_ptr<app::BotBody> body;
};

// Where a straight stretch between two points first meets the wall or the hole, sampled every 10 cm.
bool Crosses(const glm::vec3& a, const glm::vec3& b) {
    const int steps = int(glm::length(b - a) * 10) + 1;
    for (int i = 0; i <= steps; ++i) {
        const glm::vec3 p = a + (b - a) * (float(i) / steps);
        const bool wall = p.x > -6.5f && p.x < -5.5f && p.z > -9 && p.z < 7;
        const bool hole = p.x > -2 && p.x < 2 && !(p.z > 8 && p.z < 10);
        if (wall || hole) return true;
    }
    return false;
}

TEST_F(BotMapTest, GoesRoundTheWallAndOverTheBridgeOnly) {
    struct Case {
        glm::vec3 from, to;
    };
    for (const Case& c : {Case{{-9, 0, 0}, {-3, 0, 0}},      // the wall between
                          Case{{-4, 0, 0}, {6, 0, 0}},       // the hole between
                          Case{{-9, 0, -4}, {8, 0, -4}}}) {  // both
        SCOPED_TRACE(std::to_string(c.from.x) + " to " + std::to_string(c.to.x));
        const std::vector<glm::vec3> way = app::PlanWalk(*body, c.from, c.to);
        ASSERT_FALSE(way.empty());
        EXPECT_EQ(way.back(), c.to);
        glm::vec3 at = c.from;
        for (const glm::vec3& p : way) {
            EXPECT_FALSE(Crosses(at, p)) << "stretch to " << p.x << " " << p.z;
            at = p;
        }
    }
}

TEST_F(BotMapTest, NoWayOverAHoleWithNoBridge) {
    Ok("set Ground/Colliders/Bridge Object.active false");
    EXPECT_TRUE(app::PlanWalk(*body, {-4, 0, 0}, {6, 0, 0}).empty());
}

}  // namespace
}  // namespace tvtest
