/*
 * Leaves one random child of this object alive and destroys the others, using the player's
 * PeopleValue as the list of child indices that can still be drawn.
 */
#include "people/PeopleAllocation.h"

#include <stdexcept>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(PeopleAllocation) {}

void PeopleAllocation::Start() {
    Player& player = Player::Find(*this);

    const int index = tv::Random::Range(0, Player::max);
    if (index < 0 || index >= static_cast<int>(player.PeopleValue.size())) {
        throw std::out_of_range("PeopleAllocation: Player.max is " + std::to_string(Player::max) +
                                " but PeopleValue holds " + std::to_string(player.PeopleValue.size()) +
                                " characters");
    }
    // The drawn index is a place in the list, not the child itself: with {0, 2, 3} and index 1,
    // child 2 stays.
    const int kept = player.PeopleValue[index];
    // Destroyed at the end of the frame, so the child indices hold during the loop.
    tv::Transform& holder = transform();
    for (int i = 0; i < holder.childCount(); ++i) {
        if (i != kept) tv::Destroy(&holder.GetChild(i).gameObject());
    }
    // List and Player::max shrink together, so the next draw's range still fits the list.
    player.PeopleValue.erase(player.PeopleValue.begin() + index);
    Player::max -= 1;
}
