// The safe house keeps its ground and its way in clear of the map's scenery, wherever it stands.
#include <string>

#include "people/SafeZoneClearing.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using nlohmann::json;

class SafeZoneClearingTest : public EngineTest {
  protected:
    /// The house at the origin facing +z, scenery around it, one tree of its own.
    void Load() {
        auto rock = [](const std::string& name, float x, float z) {
            return json{{"name", name}, {"tag", "Obstacles"}, {"position", {x, 0, z}}};
        };
        json house = {
            {"name", "House"},
            {"active", false},
            {"components", {{{"type", "SafeZoneClearing"}, {"HalfWidth", 6}, {"Front", 17}, {"Back", 6}}}},
            {"children", {rock("OwnTree", 0, 2)}}};
        json scenery = {{"name", "Scenery"},
                        {"children",
                         {rock("OnTheWayIn", 1, 12), rock("InTheHouse", -3, -2), rock("Beside", 8, 0),
                          rock("BeyondTheGate", 0, 20), rock("Behind", 0, -9)}}};
        LoadSceneText(json{{"scene", "ClearingTest"}, {"objects", {scenery, house}}}.dump());
    }
    /// The house as in Load(), and lamp houses of the map's size round it.
    void LoadWithLampHouses() {
        auto lamp = [](const std::string& name, float x, float z) {
            return json{{"name", name},
                        {"tag", "LampHouse"},
                        {"position", {x, 0, z}},
                        {"rotation", {0, 30, 0}},
                        {"components", {{{"type", "BoxCollider"}, {"size", {4.3, 3.4, 4.3}}, {"center", {0, 1.7, 0}}}}}};
        };
        json house = {
            {"name", "House"},
            {"components", {{{"type", "SafeZoneClearing"}, {"HalfWidth", 6}, {"Front", 17}, {"Back", 6}}}}};
        json lamps = {{"name", "Lamps"},
                      {"children",
                       {lamp("BeforeTheGate", 0, 14), lamp("WallsReachIn", 7.5f, 8), lamp("Beside", 11, 8),
                        lamp("Far", 40, 40)}}};
        LoadSceneText(json{{"scene", "ClearingTest"}, {"objects", {lamps, house}}}.dump());
    }
    bool Shown(const std::string& path) { return app::Automation::ResolvePath(path)->activeSelf(); }
    tv::Object& Obj(const std::string& path) { return *app::Automation::ResolvePath(path); }
    tv::Object& House() {
        for (tv::Object* o : engine().roots()) {
            if (o->name == "House") return *o;
        }
        throw std::logic_error("no house");
    }
};

TEST_F(SafeZoneClearingTest, HidesTheSceneryInTheHouseAndOnItsWayInUntilTheHouseMovesOn) {
    Load();
    Step();
    EXPECT_TRUE(Shown("Scenery/OnTheWayIn")) << "a hidden house clears nothing";

    House().SetActive(true);
    Step();
    EXPECT_FALSE(Shown("Scenery/OnTheWayIn"));
    EXPECT_FALSE(Shown("Scenery/InTheHouse"));
    for (const char* kept : {"Scenery/Beside", "Scenery/BeyondTheGate", "Scenery/Behind", "House/OwnTree"}) {
        EXPECT_TRUE(Shown(kept)) << kept;
    }

    // Moved and turned round: what it stood on comes back, what it stands on now goes.
    House().transform().SetPosition({0, 0, 30});
    House().transform().SetRotation(tv::math::Euler(0, 180, 0));
    Step();
    EXPECT_TRUE(Shown("Scenery/OnTheWayIn")) << "18 m ahead of the house now, past its way in";
    EXPECT_TRUE(Shown("Scenery/InTheHouse"));
    EXPECT_FALSE(Shown("Scenery/BeyondTheGate")) << "on the way in to the house's new front";
    EXPECT_TRUE(Shown("Scenery/Behind"));
    EXPECT_EQ(Ok("get House SafeZoneClearing.hidden")["value"], 1);
}

TEST_F(SafeZoneClearingTest, LampHousesThatReachIntoTheWayInAreHiddenUntilTheyOrTheHouseMove) {
    LoadWithLampHouses();
    Step();
    EXPECT_FALSE(Shown("Lamps/BeforeTheGate"));
    EXPECT_FALSE(Shown("Lamps/WallsReachIn")) << "its middle is outside, its walls are not";
    EXPECT_TRUE(Shown("Lamps/Beside"));
    EXPECT_TRUE(Shown("Lamps/Far"));

    // Placed again (a life used): the one hidden before the gate now stands far off, the far one
    // in front of the gate.
    Obj("Lamps/BeforeTheGate").transform().SetPosition({-40, 0, -40});
    Obj("Lamps/Far").transform().SetPosition({1, 0, 10});
    Step();
    EXPECT_TRUE(Shown("Lamps/BeforeTheGate"));
    EXPECT_FALSE(Shown("Lamps/Far"));
    EXPECT_FALSE(Shown("Lamps/WallsReachIn")) << "still in the way";
    EXPECT_EQ(Ok("get House SafeZoneClearing.hidden")["value"], 2);

    // The house moves on: every lamp house stands again.
    House().transform().SetPosition({-60, 0, 60});
    Step();
    for (const char* lamp : {"Lamps/BeforeTheGate", "Lamps/WallsReachIn", "Lamps/Beside", "Lamps/Far"})
        EXPECT_TRUE(Shown(lamp)) << lamp;
}

}  // namespace
}  // namespace tvtest
