#pragma once
// The health of a zombie. Everything that hurts a zombie calls TakeDamage.
#include "platform/core/Component.h"

class Target : public tv::Component {
    friend struct tv::TypeDescriber<Target>;

public:
    int Health = 100;  ///< hit points left, never below 0 after a hit

    /// Subtracts `Amount` hit points.
    void TakeDamage(int Amount);
};
