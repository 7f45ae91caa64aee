// The bot's way round on the ground it walks: past a wall of scenery, over the one tile that
// bridges a hole, never through either.
#include <cmath>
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

// The safe house at (4, 7.5, 9), turned 308 degrees as on level 11 of seed 7; its door looks along
// its own +z. Points are given in the house's frame and turned into the world.
struct House {
    glm::vec3 at{4, 7.5f, 9};
    glm::quat turn = glm::angleAxis(glm::radians(308.0f), glm::vec3(0, 1, 0));
    glm::vec3 World(float x, float z) const {
        glm::vec3 p = at + turn * glm::vec3(x, 0, z);
        p.y = 0;
        return p;
    }
    glm::vec2 Local(const glm::vec3& p) const {
        const glm::vec3 d = glm::inverse(turn) * (p - at);
        return {d.x, d.z};
    }
};

TEST(TowardsTheDoorway, LeadsFromAnySideToTheDoorwayPastTheGate) {
    const House house;
    const glm::vec3 shutIn = house.World(-4.25f, 4.5f);  // the corner behind the front wall
    struct Case {
        const char* where;
        glm::vec2 me, next;
    };
    for (const Case& c :
         {Case{"before the front wall, in line with it", {-4.2f, 7}, {0, 7.5f}},
          Case{"behind the house", {2, -8}, {7, 7.5f}}, Case{"beside it", {-7, 0}, {-7, 7.5f}},
          Case{"before the gate", {-1, 16}, {-7, 16}}, Case{"at the gate's side", {6.5f, 12}, {7, 7.5f}},
          Case{"between the gate and the porch", {-3, 9}, {0, 7.5f}},
          Case{"before the doorway", {0.3f, 7.4f}, {0, 4.2f}}}) {
        SCOPED_TRACE(c.where);
        const auto next = app::TowardsTheDoorway(house.at, house.turn, house.World(c.me.x, c.me.y), shutIn);
        ASSERT_TRUE(next.has_value());
        const glm::vec2 local = house.Local(*next);
        EXPECT_NEAR(local.x, c.next.x, 1e-3f);
        EXPECT_NEAR(local.y, c.next.y, 1e-3f);
        EXPECT_FLOAT_EQ(next->y, 0);  // on the ground, where the player stands
    }
}

TEST(TowardsTheDoorway, NothingToDoForAZombieOutsideOrAPlayerInside) {
    const House house;
    // Just outside the front wall: it reaches the player on its own.
    EXPECT_FALSE(app::TowardsTheDoorway(house.at, house.turn, house.World(-4, 12), house.World(-3, 5.6f)));
    // In the doorway already: the way between is open.
    EXPECT_FALSE(
        app::TowardsTheDoorway(house.at, house.turn, house.World(0, 4.2f), house.World(-4.25f, 4.5f)));
}

// A safe house on open ground, turned 25 degrees (its walls' world boxes then cover its room and
// doorway): walls 0.4 m thick round a room 10 m square, a doorway 2.4 m wide in the front (+z) wall.
constexpr const char* kHouseScene = R"({"scene": "Walk", "objects": [
    {"name": "Ground", "children": [{"name": "Colliders", "children": [
        {"name": "Field", "components": [{"type": "BoxCollider", "size": [80, 4, 80], "center": [0, -2, 0]}]}]}]},
    {"name": "SafeZoneGo", "position": [3, 0, -2], "rotation": [0, 25, 0], "children": [
        {"name": "WallBack", "components": [{"type": "BoxCollider", "size": [10, 3, 0.4], "center": [0, 1.5, -4.8]}]},
        {"name": "WallLeft", "components": [{"type": "BoxCollider", "size": [0.4, 3, 10], "center": [-4.8, 1.5, 0]}]},
        {"name": "WallRight", "components": [{"type": "BoxCollider", "size": [0.4, 3, 10], "center": [4.8, 1.5, 0]}]},
        {"name": "WallFrontLeft", "components": [{"type": "BoxCollider", "size": [3.8, 3, 0.4], "center": [-3.1, 1.5, 4.8]}]},
        {"name": "WallFrontRight", "components": [{"type": "BoxCollider", "size": [3.8, 3, 0.4], "center": [3.1, 1.5, 4.8]}]}]}]})";

class BotMapHouseTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSceneText(kHouseScene);
        automation = std::make_unique<app::Automation>(*this);
        body = std::make_unique<app::BotBody>(*automation, dt);
    }
    std::unique_ptr<app::Automation> automation;
    std::unique_ptr<app::BotBody> body;
    glm::quat turn = glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 1, 0));
    glm::vec3 World(float x, float z) const { return glm::vec3(3, 0, -2) + turn * glm::vec3(x, 0, z); }
    glm::vec2 Local(const glm::vec3& p) const {
        const glm::vec3 d = glm::inverse(turn) * (p - glm::vec3(3, 0, -2));
        return {d.x, d.z};
    }
    /// A point of the stretch stands in a wall.
    bool CrossesAWall(const glm::vec3& a, const glm::vec3& b) const {
        const int steps = int(glm::length(b - a) * 20) + 1;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = Local(a + (b - a) * (float(i) / steps));
            const bool inX = std::fabs(p.x) < 5, inZ = std::fabs(p.y) < 5;
            const bool side = inZ && std::fabs(p.x) > 4.6f && std::fabs(p.x) < 5;
            const bool back = inX && p.y > -5 && p.y < -4.6f;
            const bool front = inX && p.y > 4.6f && p.y < 5 && std::fabs(p.x) > 1.2f;
            if (side || back || front) return true;
        }
        return false;
    }
};

// From the room's corners (close by the walls, as the gate's push leaves the player) out through the
// doorway, and from behind the house into the room, never through a wall.
TEST_F(BotMapHouseTest, WaysInAndOutOfATurnedHouseGoThroughItsDoorway) {
    struct Case {
        glm::vec2 from, to;
    };
    for (const Case& c : {Case{{-4.25f, 4.25f}, {0, 12}}, Case{{4.2f, -4.2f}, {-3, 12}},
                          Case{{0, -9}, {-3, 0}}, Case{{0, 12}, {2, -3}}}) {
        SCOPED_TRACE(std::to_string(c.from.x) + " " + std::to_string(c.from.y) + " to " +
                     std::to_string(c.to.x) + " " + std::to_string(c.to.y));
        const glm::vec3 from = World(c.from.x, c.from.y), to = World(c.to.x, c.to.y);
        const std::vector<glm::vec3> way = app::PlanWalk(*body, from, to);
        ASSERT_FALSE(way.empty());
        glm::vec3 at = from;
        for (const glm::vec3& p : way) {
            EXPECT_FALSE(CrossesAWall(at, p)) << "stretch to local " << Local(p).x << " " << Local(p).y;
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
