#pragma once
// The loading screen. Only the current level is settled here; the screen itself comes with
// the front end's own work.
#include "platform/core/Component.h"

class LoadingScript : public tv::Component {
public:
    /// The current level for the whole process: 0 the demonstration level, 1–16 the numbered
    /// levels, above 16 all done.
    static inline int Level = 0;
};
