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
    bool Shown(const std::string& path) { return app::Automation::ResolvePath(path)->activeSelf(); }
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

}  // namespace
}  // namespace tvtest
