#include "people/SafeZoneTrigger.h"

#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(SafeZoneTrigger) {
    t.Static("EntryStart", &SafeZoneTrigger::EntryStart);
    t.Static("FallBack", &SafeZoneTrigger::FallBack);
}
