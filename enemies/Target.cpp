#include "enemies/Target.h"

#include <algorithm>

#include "platform/scenefile/Fields.h"

void Target::TakeDamage(int Amount) { Health = std::max(0, Health - Amount); }

TV_REGISTER_COMPONENT(Target) { t.Field("Health", &Target::Health); }
