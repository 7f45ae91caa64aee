/*
 * Picks a random spot, copies the next zombie template there with its effect, and files the zombie
 * under the shared group. A derived trigger calls FindZombieGroup first, then MakeZombie per
 * zombie, which checks the scene setup before creating anything and asks the derived Speed for the
 * pace. CountValue carries the turn of kinds from one call to the next.
 */
#include "enemies/ZombieSpawner.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "enemies/Enemy.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

namespace {

constexpr double kEffectSeconds = 4;

// Mirrors PickEnemy for error messages; a new kind has to be added to both.
const char* KindField(int kind) {
    if (kind == 3) return "ZombieGirl";
    if (kind == 2) return "Yaku";
    return "WarZombie";
}

}  // namespace

void ZombieSpawner::FindZombieGroup() {
    tv::Object* group = tv::Object::FindWithTag("DynamicZombies");
    DynamicZombies = group ? group->handle() : tv::Handle<tv::Object>{};
    if (!group) throw std::runtime_error("no object tagged \"DynamicZombies\" for " + Self());
}

tv::Object& ZombieSpawner::Group() const {
    tv::Object* group = DynamicZombies.get();
    if (!group) throw std::runtime_error(Self() + " has no zombie group (DynamicZombies)");
    return *group;
}

const tv::Handle<tv::Object>& ZombieSpawner::PickEnemy(int kind) const {
    if (kind == 3) return ZombieGirl;
    if (kind == 2) return Yaku;
    return WarZombie;
}

void ZombieSpawner::MakeZombie(float y) {
    // CountValue is raised at the very end, so it reads 4 after a zombie girl and wraps here: 1,
    // 2, 3, then 1 again. A call that throws at a check leaves the same kind due.
    if (CountValue > 3) CountValue = 1;

    const std::string self = Self();
    const tv::Object* area = TriggerPostion.get();
    if (!area) throw std::runtime_error(self + " has no TriggerPostion");
    auto corner = [&](const char* name) {
        const tv::Transform* c = area->transform().Find(name);
        if (!c) {
            throw std::runtime_error(self + ": TriggerPostion '" + area->path() + "' has no child \"" + name + "\"");
        }
        return c->position();
    };
    const glm::vec3 cube1 = corner("Cube1"), cube2 = corner("Cube2"), cube3 = corner("Cube3");
    const tv::Object* kind = PickEnemy(CountValue).get();
    if (!kind) throw std::runtime_error(self + " has no zombie template (" + KindField(CountValue) + ")");
    if (!kind->GetComponent<Enemy>()) {
        throw std::runtime_error(self + ": zombie template '" + kind->name + "' has no Enemy");
    }
    const tv::Object* effect = RespawnVfx.get();
    if (!effect) throw std::runtime_error(self + " has no spawn effect (RespawnVfx)");
    tv::Object& group = Group();

    // With Cube1.x -4, Cube2.x 6, Cube3.z 10 and Cube2.z 20 the spot falls in x -4 to 6 and z 10
    // to 20; the cubes' heights are ignored.
    Xpos = tv::Random::Range(cube1.x, cube2.x);
    Zpos = tv::Random::Range(cube3.z, cube2.z);
    const glm::vec3 spot{Xpos, y, Zpos};
    const glm::quat none{1, 0, 0, 0};
    tv::Object& zombie = tv::Instantiate(*kind, spot, none);
    tv::Object& puff = tv::Instantiate(*effect, spot, none);
    tv::Destroy(&puff, kEffectSeconds);

    zombie.SetActive(true);
    Enemy& brain = *zombie.GetComponent<Enemy>();
    brain.IsScream = false;
    brain.speed = Speed(brain.Name);

    // Goes under the zombie and not the group, whose child count is read as the number of zombies.
    puff.transform().SetParent(&zombie.transform(), true);
    zombie.transform().SetParent(&group.transform(), true);
    ++CountValue;
}

std::string ZombieSpawner::Self() const { return "spawner '" + gameObject().path() + "'"; }

bool ZombieSpawner::IsPlayer(const tv::Object& other) {
    return other.CompareTag("Player") || other.CompareTag("PlayerHeadGo");
}
