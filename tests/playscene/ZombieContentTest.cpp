// The fight's scene content as the game loads it: the three zombie templates with everything the
// brain, the health, the shots and the hitboxes count on; the mission's screaming guards and its
// respawn trigger; the bush spawners; the player's health and the collider the blows strike; and
// spawn rectangles that never reach over a hole.
#include <cmath>
#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyRespawnTrigger.h"
#include "enemies/Target.h"
#include "enemies/bushEnemyTrigger.h"
#include "frontend/LoadingScript.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/JointAttachment.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/SceneRefs.h"
#include "platform/scenefile/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "player/HealthScript.h"
#include "support/PlaySceneFixture.h"

namespace tvtest {
namespace {

using names::Path;
using tv::Object;
namespace object = names::object;
namespace tag = names::tag;
namespace templates = names::templates;

// Used below to leave out trigger volumes on this layer; solid colliders on it are still checked.
constexpr int kIgnoreRaycastLayer = 2;

// One row of expectations for a zombie template. `voice` is the name of the object that holds its
// audio source, and `limbs` are paths that Transform::Find resolves from the template's root.
struct Kind {
    const char* templateName;
    const char* voice;
    std::vector<const char*> limbs;
};
// The template test runs once per row, so a further kind needs a row here and its spelling in the
// list of allowed brain names below. The number of limbs may differ: two forearms for the first
// two kinds, the neck alone for the third.
const Kind kKinds[] = {
    {templates::WarZombie,
     object::WarZombieAudio,
     {object::WarZombieRightForeArm, object::WarZombieLeftForeArm}},
    {templates::Yaku, object::YakuAudio, {object::YakuRightForeArm, object::YakuLeftForeArm}},
    {templates::ZombieGirl, object::ZombieGirlAudio, {object::ZombieGirlNeck}},
};

class ZombieContentTest : public PlaySceneTest {
  protected:
    // Throws instead of returning null, so callers can use the reference unchecked. A missing
    // template ends the test with its name in the message.
    static Object& Template(const char* name) {
        Object* t = tv::Templates::Find(name);
        if (!t) throw std::runtime_error(std::string("no template ") + name);
        return *t;
    }
    /// Every spot of the rectangle that "Cube1" to "Cube3" under `area` mark stands on the ground,
    /// `margin` metres or more from a drop.
    static void ExpectOnGround(const tv::Transform& area, glm::vec3 offset, float margin,
                               const std::string& what) {
        // Cube1 gives the low x, Cube2 the high x and the high z, Cube3 the low z. Only the cubes'
        // local positions and `offset` are added up; where `area` itself stands is not counted, so
        // the caller has to pass the place in `offset`.
        const glm::vec3 c1 = area.Find(object::Cube1)->localPosition() + offset;
        const glm::vec3 c2 = area.Find(object::Cube2)->localPosition() + offset;
        const glm::vec3 c3 = area.Find(object::Cube3)->localPosition() + offset;
        // Samples a grid of one-metre steps, widened by `margin` on each side: with c1.x = -3,
        // c2.x = 3 and a margin of 1, x runs from -4 to 4, nine columns. The corners must be in
        // low-to-high order, since a reversed pair leaves the loop without a single sample.
        for (float x = c1.x - margin; x <= c2.x + margin; x += 1)
            for (float z = c3.z - margin; z <= c2.z + margin; z += 1)
                if (!(std::fabs(GroundAt(x, z)) < 0.02f)) {
                    // Reached when the ground is 2 cm or more away from height zero. Because the
                    // condition is a negated "less than", a NaN height lands here too.
                    ADD_FAILURE() << what << ": no ground at " << x << ", " << z;
                    // The first bad spot is enough; going on would report each metre of the same
                    // hole.
                    return;
                }
    }
};

// Works in two parts: the stored templates are checked one by one, then the zombies that stand in
// the started scene. An ASSERT that fails for one kind ends the whole test, so the later kinds and
// the scene part are not looked at in that run.
TEST_F(ZombieContentTest, EachKindHasItsBrainHealthBodyVoiceLimbsAndAHiddenBar) {
    Start(1);
    for (const Kind& k : kKinds) {
        // The same checks run for each kind, so the trace is what tells in a failure message which
        // template was at fault.
        SCOPED_TRACE(k.templateName);
        Object& z = Template(k.templateName);
        EXPECT_EQ(z.tag(), tag::Enemy);
        const Enemy* brain = z.GetComponent<Enemy>();
        const Target* health = z.GetComponent<Target>();
        ASSERT_NE(brain, nullptr);
        ASSERT_NE(health, nullptr);
        EXPECT_GT(brain->speed, 0);
        EXPECT_GT(brain->Distance, 0.7f) << "beyond the two bodies' radii: it stops before pushing in";
        EXPECT_FALSE(brain->IsScream) << "spawned zombies chase at once";
        // These spellings are matched exactly, including the lower-case "zombiegirl"; the guards
        // of the mission are compared with the same three below.
        EXPECT_TRUE(brain->Name == "WarZombie" || brain->Name == "Yaku" || brain->Name == "zombiegirl");
        EXPECT_GT(health->Health, 0);
        EXPECT_LE(health->Health, 100) << "the bar is full at 100";
        ASSERT_NE(z.GetComponent<tv::Rigidbody>(), nullptr);

        // The animator's vocabulary that the brain sends and reads.
        const tv::Animator* animator = z.GetComponent<tv::Animator>();
        ASSERT_NE(animator, nullptr);
        const auto controller = tv::AnimatorController::Load(animator->controller);
        for (const char* trigger : {"Run", "Attack", "Idle", "Gut", "Dead"}) {
            // The index is asserted before it is cast: a negative one turned into size_t would
            // read far outside `parameters`.
            const int p = controller->FindParameter(trigger);
            ASSERT_GE(p, 0) << trigger;
            EXPECT_EQ(controller->parameters[static_cast<std::size_t>(p)].type, tv::ParameterType::Trigger);
        }
        // Looked up apart from the loop because it must be a Bool, while the five names above must
        // be Triggers. A parameter of the right name but the wrong type fails as well.
        const int scream = controller->FindParameter("IsScream");
        ASSERT_GE(scream, 0);
        EXPECT_EQ(controller->parameters[static_cast<std::size_t>(scream)].type, tv::ParameterType::Bool);
        // The state is looked for by name in the first layer only; moving it to another layer or
        // renaming it fails here.
        EXPECT_GE(controller->layers[0].FindState("Jump Attack"), 0);

        // The voice: the first audio source below the zombie.
        const tv::AudioSource* voice = z.GetComponentInChildren<tv::AudioSource>(true);
        ASSERT_NE(voice, nullptr);
        // Comparing the name guards the order of the hierarchy: a second audio source placed ahead
        // of the voice would be the one returned above.
        EXPECT_EQ(voice->gameObject().name, k.voice);

        // The limbs: trigger volumes on joints of the figure, each hurting with a sound.
        for (const char* limb : k.limbs) {
            SCOPED_TRACE(limb);
            tv::Transform* t = z.transform().Find(limb);
            ASSERT_NE(t, nullptr);
            const EnemyAttack* attack = t->gameObject().GetComponent<EnemyAttack>();
            ASSERT_NE(attack, nullptr);
            EXPECT_GT(attack->Damage, 0);
            EXPECT_NE(attack->Audio.get(), nullptr);
            const tv::Collider* volume = t->gameObject().GetComponent<tv::Collider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);
            const tv::JointAttachment* joint = t->gameObject().GetComponent<tv::JointAttachment>();
            ASSERT_NE(joint, nullptr);
            // Checks only that a joint is named, not that the figure has a joint of that name.
            EXPECT_FALSE(joint->joint.empty());
        }

        // What a ray can report is the zombie itself: its body's object, tagged "Enemy". Rays
        // meet solid colliders on layers 0 and 2 first, then anything off layer 2.
        for (const tv::Collider* c : z.GetComponentsInChildren<tv::Collider>(true)) {
            // A trigger on layer 2 is skipped. A solid collider on layer 2 goes on to the tag
            // check, and so does a trigger on layer 0.
            const int layer = c->gameObject().layer;
            const bool reachable = layer != kIgnoreRaycastLayer || !c->isTrigger;
            if (!reachable) continue;
            // A collider with an attached body is reported as the body's object, otherwise as its
            // own. A child collider therefore needs no "Enemy" tag of its own as long as its
            // body's object carries it.
            const tv::Rigidbody* body = c->attachedRigidbody();
            const Object& reported = body ? body->gameObject() : c->gameObject();
            EXPECT_EQ(reported.tag(), tag::Enemy) << c->gameObject().path();
        }

        // The floating bar: a world canvas above the head holding the image Target scales.
        const tv::Image* fill = health->HealthImage.get();
        // The image is taken from Target's own reference and the canvas is then searched upward
        // from it. This ties the bar that Target changes to the world canvas; a lookup by name
        // could find a different image.
        ASSERT_NE(fill, nullptr);
        const tv::Canvas* canvas = fill->gameObject().GetComponentInParent<tv::Canvas>(true);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode, tv::CanvasRenderMode::World);
        EXPECT_GT(canvas->transform().localPosition().y, 1.5f) << "above the head";
    }

    // In play, every zombie's bar waits hidden for the first hit.
    int zombies = 0;
    for (Object* z : Object::FindGameObjectsWithTag(tag::Enemy)) {
        ++zombies;
        // The `true` matters here: the canvas's object is expected to be inactive, and the search
        // has to find it all the same.
        const tv::Canvas* canvas = z->GetComponentInChildren<tv::Canvas>(true);
        ASSERT_NE(canvas, nullptr) << z->path();
        EXPECT_FALSE(canvas->gameObject().activeSelf()) << z->path();
    }
    // The exact count also shows that neither the templates nor any zombie spawned since the start
    // is among the objects found.
    EXPECT_EQ(zombies, 3) << "the mission's guards";
    for (const std::string& line : ErrorLines()) ADD_FAILURE() << line;
}

// Reads the mission's template without a Start call, so the references are checked as they are
// stored, before any play.
TEST_F(ZombieContentTest, TheMissionsGuardsScreamAndItsTriggerSpawnsInItsOwnRectangle) {
    Object& mission = Template(templates::MissionPlace);
    tv::Transform* guards = mission.transform().Find(object::StaticZombies);
    ASSERT_NE(guards, nullptr);
    EXPECT_EQ(guards->gameObject().tag(), tag::StaticZombies);
    ASSERT_EQ(guards->childCount(), 3);
    std::vector<std::string> kinds;
    for (tv::Transform* g : guards->children()) {
        const Enemy* brain = g->gameObject().GetComponent<Enemy>();
        ASSERT_NE(brain, nullptr) << g->gameObject().name;
        EXPECT_TRUE(brain->IsScream) << g->gameObject().name;
        EXPECT_NE(g->gameObject().GetComponent<Target>(), nullptr);
        kinds.push_back(brain->Name);
    }
    // Vectors compare element by element, so the order of the guards counts too: swapping two of
    // them fails although each kind is still there.
    EXPECT_EQ(kinds, (std::vector<std::string>{"WarZombie", "Yaku", "zombiegirl"})) << "one of each";

    tv::Transform* trigger = mission.transform().Find(object::EnemyRespawnTrigger);
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject().tag(), tag::MissionEnemyTrigger);
    const EnemyRespawnTrigger* spawner = trigger->gameObject().GetComponent<EnemyRespawnTrigger>();
    ASSERT_NE(spawner, nullptr);
    // Compares addresses, not names: the reference must lead to the trigger's own child, so one
    // that points at a rectangle elsewhere fails.
    EXPECT_EQ(spawner->TriggerPostion.get(), &trigger->Find(object::TriggerPostion)->gameObject());
    for (const auto* t : {&spawner->WarZombie, &spawner->Yaku, &spawner->ZombieGirl, &spawner->RespawnVfx})
        EXPECT_NE(t->get(), nullptr);
}

TEST_F(ZombieContentTest, BushSpawnersThePlayersHealthAndTheBodyTheBlowsStrike) {
    Start(1);
    Object& bushes = Find(object::BushSpawners);
    // A lower bound, so more bushes can be added without touching the test.
    ASSERT_GE(bushes.transform().childCount(), 8);
    for (tv::Transform* b : bushes.transform().children()) {
        const bushEnemyTrigger* spawner = b->gameObject().GetComponent<bushEnemyTrigger>();
        ASSERT_NE(spawner, nullptr) << b->gameObject().name;
        EXPECT_EQ(b->gameObject().tag(), tag::BushSpawner);
        ASSERT_NE(spawner->TriggerPostion.get(), nullptr);
        // ExpectOnGround reads these three corners without a null check, so this is where a
        // missing one is reported by name.
        for (const char* cube : {object::Cube1, object::Cube2, object::Cube3})
            EXPECT_NE(spawner->TriggerPostion->transform().Find(cube), nullptr) << cube;
        ASSERT_NE(spawner->DynamicZombies.get(), nullptr) << "found at start";
    }

    Object& player = Find(object::Player);
    const HealthScript* health = player.GetComponent<HealthScript>();
    ASSERT_NE(health, nullptr);
    EXPECT_NE(health->HealthImage.get(), nullptr);
    EXPECT_EQ(health->Hitpoint, 100);
    // The tag and the collider are checked on this child, not on the root object where
    // HealthScript sits.
    tv::Transform* body = player.transform().Find(object::PlayerBody);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject().tag(), tag::Player) << "the tag the blows look for";
    const tv::Collider* volume = body->gameObject().GetComponent<tv::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger) << "it meets the limbs' volumes without pushing";
}

// Covers two kinds of rectangle: the mission's, tried at many places because the mission moves,
// and those of the bushes, each tried only where its bush stands.
TEST_F(ZombieContentTest, NoSpawnRectangleReachesOverAHole) {
    Start(0);
    // A mission may stand anywhere in the play area; its rectangle goes with it.
    const tv::Transform& world = Find(object::WorldPosition).transform();
    // World positions this time, as the play area stays where it is. Its x runs from c1 to c2 and
    // its z from c3 to c1.
    const glm::vec3 c1 = world.Find(object::Cube1)->position(), c2 = world.Find(object::Cube2)->position(),
                    c3 = world.Find(object::Cube3)->position();
    const tv::Transform& area = *Template(templates::MissionPlace)
                                     .transform()
                                     .Find(object::EnemyRespawnTrigger)
                                     ->Find(object::TriggerPostion);
    // The holes lie outside the play area: the spots along its edges reach nearest to them.
    for (float t = 0; t <= 1.0f; t += 0.0625f) {
        // The step of 0.0625 is a sixteenth, exact in binary, so t reaches 1 without rounding and
        // both ends are tried: 17 values in all. From x = -40 to 40, t = 0.25 would give x = -20.
        const float x = c1.x + (c2.x - c1.x) * t, z = c3.z + (c1.z - c3.z) * t;
        // One spot on each of the four edges per value of t, 68 in all; at t = 0 and t = 1 they
        // fall on the corners.
        for (const glm::vec3 spot :
             {glm::vec3(x, 0, c1.z), glm::vec3(x, 0, c3.z), glm::vec3(c1.x, 0, z), glm::vec3(c2.x, 0, z)}) {
            ExpectOnGround(area, spot, 1, "a mission's wave at the edge of the play area");
        }
    }
    // The bush's world position is the offset here, so its cubes are taken as distances from the
    // bush.
    for (tv::Transform* b : Find(object::BushSpawners).transform().children()) {
        const tv::Transform& rect = *b->Find(object::TriggerPostion);
        ExpectOnGround(rect, b->position(), 1, b->gameObject().name);
    }
}

}  // namespace
}  // namespace tvtest
