#pragma once
// A bush spawner: a trigger volume that releases the level's bush wave (Player.bushEnemyCount
// zombies) when the player walks into it, then disappears. It stands down, without firing,
// while too many zombies are alive (more than 4 on a low-class device, more than 10 anywhere),
// on level -1, and once the walk into the safe zone has begun; a later pass may fire it.
// On levels 2, 3 and 4 its first zombie is a "Yaku", a zombie girl and a "Yaku".
#include "enemies/ZombieSpawner.h"

class bushEnemyTrigger : public ZombieSpawner {
    friend struct tv::TypeDescriber<bushEnemyTrigger>;

public:
    void Start() override;
    void OnTriggerEnter(tv::Collider& other) override;

private:
    bool EnemyBushRespawn = false;  ///< the spawner has fired

    float Speed(const std::string& Name) override;
};
