#pragma once
// A trigger volume of the safe house. So far only the two flags the player reads in its step
// and clears at a level's start; the walk-in and the win come with the safe zone's own work.
#include "platform/core/Component.h"

class SafeZoneTrigger : public tv::Component {
public:
    static inline bool EntryStart = false;  ///< the walk into the safe zone has begun
    static inline bool FallBack = false;    ///< the safe zone is throwing the player back
};
