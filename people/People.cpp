#include "people/People.h"

#include "platform/scenefile/Fields.h"

void People::PlayAudio(const std::string&) {}

TV_REGISTER_COMPONENT(People) {
    t.Field("Released", &People::Released);
    t.Field("Terrified", &People::Terrified);
}
