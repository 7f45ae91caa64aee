#pragma once
// A trapped or freed person of a mission.
#include <string>

#include "platform/core/Component.h"


class People : public tv::Component {
    friend struct tv::TypeDescriber<People>;

public:
    bool Released = false;   ///< freed: follows the player
    bool Terrified = false;  ///< cowering near zombies

    /// Plays one of the person's lines ("Terrified", "SafeZone", "Release").
    void PlayAudio(const std::string& line);
};
