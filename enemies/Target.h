#pragma once
// The health of a zombie, beside its Enemy. Everything that hurts a zombie calls TakeDamage: a
// hit shows the floating health bar for half a second and makes the zombie flinch; at 0 the
// zombie dies and is removed 2.5 s later. Its removal is what ends a fight: once the last
// spawned zombie is gone, no mission blocker is left and the screaming guards are dead, the
// trapped people are freed and the next mission is placed.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace tv {
class Canvas;
class Image;
}  // namespace tv

class Target final : public tv::Component {
    friend struct tv::TypeDescriber<Target>;

  public:
    tv::Handle<tv::Image> HealthImage;  ///< scene: fill of the floating bar; its x scale is the health left
    int Health = 100;                   ///< hit points left, never below 0 after a hit

    /// Subtracts `Amount` hit points; ignored once the zombie is dead.
    void TakeDamage(int Amount);
    void UpdateHelthBar();

    void Start() override;

  private:
    float maxHitpoint = 100;              ///< full hit points
    tv::Handle<tv::Canvas> Healthcanvas;  ///< the floating canvas carrying the bar, hidden between hits

    void Die();
    tv::Sequence HealthDisabled();
    /// Removes the dead zombie, counts it, and ends the fight when it was the last one.
    tv::Sequence WaitDead();
    void StartHealthDisabled();
    void StartWaitDead();
    void ShowBar(bool shown) const;
};
