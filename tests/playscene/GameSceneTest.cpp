// The real play scene as the game loads it: no error, every group and tag the components look
// for, areas on solid ground, holes with their fall volumes, the templates' structure, markers
// that the minimap can see, and a HUD laid out like a phone game's.
#include <cmath>
#include <string>
#include <vector>

#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/scenefile/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/Player.h"
#include "support/PlaySceneFixture.h"

namespace tvtest {
namespace {

using names::Path;
using tv::Object;
namespace hud = names::hud;
namespace object = names::object;
namespace tag = names::tag;
namespace templates = names::templates;

class GameSceneTest : public PlaySceneTest {
protected:
    /// The save is made once: a test may start twice on it.
    void Start(int level) {
        // An empty connection string means that no save has been made yet. A second Start in the
        // same test finds it filled, keeps that save and only loads the scene again.
        if (DbScript::ConnectionString.empty()) MakeSave();
        LoadPlayScene(level);
    }
};

// Level 3 is used because the counts below depend on it: three people to save, with the first
// mission already placed at the start.
TEST_F(GameSceneTest, StartsALevelWithoutAnErrorAndEveryTagAnswers) {
    Start(3);
    for (const std::string& line : ErrorLines()) ADD_FAILURE() << line;
    // The groups and tags that the components look for, the mission's among them.
    const char* const tags[] = {
        tag::PlayerHeadGo, tag::Player, tag::MainCamera, tag::MinimapCamera, tag::LampHouse, tag::Barrel,
        tag::Obstacles, tag::DynamicZombies, tag::ReleasedPeople, tag::ToolProperties, tag::StaticZombies,
        tag::ArrestPeople, tag::PlayerMission, tag::MissionEnemyTrigger, tag::Enemy, tag::People, tag::GroundCheck,
        tag::GroundObjTrigger, tag::BushSpawner, tag::Tonic, tag::PistolBullet, tag::ShotGunBullet, tag::PowerAttack};
    for (const char* name : tags) {
        const auto paths = Ok(std::string("find ") + name)["paths"];
        // EXPECT rather than ASSERT, so one run lists every tag that has no object instead of
        // stopping at the first.
        EXPECT_FALSE(paths.empty()) << name;
    }
    EXPECT_EQ(Ok("get #PlayerHeadGo Player.Missions")["value"], 2) << "level 3: the first of three is placed";
    EXPECT_EQ(Ok(std::string("get ") + hud::txtPeopleSaveCount + " Text.text")["value"], "0/3");
    const std::string people = Path({templates::MissionPlace, object::PeopleAllocation});
    EXPECT_EQ(Ok(std::string("find ") + tag::ArrestPeople)["paths"][0], people);
    // The template holds four characters, as the mission template test checks, so a single child
    // shows that the other three were removed from the placed copy.
    EXPECT_EQ(Find(people).transform().childCount(), 1) << "one character is kept";
}

TEST_F(GameSceneTest, WhatTheLevelSetUpCountsOnIsThere) {
    Start(16);
    for (const std::string& line : ErrorLines()) ADD_FAILURE() << line;
    Object& player = Find(object::Player);
    // At least 18 barrels must exist, shown or not. The loop below then counts the active ones,
    // which must be exactly 18 at this level.
    EXPECT_GE(Find(object::BarrelHeadGo).transform().childCount(), 18);
    int shown = 0;
    for (tv::Transform* b : Find(object::BarrelHeadGo).transform().children())
        shown += b->gameObject().activeSelf();
    EXPECT_EQ(shown, 18) << "level 16 uses every barrel";
    EXPECT_GE(player.GetComponent<Player>()->SkyBoxMaterial.size(), 9u);
    EXPECT_FALSE(Find(object::SafeZoneGo).activeSelf()) << "hidden until the missions are used up";
    // The offset is straight up, 48 m with no sideways part. Had the camera taken it while the
    // player stood elsewhere, x or z would hold the distance between the two places.
    EXPECT_EQ(Ok(std::string("get ") + object::MinimapCamera + " MapCamera.Difference")["value"],
              nlohmann::json::array({0.0, 48.0, 0.0}))
        << "placed with the player before it took its offset";
    // Kept in a named string because the list below holds only a pointer to its characters, which
    // must stay valid for the whole loop.
    const std::string houseCamera = Path({object::WallHouseCamera, object::HouseCamera});
    for (const char* waypoint : {object::EntryTrigger21, object::EntryTrigger3, object::EntryTrigger2,
                                 object::EntryTrigger1, object::EntryTrigger0, object::EntryTrigger6,
                                 object::MainTrigger, object::WallHouseCamera, houseCamera.c_str()}) {
        // The search starts at the safe zone's own transform, so a waypoint of the same name
        // elsewhere in the scene doesn't satisfy it.
        EXPECT_NE(Find(object::SafeZoneGo).transform().Find(waypoint), nullptr) << waypoint;
    }
}

TEST_F(GameSceneTest, TheAreasLieOnSolidGroundWhileHolesAndTheRimDropAway) {
    Start(0);
    auto corner = [&](const char* name) {
        return Find(Path({object::WorldPosition, name})).transform().position();
    };
    const glm::vec3 c1 = corner(object::Cube1), c2 = corner(object::Cube2), c3 = corner(object::Cube3);
    const glm::vec3 t1 = corner(object::CubeTool1), t2 = corner(object::CubeTool2),
                    t3 = corner(object::CubeTool3);
    // These orders guard the walk below as well: with c1.x at 40 and c2.x at 10 it would run from
    // 38 up to 12, visit no spot and pass without checking anything.
    ASSERT_LT(c1.x, c2.x) << "the first corner has the smaller x";
    ASSERT_LT(c3.z, c1.z);
    ASSERT_LT(t1.x, t2.x);
    ASSERT_LT(t3.z, t1.z);
    // Every random spot of either area (and the 30 m corrections keep inside them) stands on the
    // plateau, 2 m or more from a drop.
    for (float x = c1.x - 2; x <= c2.x + 2; x += 2)
        for (float z = c3.z - 2; z <= c1.z + 2; z += 2) ASSERT_NEAR(GroundAt(x, z), 0, 0.02f) << x << ", " << z;

    // Cell centres of the 200 m map that drop to the abyss: holes and bays, each with a volume
    // that catches what falls in.
    int holes = 0, inland = 0;
    // Centres from -95 to 95 in steps of 10 give 20 by 20 cells, 400 in all.
    for (float x = -95; x <= 95; x += 10)
        for (float z = -95; z <= 95; z += 10) {
            // Ground within 2 cm of height 0 is plateau. Whatever is left counts as a drop and
            // must have its fall volume.
            if (std::fabs(GroundAt(x, z)) < 0.02f) continue;
            ++holes;
            // Centres at 85 and 95 either way belong to the two outer rings, where a drop may be a
            // bay. Only cells with both centres within 75 count as inland.
            if (std::fabs(x) < 85 && std::fabs(z) < 85) ++inland;
            bool caught = false;
            // The probe spans heights -3.5 to -2.5, so a volume must reach that depth under the
            // hole. It must also be a trigger, since a solid collider with the tag would not do.
            for (tv::Collider* c : tv::Physics::OverlapSphere({x, -3, z}, 0.5f))
                caught = caught || (c->isTrigger && c->CompareTag(tag::GroundObjTrigger));
            EXPECT_TRUE(caught) << "no fall volume in the hole at " << x << ", " << z;
        }
    EXPECT_GE(inland, 5) << "holes inside the map, not only bays in the rim";
    // The difference between the two counts is the drops in the outer rings, so at least five of
    // those are needed besides the inland ones.
    EXPECT_GE(holes, inland + 5);
    bool beyond = false;
    // The map ends at 100, so this point lies 5 m outside it, beyond the cells walked above.
    for (tv::Collider* c : tv::Physics::OverlapSphere({0, -3, 105}, 0.5f))
        beyond = beyond || c->CompareTag(tag::GroundObjTrigger);
    EXPECT_TRUE(beyond) << "walking off the rim";
}

TEST_F(GameSceneTest, PickupsComeToRestOnTheGroundNeverOnARoofOrABoulder) {
    Start(5);
    Player& player = ThePlayer();
    // Enough drops that, wherever the lamp houses and the boulders stand, some are drawn over them.
    for (int i = 0; i < 150; ++i) player.ToolAllocation(i % 2 ? player.PistolBullets : player.ShotGunBullets);
    // The drops need time to fall and settle. Measured earlier, a pickup still in the air would
    // look like one lying on a roof.
    StepSeconds(4);
    int lying = 0;
    for (const tv::Transform* pickup : Find(tag::ToolProperties).transform().children()) {
        // Height is taken against the ground under the pickup itself, so the limit holds wherever
        // it came to rest.
        const glm::vec3 at = pickup->position();
        // On its side a pickup's middle is a few tenths above what it lies on; a barrel's top
        // (still within reach) is 1 m up, a boulder's 2.2, a roof's 3.4.
        EXPECT_LT(at.y - GroundAt(at.x, at.z), 1.8f) << pickup->gameObject().name << " at " << at.x << ", " << at.z;
        ++lying;
    }
    // The loop above passes when there are no pickups at all, so more than 100 of the 150 dropped
    // must still be there.
    EXPECT_GT(lying, 100) << "most still lie on the map (the player picks up the few at its feet)";
}

TEST_F(GameSceneTest, TheMissionTemplateHoldsTheFourCharactersInOrder) {
    // The template itself is read, not a placed mission, because placing one leaves a single
    // character in the group.
    Object* mission = tv::Templates::Find(templates::MissionPlace);
    ASSERT_NE(mission, nullptr);
    Object& people = mission->transform().Find(object::PeopleAllocation)->gameObject();
    EXPECT_NE(people.GetComponent("PeopleAllocation"), nullptr);
    const struct {
        const char* name;
        const char* mesh;
        const char* audio;
    } expected[] = {{templates::Boss, "person_boss", object::BossAudio},
                    {templates::Claire, "person_claire", object::claireAudio},
                    {templates::AJ, "person_aj", object::ajAudio},
                    {templates::Jasper, "person_jasper", object::jasperAudio}};
    // An ASSERT, because the loop below fetches children by index and a shorter list would be read
    // past its end.
    ASSERT_EQ(people.transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The place in the list counts, not just the name: child i must match row i in name, mesh
        // and audio child, so reordering the template's children fails here.
        Object& c = people.transform().GetChild(i).gameObject();
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.tag(), tag::People);
        ASSERT_NE(c.GetComponent<tv::MeshRenderer>(), nullptr);
        EXPECT_EQ(c.GetComponent<tv::MeshRenderer>()->mesh, expected[i].mesh);
        EXPECT_NE(c.transform().Find(expected[i].audio), nullptr) << expected[i].audio;
    }
    tv::Transform* guards = mission->transform().Find(object::StaticZombies);
    ASSERT_NE(guards, nullptr);
    EXPECT_EQ(guards->gameObject().tag(), tag::StaticZombies);
    // Each guard needs the enemy tag itself; the group's tag, checked above, is a different one.
    for (tv::Transform* g : guards->children()) EXPECT_EQ(g->gameObject().tag(), tag::Enemy);
    EXPECT_NE(mission->transform().Find(object::MapMarker)->gameObject().GetComponent("MapNaviagationScript"),
              nullptr);
    EXPECT_EQ(tv::Templates::Find(templates::Tonic)->name, templates::Tonic);
}

TEST_F(GameSceneTest, MarkersOfPlacedThingsLieFlatHighAboveThem) {
    Start(2);
    std::vector<Object*> marked = {&Find(templates::MissionPlace)};
    for (tv::Transform* t : Find(tag::ToolProperties).transform().children())
        marked.push_back(&t->gameObject());
    // One mission plus four pickups make five. A change to what level 2 places has to change this
    // number too.
    ASSERT_EQ(marked.size(), 5u) << "a mission and four pickups";
    for (Object* o : marked) {
        tv::Transform* m = o->transform().Find(object::MapMarker);
        ASSERT_NE(m, nullptr) << o->name;
        EXPECT_GT(m->position().y, 15) << o->name << ": above the trees, below the minimap camera";
        // An up vector with y above 0.99 allows a tilt of about 8 degrees at most.
        EXPECT_GT(m->up().y, 0.99f) << o->name << ": flat, facing the camera overhead";
        // The expected layer is read from the player's own marker instead of being written as a
        // number, so the markers must agree with each other whatever layer is chosen.
        EXPECT_EQ(m->gameObject().layer,
                  Ok("get " + Path({object::Player, object::MapMarker}))["object"]["layer"].get<int>());
    }
}

TEST_F(GameSceneTest, TheHudSitsLikeAPhoneGamesAndItsButtonsNeverOverlap) {
    // One 16:9 screen and one wider 20:9 screen. The size is set before the scene loads, so the
    // HUD is laid out for it from the start.
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
        tv::Screen::width = screen.x;
        tv::Screen::height = screen.y;
        Start(1);
        const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
        auto rect = [&](const char* path) { return Find(path).GetComponent<tv::RectTransform>()->screenRect(); };
        // Bounds are fractions of the screen. For the joystick, 0.4 and 0.55 on 1280x720 mean that
        // its rectangle must end by x 512 and y 396.
        auto in = [&](const char* path, float x0, float y0, float x1, float y1) {
            const tv::UiRect r = rect(path);
            EXPECT_TRUE(r.min.x >= x0 * w && r.max.x <= x1 * w && r.min.y >= y0 * h && r.max.y <= y1 * h)
                << path << " at " << screen.x << "x" << screen.y << ": " << r.min.x << "," << r.min.y << " - " << r.max.x << ","
                << r.max.y;
        };
        in(hud::Joystick, 0, 0, 0.4f, 0.55f);
        for (const char* b : {hud::ShootButton, hud::PunchButton, hud::JumpButton, hud::WeaponButton})
            in(b, 0.6f, 0, 1, 0.6f);
        in(hud::Counters, 0, 0.6f, 0.4f, 1);
        in(hud::Minimap, 0.7f, 0.6f, 1, 1);
        in(hud::AlertGo, 0.25f, 0.8f, 0.75f, 1);
        EXPECT_GT(rect(hud::Joystick).min.x, 0) << "inside the screen";

        // A panel covers the HUD: its buttons are compared with each other, the HUD's likewise.
        const std::vector<std::string> panels = {hud::PausePanel,        hud::LosePanel,        hud::AutoShootPanel,
                                                 hud::GiftVideoPanel,    hud::GiftCongratsPanel, hud::PeopleCountPanel,
                                                 hud::ErrorMessagePanel};
        // Finds which panel a path lies under, or the canvas when it is under none. The added
        // slash keeps a panel from claiming a sibling whose name merely begins the same way.
        auto layer = [&](const std::string& path) -> std::string {
            for (const std::string& p : panels)
                if (path.rfind(p + "/", 0) == 0) return p;
            return hud::Canvas;
        };
        std::vector<std::pair<std::string, tv::UiRect>> buttons;
        // A panel that opens over the HUD covers it: its buttons may lie over the HUD's.
        const std::string covering = std::string(hud::WinningPanel) + "/";
        for (tv::Button* b : Find(hud::Canvas).GetComponentsInChildren<tv::Button>(true)) {
            // Buttons of the winning panel are left out altogether, so they are not compared with
            // one another either.
            if (b->gameObject().path().rfind(covering, 0) == 0) continue;
            buttons.emplace_back(b->gameObject().path(), b->GetComponent<tv::RectTransform>()->screenRect());
        }
        // Added by hand so that the joystick is compared too; its path puts it in a layer like any
        // button's.
        buttons.emplace_back(hud::Joystick, rect(hud::Joystick));
        // Starting j after i compares each pair once and never a button with itself.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                if (layer(buttons[i].first) != layer(buttons[j].first)) continue;
                const tv::UiRect &a = buttons[i].second, &b = buttons[j].second;
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges count as apart: x 0 to 100 beside x 100 to 200 passes.
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                // Only an exact match is excused; two rectangles shifted by a single pixel still
                // count as overlapping.
                const bool sameSpot = a.min == b.min && a.max == b.max;  // the two auto-shoot indicators, one shown
                EXPECT_TRUE(apart || sameSpot) << buttons[i].first << " overlaps " << buttons[j].first;
            }
    }
}

}  // namespace
}  // namespace tvtest
