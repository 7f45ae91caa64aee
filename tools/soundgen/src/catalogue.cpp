/*
 * Maps each resource path to the recipe that renders it, as a constant table of Clip entries built
 * at compile time. An entry holds a plain function pointer taking a Context, so recipes of other
 * shapes are adapted: fx wraps an effect or loop that needs just the Rng, zombie also binds a
 * Creature, and the spoken lines are captureless lambdas that pass the speaker, mood, text and
 * seed to c.speech. Nothing is rendered until a caller runs make on an entry. Paths must be
 * unique, since checkSounds crosses each one off the manifest once.
 */
#include "catalogue.hpp"

#include <array>

#include "creatures.hpp"
#include "effects.hpp"
#include "music.hpp"

namespace soundgen {
namespace {

// F is a template argument rather than a stored value, so each instance is an ordinary function
// that converts to Recipe and can sit in a constexpr table; a lambda that captured F could not.
// fx<pistolShot>, for example, becomes a function that calls pistolShot(c.rng).
template <Samples (*F)(Rng&)>
Samples fx(Context& c) {
  // Draws advance the Rng held by the caller, so a context shared between clips would make each
  // sound depend on the ones rendered before it.
  return F(c.rng);
}

// Who is bound by reference, which works only for objects with static storage, such as the inline
// constexpr creatures. zombie<kYaku, zombieAttack> calls zombieAttack(kYaku, c.rng), so one sound
// function serves several bodies, and a new creature needs entries in the table but no new
// wrapper.
template <const Creature& Who, Samples (*F)(const Creature&, Rng&)>
Samples zombie(Context& c) {
  return F(Who, c.rng);
}

using people::kAj, people::kBoss, people::kClarie, people::kJasper;
using creatures::kWarZombie, creatures::kYaku, creatures::kZombieGirl;

// Paths are the names the scenes use, odd spellings included: do not tidy them.
constexpr std::array kClips{
    Clip{"CanvasSound/Button Click Sound", Kind::Effect, fx<buttonClick>},
    Clip{"CanvasSound/Hurryup Music", Kind::Loop, fx<hurryUpLoop>},
    Clip{"CanvasSound/Winning Music", Kind::Loop, fx<winningLoop>},
    Clip{"CanvasSound/Important Alert", Kind::Effect, fx<urgentAlarm>},
    Clip{"CanvasSound/Empty Barrel Sound", Kind::Effect, fx<emptyBarrel>},
    Clip{"CanvasSound/eventually Alert", Kind::Effect, fx<softChime>},

    Clip{"PlayerSounds/FootStepUpgrade", Kind::Effect, fx<walkStep>},
    Clip{"PlayerSounds/RunUpgrage", Kind::Effect, fx<runSteps>},
    Clip{"PlayerSounds/Pistol", Kind::Effect, fx<pistolShot>},
    Clip{"PlayerSounds/PistolEmpty", Kind::Effect, fx<pistolEmpty>},
    Clip{"PlayerSounds/ShotGun Sound", Kind::Effect, fx<shotgunBlast>},
    Clip{"PlayerSounds/Shot Gun Empty", Kind::Effect, fx<shotgunEmpty>},
    Clip{"PlayerSounds/PunchFireAttack", Kind::Effect, fx<firePunch>},
    Clip{"PlayerSounds/Empty PowerAttack", Kind::Effect, fx<powerFizzle>},
    Clip{"PlayerSounds/PlayerFallSound", Kind::Effect, fx<playerFall>},
    Clip{"PlayerSounds/Bomb Blast", Kind::Effect, fx<bombBlast>},
    Clip{"PlayerSounds/FallBackSound", Kind::Effect, fx<thrownBack>},
    Clip{"PlayerSounds/wall Breaking Sound", Kind::Effect, fx<wallBreak>},
    Clip{"PlayerSounds/GunReloadSound", Kind::Effect, fx<gunReload>},
    Clip{"PlayerSounds/AlertSound", Kind::Effect, fx<messageChime>},

    Clip{"PeopleSound/Boss Terrified Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kBoss, Mood::Terrified, "Help! Somebody help me! Get me out of here!", c.seed); }},
    Clip{"PeopleSound/Clarie Terrified Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kClarie, Mood::Terrified, "Help! Please, somebody help me!", c.seed); }},
    Clip{"PeopleSound/Aj Terrified Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kAj, Mood::Terrified, "Help! Is anybody out there? Help me!", c.seed); }},
    Clip{"PeopleSound/jasper Terrified Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kJasper, Mood::Terrified, "Help! Help! I'm scared! Please help me!", c.seed); }},
    Clip{"PeopleSound/Boss SafeZone Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kBoss, Mood::Relieved, "We made it. We're safe now.", c.seed); }},
    Clip{"PeopleSound/Clarie SafeZone Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kClarie, Mood::Relieved, "We made it! We're safe!", c.seed); }},
    Clip{"PeopleSound/Aj SafeZone Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kAj, Mood::Relieved, "Yes! We made it! We're safe!", c.seed); }},
    Clip{"PeopleSound/Jasper SafeZone Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kJasper, Mood::Relieved, "We're safe! We really made it!", c.seed); }},
    Clip{"PeopleSound/Boss Release Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kBoss, Mood::Grateful, "Thank you! Now let's get out of here.", c.seed); }},
    Clip{"PeopleSound/Aj Release Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kAj, Mood::Grateful, "Thank you! Get me out of here!", c.seed); }},
    Clip{"PeopleSound/Jasper Released Clip", Kind::Voice,
         [](Context& c) { return c.speech.say(kJasper, Mood::Grateful, "Thank you! You saved me!", c.seed); }},

    Clip{"EnemySound/WarZombie Respawn Audio", Kind::Voice, zombie<kWarZombie, zombieRespawn>},
    Clip{"EnemySound/Yaku Respawn Audio", Kind::Voice, zombie<kYaku, zombieRespawn>},
    Clip{"EnemySound/ZombieGirl Respawn Audio", Kind::Voice, zombie<kZombieGirl, zombieRespawn>},
    Clip{"EnemySound/WarZombie Attack", Kind::Voice, zombie<kWarZombie, zombieAttack>},
    Clip{"EnemySound/Yaku Attack", Kind::Voice, zombie<kYaku, zombieAttack>},
    Clip{"EnemySound/ZombieGirl Attack", Kind::Voice, zombie<kZombieGirl, zombieAttack>},
    Clip{"EnemySound/WarZombieGut", Kind::Voice, zombie<kWarZombie, zombieGut>},
    Clip{"EnemySound/YakuGut", Kind::Voice, zombie<kYaku, zombieGut>},
    Clip{"EnemySound/zombieGirlGut", Kind::Voice, zombie<kZombieGirl, zombieGut>},
    Clip{"EnemySound/WarZombieDead", Kind::Voice, zombie<kWarZombie, zombieDead>},
    Clip{"EnemySound/YakuDead", Kind::Voice, zombie<kYaku, zombieDead>},
    Clip{"EnemySound/ZomieGirlDead", Kind::Voice, zombie<kZombieGirl, zombieDead>},
};

}  // namespace

// The span points into kClips, which lives for the whole program, so callers may keep it and the
// paths in it. Entries come in table order, and checkSounds walks the span it is given in that
// same order.
std::span<const Clip> catalogue() { return kClips; }

}  // namespace soundgen
