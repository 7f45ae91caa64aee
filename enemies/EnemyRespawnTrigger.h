#pragma once
// A mission's respawn trigger (tagged "MissionEnemyTrigger"): the first time the player walks
// into it, it releases the mission's wave (Player.DynamicEnemyCount zombies) and disappears;
// while it exists the mission cannot be completed. The wave is capped so that the zombie group
// holds at most 12 zombies on a low-class device and 16 on a middle-class one; a high-class
// device gets the whole wave. The trigger goes whether or not it made any zombie, also when a
// broken scene keeps it from making them, so that it never holds its mission open for good.
#include "enemies/ZombieSpawner.h"

class EnemyRespawnTrigger : public ZombieSpawner {
    friend struct tv::TypeDescriber<EnemyRespawnTrigger>;

public:
    void Start() override;
    void OnTriggerEnter(tv::Collider& other) override;

private:
    bool EnemyPlaceRespawn = false;  ///< the trigger has fired
    int TotalCount = 0;              ///< zombies of this wave

    void ReleaseWave();
    float Speed(const std::string& Name) override;
};
