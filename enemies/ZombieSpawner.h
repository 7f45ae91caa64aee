#pragma once
// What the two spawn triggers share: the spawn rectangle, the spawn effect, the zombie group,
// the three zombie templates and the kind of the next zombie, and making one zombie.
//
// A zombie is made at a random spot of the rectangle that the children "Cube1", "Cube2" and
// "Cube3" of TriggerPostion mark (x from Cube1 to Cube2, z from Cube3 to Cube2), with a spawn
// effect that rides on it for 4 s. The kinds follow in turn: war zombie, "Yaku", zombie girl.
// Every made zombie goes under the group tagged "DynamicZombies", where it counts towards the
// end of the fight.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class ZombieSpawner : public tv::Component {
public:
    tv::Handle<tv::Object> TriggerPostion;  ///< scene: holds "Cube1", "Cube2", "Cube3", the spawn rectangle
    tv::Handle<tv::Object> RespawnVfx;      ///< scene: template of the spawn effect
    tv::Handle<tv::Object> DynamicZombies;  ///< the group tagged "DynamicZombies", looked up at start

protected:
    float Xpos = 0, Zpos = 0;               ///< where the last zombie was made (world x and z)
    int CountValue = 1;                     ///< kind of the next zombie: 1 war zombie, 2 "Yaku", 3 zombie girl

public:
    tv::Handle<tv::Object> WarZombie, Yaku, ZombieGirl;  ///< scene: the zombie templates

protected:
    /// Looks up the zombie group; throws, naming this spawner, when the scene has none.
    void FindZombieGroup();
    /// The zombie group, whose child count is the number of zombies alive.
    tv::Object& Group() const;
    /// Template for a kind number: 3 the zombie girl, 2 "Yaku", anything else the war zombie.
    const tv::Handle<tv::Object>& PickEnemy(int kind) const;
    /// Makes the next zombie at height `y` (world). Everything it needs is checked first, so a
    /// broken spawner makes nothing and throws an error that names it and what is missing.
    void MakeZombie(float y);
    /// Running speed of a new zombie by its kind name (units per second).
    virtual float Speed(const std::string& Name) = 0;
    /// "spawner '<path>'", for error messages.
    std::string Self() const;
    /// True for the player's own colliders (tags "Player", "PlayerHeadGo").
    static bool IsPlayer(const tv::Object& other);
};
