#pragma once
// The player's hit points, beside Player on the player's object, shown as a bar. Zombie blows
// and barrels take points away; at 25 a health drink is placed on the map, at 15 the player is
// warned, at 0 the player dies. A drink, or a life used after a defeat, brings points back.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {
class Image;
}  // namespace tv
class Player;

class HealthScript final : public tv::Component {
    friend struct tv::TypeDescriber<HealthScript>;

  public:
    tv::Handle<tv::Image> HealthImage;  ///< scene: the bar; its x scale is the fraction of health left
    float Hitpoint = 100;               ///< hit points now

    /// Takes `Damage` hit points, unless a power punch is landing.
    void TakeDamage(float Damage);
    /// Gives back `Health` hit points, never above 100.
    void AddHealth(float Health);
    void UpdateHelthBar();

    void Start() override;

  private:
    float maxHitpoint = 100;  ///< hit points of a full bar
    bool LastAlert = false;   ///< the low-health warning was given and not yet cleared by healing

    Player& OwnPlayer() const;
};
