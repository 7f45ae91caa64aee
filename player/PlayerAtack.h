#pragma once
// A punch hitbox below the player. Only the shared flag is here so far: the player's step reads
// and clears it when a punch animation ends; the hitbox's trigger handling comes with the punch.
#include "platform/core/Component.h"

class PlayerAtack : public tv::Component {
public:
    static inline bool Punching = false;  ///< a blow landed during the current punch animation
};
