#pragma once
// An ammunition or power-attack pickup. Its own tag says what it gives ("ShotGunBullet" 15
// shotgun bullets, "PistolBullet" 15 pistol bullets, "PowerAttack" 3 power attacks): once, to
// the first collider tagged "Player" that enters its trigger volume, and that touch removes it.
// The raised stock lives on the counter only; the save follows the counters downward only.
#include "platform/core/Component.h"

class AddBullets : public tv::Component {
    friend struct tv::TypeDescriber<AddBullets>;

  public:
    void Start() override;
    void OnTriggerEnter(tv::Collider& other) override;

  private:
    int ExistBulletsCount = 0;  ///< the stock before this pickup adds to it
    bool PlayerEnter = false;   ///< the content has been given
};
