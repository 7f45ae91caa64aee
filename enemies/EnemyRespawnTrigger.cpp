/*
 * Releases one wave of zombies when the player enters, then removes itself. Start has to find the
 * group first, since the wave size depends on how many zombies it already holds. OnTriggerEnter
 * latches EnemyPlaceRespawn and runs ReleaseWave, which calls the base class's MakeZombie once per
 * zombie; that in turn calls back Speed here.
 */
#include "enemies/EnemyRespawnTrigger.h"

#include "enemies/DeviceClass.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

namespace {

constexpr float kSpawnHeight = 1;

/// Zombies of a wave of `wave` with `alive` already in the group: the group stays within the
/// class's cap (none for the high class).
int WaveSize(enemies::DeviceClass device, int alive, int wave) {
    int cap = 0;
    switch (device) {
        case enemies::DeviceClass::Low: cap = 12; break;
        case enemies::DeviceClass::Middle: cap = 16; break;
        case enemies::DeviceClass::High: return wave;
    }
    // With cap 12, 9 alive and a wave of 5, the sum 14 exceeds the cap and 3 are made. With 14
    // alive the result is -2, which the loop in ReleaseWave treats as no zombies.
    return alive + wave > cap ? cap - alive : wave;
}

}  // namespace

TV_REGISTER_COMPONENT(EnemyRespawnTrigger) {
    t.Field("TriggerPostion", &EnemyRespawnTrigger::TriggerPostion);
    t.Field("RespawnVfx", &EnemyRespawnTrigger::RespawnVfx);
    t.Field("DynamicZombies", &EnemyRespawnTrigger::DynamicZombies);
    t.State("Xpos", &EnemyRespawnTrigger::Xpos);
    t.State("Zpos", &EnemyRespawnTrigger::Zpos);
    t.State("CountValue", &EnemyRespawnTrigger::CountValue);
    t.Field("WarZombie", &EnemyRespawnTrigger::WarZombie);
    t.Field("Yaku", &EnemyRespawnTrigger::Yaku);
    t.Field("ZombieGirl", &EnemyRespawnTrigger::ZombieGirl);
    t.State("EnemyPlaceRespawn", &EnemyRespawnTrigger::EnemyPlaceRespawn);
    t.State("TotalCount", &EnemyRespawnTrigger::TotalCount);
    t.Operation("Speed", &EnemyRespawnTrigger::Speed);
}

void EnemyRespawnTrigger::Start() {
    EnemyPlaceRespawn = false;
    FindZombieGroup();
}

void EnemyRespawnTrigger::OnTriggerEnter(tv::Collider& other) {
    if (!IsPlayer(other.gameObject()) || EnemyPlaceRespawn) return;
    // Set before the wave is made, so another player collider entering while this object still
    // exists cannot start a second wave.
    EnemyPlaceRespawn = true;
    try {
        ReleaseWave();
    } catch (...) {
        tv::Destroy(&gameObject());
        throw;  // the engine logs it
    }
    tv::Destroy(&gameObject());
}

void EnemyRespawnTrigger::ReleaseWave() {
    // Counted once before the loop, because each made zombie becomes a child of this group and
    // would shrink a size computed again.
    const int alive = Group().transform().childCount();
    TotalCount = WaveSize(enemies::CurrentDeviceClass(), alive, Player::DynamicEnemyCount);
    for (int made = 0; made < TotalCount; ++made) MakeZombie(kSpawnHeight);
}

float EnemyRespawnTrigger::Speed(const std::string& Name) {
    if (Name == "WarZombie") return tv::Random::Range(2.7f, 3.3f);
    if (Name == "Yaku") return tv::Random::Range(2.9f, 3.5f);
    if (Name == "ZombieGirl") return tv::Random::Range(2.2f, 2.9f);
    return 3.5f;
}
