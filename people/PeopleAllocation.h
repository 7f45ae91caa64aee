#pragma once
// On the character holder of a mission: keeps one of its four characters (children 0–3), drawn
// without repetition from the player's PeopleValue until the player refills the list.
#include "platform/core/Component.h"

class PeopleAllocation : public tv::Component {
public:
    void Start() override;
};
