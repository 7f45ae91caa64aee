// Pickups drop from 4 m onto what is under them: they are placed where they can be reached.
#include <cmath>

#include "PlayerFixture.h"
#include "player/PickupGround.h"

namespace tvtest {
namespace {

namespace object = names::object;
namespace tag = names::tag;
namespace pg = pickupground;

/// Whether a pickup at (x, z) keeps clear of the box round `centre` of half-size `half` (x, z).
bool ClearOf(const glm::vec3& at, const glm::vec2& centre, const glm::vec2& half) {
    return std::abs(at.x - centre.x) >= half.x + pg::kRadius - 1e-4f ||
           std::abs(at.z - centre.y) >= half.y + pg::kRadius - 1e-4f;
}

TEST(PickupGround, AnOpenSpotStaysAndACoveredOneGoesToTheNearestOpenGround) {
    const std::vector<Footprint> wallOnTheEast = {{{-1, -20}, {30, 20}}};
    struct Case {
        const char* what;
        glm::vec2 spot;
        float moves;  ///< at most this far; 0: not at all
        bool open;    ///< where it ends up is open ground
    } cases[] = {
        {"open ground", {-5, 0}, 0, true},
        {"within the margin", {-1.5f, 3}, 0.5f, true},  // the first ring reaches open ground
        {"on the wall, 3 m in", {2, 0}, 4.0f, true},
        {"deep inside, no open ground within reach", {15, 0}, 0, false},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = pg::NearestOpen(c.spot, wallOnTheEast);
        EXPECT_LE(glm::distance(got, c.spot), c.moves + 1e-4f) << c.what;
        EXPECT_EQ(pg::Open(got, wallOnTheEast), c.open) << c.what;
    }
    EXPECT_FALSE(pg::Open({0.5f, 0}, {{{-0.2f, -0.2f}, {0.2f, 0.2f}}})) << "within the margin of a small box";
}

// The level scene with areas of one point, (5, 7): the player, the first lamp house and every
// pickup's drawn spot are there.
class PickupPlacement : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        for (const char* corner : {object::Cube1, object::Cube2, object::Cube3, object::CubeTool1,
                                   object::CubeTool2, object::CubeTool3})
            SceneObject(names::Path({object::WorldPosition, corner}))["position"] = {5, 0, 7};
    }
    /// Lamp houses of the real size, solid.
    void SolidLampHouses() {
        for (const char* lamp : {"Lamp0", "Lamp1", "Lamp2"}) {
            Json& o = SceneObject(names::Path({object::LampHouseParent, lamp}));
            o["tag"] = tag::LampHouse;
            o["components"] = {{{"type", "BoxCollider"}, {"size", {4.3, 3.4, 4.3}}, {"center", {0, 1.7, 0}}}};
        }
    }
    std::vector<glm::vec3> Pickups() {
        std::vector<glm::vec3> at;
        for (tv::Transform* p : Obj(tag::ToolProperties).transform().children()) at.push_back(p->position());
        return at;
    }
};

TEST_F(PickupPlacement, APickupDrawnOverALampHouseOrABoulderDropsOnOpenGroundBesideIt) {
    struct Case {
        const char* what;
        bool lampHouses, hidden, boulder;
        glm::vec2 half;  ///< half the footprint to keep clear of
    } cases[] = {
        {"nothing in the way", false, false, false, {0, 0}},
        {"a lamp house on the spot", true, false, false, {2.15f, 2.15f}},
        {"a lamp house the safe house hides for now", true, true, false, {2.15f, 2.15f}},
        {"a boulder on the spot", false, false, true, {1.8f, 1.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.lampHouses) SolidLampHouses();
        if (c.hidden) SceneObject(names::Path({object::LampHouseParent, "Lamp0"}))["active"] = false;
        if (c.boulder)
            Scene()["objects"].push_back(
                {{"name", "Boulder"},
                 {"tag", tag::Obstacles},
                 {"position", {5, 0, 7}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"size", {3.6, 2.2, 2.2}}, {"center", {0, 1.1, 0}}}}}});
        Start(3);
        const std::vector<glm::vec3> pickups = Pickups();
        ASSERT_EQ(pickups.size(), 4u);
        for (const glm::vec3& at : pickups) {
            EXPECT_FLOAT_EQ(at.y, 4.0f);
            if (c.half == glm::vec2(0)) {
                EXPECT_EQ(glm::vec2(at.x, at.z), glm::vec2(5, 7)) << "an open spot is kept";
            } else {
                EXPECT_TRUE(ClearOf(at, {5, 7}, c.half)) << at.x << " " << at.z;
                EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(5, 7)), 4.5f) << "beside it";
            }
        }
    }
}

TEST_F(PickupPlacement, LampHousesMovedOntoPickupsPutThemBesideAndLeaveTheOthers) {
    SolidLampHouses();
    Start(3);
    // Where the second and third lamp houses land again (-10, 7), and a spot well away.
    tv::Transform& tools = Obj(tag::ToolProperties).transform();
    tools.GetChild(0).SetPosition({-10, 0.2f, 7});
    tools.GetChild(1).SetPosition({20, 0.2f, 20});
    player().LoctionAllocation();
    const glm::vec3 moved = tools.GetChild(0).position();
    EXPECT_TRUE(ClearOf(moved, {-10, 7}, {2.15f, 2.15f})) << moved.x << " " << moved.z;
    EXPECT_FLOAT_EQ(moved.y, 4.0f) << "dropped again";
    EXPECT_EQ(tools.GetChild(1).position(), glm::vec3(20, 0.2f, 20)) << "a pickup in the open stays";
}

}  // namespace
}  // namespace tvtest
