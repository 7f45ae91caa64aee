/*
 * Releases a group of zombies when the player walks into a trigger volume, then removes the
 * trigger's own object. Start clears the fired flag, sets CountValue on levels 2 to 4 and calls
 * FindZombieGroup; OnTriggerEnter later counts the children of Group() to decide whether to fire.
 * Speed overrides the base class's hook and picks a speed by zombie name.
 */
#include "enemies/bushEnemyTrigger.h"

#include "enemies/DeviceClass.h"
#include "frontend/LoadingScript.h"
#include "people/SafeZoneTrigger.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

namespace {
constexpr int kLowClassMostAlive = 4;  // a low-class device stands down above this many
constexpr int kMostAlive = 10;         // every device stands down above this many
constexpr float kSpawnHeight = 2;
}  // namespace

TV_REGISTER_COMPONENT(bushEnemyTrigger) {
    t.Field("TriggerPostion", &bushEnemyTrigger::TriggerPostion);
    t.Field("RespawnVfx", &bushEnemyTrigger::RespawnVfx);
    t.Field("DynamicZombies", &bushEnemyTrigger::DynamicZombies);
    t.State("Xpos", &bushEnemyTrigger::Xpos);
    t.State("Zpos", &bushEnemyTrigger::Zpos);
    t.State("CountValue", &bushEnemyTrigger::CountValue);
    t.Field("WarZombie", &bushEnemyTrigger::WarZombie);
    t.Field("Yaku", &bushEnemyTrigger::Yaku);
    t.Field("ZombieGirl", &bushEnemyTrigger::ZombieGirl);
    t.State("EnemyBushRespawn", &bushEnemyTrigger::EnemyBushRespawn);
    t.Operation("Speed", &bushEnemyTrigger::Speed);
}

void bushEnemyTrigger::Start() {
    EnemyBushRespawn = false;
    // The first zombie's kind on the early levels.
    switch (LoadingScript::Level) {
        case 2: CountValue = 2; break;
        case 3: CountValue = 3; break;
        case 4: CountValue = 2; break;
        // On other levels CountValue keeps the value it already had.
        default: break;
    }
    FindZombieGroup();
}

void bushEnemyTrigger::OnTriggerEnter(tv::Collider& other) {
    if (!IsPlayer(other.gameObject())) return;
    const int alive = Group().transform().childCount();
    const bool lowClass = enemies::CurrentDeviceClass() == enemies::DeviceClass::Low;
    // With 5 alive a low-class device stands down while another still fires; from 11 alive both
    // do. A refused entry changes no state, so the next one is tested afresh.
    const bool standDown = (lowClass && alive > kLowClassMostAlive) || LoadingScript::Level == -1 ||
                           SafeZoneTrigger::EntryStart || alive > kMostAlive || EnemyBushRespawn;
    if (standDown) return;

    // Set before the zombies are made, so an entry arriving before the object is gone cannot
    // release a second wave.
    EnemyBushRespawn = true;
    for (int made = 0; made < Player::bushEnemyCount; ++made) MakeZombie(kSpawnHeight);
    tv::Destroy(&gameObject());
}

float bushEnemyTrigger::Speed(const std::string& Name) {
    if (Name == "WarZombie") return tv::Random::Range(3.2f, 3.8f);
    if (Name == "Yaku") return tv::Random::Range(3.5f, 4.0f);
    if (Name == "ZombieGirl") return tv::Random::Range(4.0f, 4.5f);
    return 3.5f;
}
