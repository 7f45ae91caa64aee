#include "player/PlayerAtack.h"

#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(PlayerAtack) { t.Static("Punching", &PlayerAtack::Punching); }
