#pragma once
// A volume where the ground has dropped away (a hole, beyond the rim, the abyss floor): the
// player who enters it checks whether it is falling, a person is put back where it started, a
// zombie dies; anything else is ignored.
#include "platform/core/Component.h"

class GroundObjTrigger : public tv::Component {
  public:
    void OnTriggerEnter(tv::Collider& other) override;
};
