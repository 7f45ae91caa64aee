#pragma once
#include <stdexcept>
#include <string>

#include "platform/core/Object.h"

namespace hud {
/// The player's object (tag "PlayerHeadGo"); throws naming who looked for it when there is none.
inline tv::Object& FindPlayerObject(const std::string& who) {
    tv::Object* player = tv::Object::FindWithTag("PlayerHeadGo");
    if (!player) throw std::runtime_error("no object tagged \"PlayerHeadGo\" for " + who);
    return *player;
}
}  // namespace hud
