#pragma once
// A volume over walkable ground. Whatever leaves it makes the player check whether it is
// falling (Player.Playerfall): walking off an edge or into a hole leaves the volume.
#include "platform/core/Component.h"

class GroundCheck : public tv::Component {
    friend struct tv::TypeDescriber<GroundCheck>;

  public:
    /// True when no collider is inside any GroundCheck volume.
    static bool isEmpty() { return count == 0; }

    void OnTriggerEnter(tv::Collider& other) override;
    void OnTriggerExit(tv::Collider& other) override;

  private:
    /// Colliders inside all GroundCheck volumes (entries minus exits); shared, never reset.
    static inline int count = 0;
};
