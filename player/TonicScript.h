#pragma once
// The health drink pickup (template "Tonic"): the first collider tagged "Player" that enters
// its trigger volume drinks it, and the drink is gone.
#include "platform/core/Component.h"

class TonicScript : public tv::Component {
  public:
    void OnTriggerEnter(tv::Collider& other) override;
};
