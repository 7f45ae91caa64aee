// The real play scene's safe house: a chain of triggers that parses and leads into the house,
// and a walk in, from the gate to the dance, that sticks on no wall.
#include <string>
#include <vector>

#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "people/SafeZoneTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/SceneRefs.h"
#include "player/Player.h"
#include "support/PlaySceneFixture.h"
#include "savedata/SaveStore.h"

namespace tvtest {
namespace {

namespace object = names::object;
namespace tag = names::tag;
using tv::Object;

// Does Start(0) before each test, so the play scene is already running when the helpers are used.
// One helper brings up the safe zone the way a finished fight does, the other turns house
// coordinates into world positions.
class SafeHouseScene : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Start(0);
    }
    /// The mission's person freed as a fight's end frees it, then the safe zone revealed.
    People& FreeThePersonAndRevealTheHouse() {
        Object& released = Find(tag::ReleasedPeople);
        Object* trapped = Object::FindWithTag(tag::ArrestPeople);
        // Throws rather than asserts, because gtest's ASSERT macros need a function that returns
        // void. Exactly one trapped person must exist, since child 0 is the one freed below.
        if (!trapped || trapped->transform().childCount() != 1) throw std::runtime_error("no trapped person");
        Object& person = trapped->transform().GetChild(0).gameObject();
        People& p = *person.GetComponent<People>();
        p.Released = true;
        p.Terrified = false;
        person.transform().SetParent(&released.transform(), true);
        // Comes after the person is calm and under the released group, so the mission is allocated
        // with nobody left to free.
        ThePlayer().MissionAllocation();
        Step();
        return p;
    }
    // Goes through the house's own transform, so the positions hold wherever the house stands or
    // faces. Only x and z vary; the height is fixed in house space.
    glm::vec3 Local(float x, float z) {
        return Find(object::SafeZoneGo).transform().TransformPoint({x, -7.5f, z});
    }
};

TEST_F(SafeHouseScene, EveryTriggerOfTheChainParsesAndLeadsToAWaypointThatExists) {
    Object& zone = Find(object::SafeZoneGo);
    // The chain is followed by name among active objects, so the zone has to be on before the next
    // waypoints are looked up.
    zone.SetActive(true);
    int triggers = 0;
    for (SafeZoneTrigger* t : zone.GetComponentsInChildren<SafeZoneTrigger>(true)) {
        ++triggers;
        const std::string& name = t->gameObject().name;
        for (const char* field : {"HouseCamera", "ScreenDark", "Joystick", "WinningPanel", "TreesGo",
                                  "LampHouseGo", "SafeZoneAudio", "FallBackVfx"}) {
            EXPECT_FALSE(Ok("get " + t->gameObject().path() + " SafeZoneTrigger." + field)["value"].is_null())
                << name << "." << field;
        }
        if (name == object::MainTrigger) continue;
        const std::string prefix = object::EntryTrigger;
        // Asserted, not expected: substr below throws when the name is shorter than the prefix,
        // and the parsed number must exist before it is dereferenced.
        ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
        const auto n = SaveStore::ParseDecimal(name.substr(prefix.size()), 0, 99);
        ASSERT_TRUE(n.has_value()) << name;
        // Waypoint 0 leads to the main trigger, and the gate 21 and the side entrance 6 both join
        // the chain at 3. The others count down by one, so 3 leads to 2.
        const std::string next = *n == 0               ? std::string(object::MainTrigger)
                                 : *n == 21 || *n == 6 ? prefix + "3"
                                                       : prefix + std::to_string(*n - 1);
        EXPECT_NE(Object::Find(next), nullptr) << name << " leads to " << next;
    }
    // The exact count keeps the loop above from passing on an empty or shortened chain.
    EXPECT_EQ(triggers, 7);
    EXPECT_FALSE(Find(names::hud::WinningPanel).activeSelf());
    EXPECT_FALSE(Find(names::hud::NextBtn).activeSelf());
}

TEST_F(SafeHouseScene, ThePlayerAndTheFreedPersonWalkThroughTheGateAndDanceInsideTheHouse) {
    People& person = FreeThePersonAndRevealTheHouse();
    ASSERT_TRUE(Find(object::SafeZoneGo).activeSelf());
    // Both in front of the gate, the person a little behind the player.
    Object& player = ThePlayer().gameObject();
    player.transform().SetPosition(Local(0.5f, 15));
    person.transform().SetPosition(Local(-1, 17));
    for (Object* o : {&player, &person.gameObject()})
        o->GetComponent<tv::Rigidbody>()->SetVelocity({0, 0, 0});
    // At z 15 the player is still outside the gate, so thirty steps must not start the entry; only
    // the move to z 12.5 does.
    Step(30);
    ASSERT_FALSE(SafeZoneTrigger::EntryStart);
    player.transform().SetPosition(Local(0.5f, 12.5f));  // into the gate
    Step();
    ASSERT_TRUE(SafeZoneTrigger::EntryStart);

    StepSeconds(14);
    EXPECT_TRUE(Player::Winning);
    EXPECT_TRUE(person.PeopleWinning) << "the person reached the main trigger";
    EXPECT_TRUE(person.Dance);
    // Back into house space, so the bounds mean the same whatever the house's place and turn in
    // the scene.
    const glm::vec3 in =
        Find(object::SafeZoneGo).transform().InverseTransformPoint(player.transform().position());
    EXPECT_LT(std::abs(in.x), 4.5f);
    EXPECT_LT(in.z, 4.5f) << "inside the house";
    EXPECT_TRUE(
        Find(names::Path({object::SafeZoneGo, object::WallHouseCamera, object::HouseCamera})).activeSelf());
    EXPECT_TRUE(Find(names::hud::WinningPanel).activeSelf());
    // The message is built only when the check fails, so the index never touches an empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Only the name changes; the volume stays where it was. Entering waypoint 3 then finds no next
// target, so the win must not come, yet the menu must still load the main scene.
TEST_F(SafeHouseScene, ABrokenChainIsLoggedByNameAndThePauseMenuStillLeadsOut) {
    People& person = FreeThePersonAndRevealTheHouse();
    // A waypoint misnamed: the chain misses "EntryTrigger2", and the walk in stops at waypoint 3.
    Find(names::Path({object::SafeZoneGo, object::EntryTrigger2})).name = "EntryTrigger Two";
    Object& player = ThePlayer().gameObject();
    player.transform().SetPosition(Local(0.5f, 15));
    person.transform().SetPosition(Local(-1, 16));
    Step(30);
    player.transform().SetPosition(Local(0.5f, 12.5f));
    Step();
    ASSERT_TRUE(SafeZoneTrigger::EntryStart);
    StepSeconds(4);

    std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    // The number of errors is left open, but each one must name the missing waypoint, so an
    // unrelated error fails the test too.
    for (const std::string& e : errors) {
        EXPECT_NE(e.find("no active object named \"EntryTrigger2\""), std::string::npos) << e;
    }
    EXPECT_FALSE(Player::Winning);

    Ok(std::string("click ") + names::hud::PauseButton);
    Step();
    Ok(std::string("click ") + names::hud::MenuButton);
    Step(2);
    EXPECT_EQ(Ok("scene")["scene"], "MainScene");
}

}  // namespace
}  // namespace tvtest
