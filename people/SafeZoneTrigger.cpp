/*
 * Walks the player and the people into the house by giving a walker a new target position each
 * time it reaches a trigger volume. One class serves the whole chain, and each trigger finds its
 * role from its object's name. The static EntryStart is shared by them all: until BeginEntry
 * raises it at the gate, people are ignored and the player gets an answer only from the gate and
 * the main trigger. After that, PersonEnters and PlayerEnters pass walkers down the numbers until
 * the main trigger marks a person as winning or calls Win for the player. Delayed effects run as
 * sequences beside the walk.
 */
#include "people/SafeZoneTrigger.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "savedata/SaveStore.h"

namespace {

using Clips = GameSceneAudioSourceClips;
namespace object = names::object;

constexpr int kGate = 21;
constexpr int kSideEntrance = 6;
constexpr int kFirstWaypoint = 3;  // where the gate and the side entrance send walkers
constexpr int kDarkWaypoint = 1;   // the player sent here passes "EntryTrigger2": the screen darkens

glm::vec3 PositionOf(const std::string& name, const tv::Component& asker) {
    return tv::Object::RequireNamed(name, asker).transform().position();
}
glm::vec3 Waypoint(int number, const tv::Component& asker) {
    return PositionOf(object::EntryTrigger + std::to_string(number), asker);
}
bool Same(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b) < 1e-3f;
}

/// Where a person walks during the entry: its own target, or the shared one while it has none.
glm::vec3 WalkTarget(const People& person) {
    const glm::vec3& own = person.MyNextPostion;
    // The dot product is the squared length, so the limit means a vector shorter than 0.00001. A
    // zero vector thus stands for "no target of its own yet".
    return glm::dot(own, own) < 1e-10f ? People::NextPostion : own;
}

}  // namespace

TV_REGISTER_COMPONENT(SafeZoneTrigger) {
    t.State("value", &SafeZoneTrigger::value);
    t.State("PlayerValue", &SafeZoneTrigger::PlayerValue);
    t.Static("EntryStart", &SafeZoneTrigger::EntryStart);
    t.Field("HouseCamera", &SafeZoneTrigger::HouseCamera);
    t.Field("ScreenDark", &SafeZoneTrigger::ScreenDark);
    t.Field("Joystick", &SafeZoneTrigger::Joystick);
    t.Field("WinningPanel", &SafeZoneTrigger::WinningPanel);
    t.Field("TreesGo", &SafeZoneTrigger::TreesGo);
    t.Field("LampHouseGo", &SafeZoneTrigger::LampHouseGo);
    t.Field("SafeZoneAudio", &SafeZoneTrigger::SafeZoneAudio);
    t.Field("FallBackVfx", &SafeZoneTrigger::FallBackVfx);
    t.Static("FallBack", &SafeZoneTrigger::FallBack);

    // Sequences are registered through wrappers that hand them to StartSequence; PlayWinningSound
    // is a plain method and is bound directly.
    t.Operation("WaitScreenAnimation", &SafeZoneTrigger::StartWaitScreenAnimation);
    t.Operation("waitforDance", &SafeZoneTrigger::StartwaitforDance);
    t.Operation("PlayWinningSound", &SafeZoneTrigger::PlayWinningSound);
    t.Operation("WaitWinningSound", &SafeZoneTrigger::StartWaitWinningSound);
}

void SafeZoneTrigger::OnTriggerEnter(tv::Collider& other) {
    tv::Object& walker = other.gameObject();
    if (walker.CompareTag(names::tag::People)) {
        // People are held back here, while the player is always passed on, because the gate must
        // react to the player before the entry has begun.
        if (EntryStart) PersonEnters(walker.Require<People>(*this));
    } else if (walker.CompareTag(names::tag::PlayerHeadGo)) {
        PlayerEnters(walker.Require<Player>(*this));
    }
}

// A walker that stood in a waypoint when the entry began never enters it afterwards and would
// stand there for good: once it is sent to that very waypoint, it counts as arriving.
void SafeZoneTrigger::OnTriggerStay(tv::Collider& other) {
    // The main trigger has to stay out of this: its position remains the player's last target, so
    // Win would run again, with a new wait, on each call.
    if (!EntryStart || IsMainTrigger() || name() == object::EntryTrigger21) return;
    tv::Object& walker = other.gameObject();
    const glm::vec3 here = transform().position();
    if (walker.CompareTag(names::tag::People)) {
        People& person = walker.Require<People>(*this);
        // PersonEnters gives the person a new target, so this comparison fails on the next call
        // and an arrival is handled once.
        if (!person.PeopleWinning && Same(WalkTarget(person), here)) PersonEnters(person);
    } else if (walker.CompareTag(names::tag::PlayerHeadGo)) {
        Player& player = walker.Require<Player>(*this);
        if (Same(player.NextPostion, here)) PlayerEnters(player);
    }
}

void SafeZoneTrigger::PersonEnters(People& person) {
    if (IsMainTrigger()) {
        person.PeopleWinning = true;
        return;
    }
    const int n = Number();
    value = n;
    // The gate leaves the person's target alone; a person without one follows the shared target
    // that BeginEntry set.
    if (n == kGate) return;
    // Zero must be handled before the subtraction below, which would otherwise ask for
    // "EntryTrigger-1".
    if (n == 0) {
        person.MyNextPostion = PositionOf(object::MainTrigger, *this);
        EnableHouseCamera();
        return;
    }
    // From 6 a person goes to 3, from 3 to 2, and from 1 to 0.
    value = n == kSideEntrance ? kFirstWaypoint : n - 1;
    person.MyNextPostion = Waypoint(value, *this);
}

void SafeZoneTrigger::PlayerEnters(Player& player) {
    if (IsMainTrigger()) {
        Win();
        return;
    }
    if (EntryStart) {
        const int n = Number();
        PlayerValue = n == kGate ? kFirstWaypoint : n;
        if (PlayerValue == 0) {
            player.NextPostion = PositionOf(object::MainTrigger, *this);
            tv::Need(HouseCamera, "SafeZoneTrigger.HouseCamera").SetActive(true);
            return;
        }
        if (PlayerValue == kSideEntrance) {
            PlayerValue = kFirstWaypoint;
        } else {
            // A player entering waypoint 2 gets 1 here, which darkens the screen and starts the
            // wait that switches the camera; from 3 the result is 2 and the screen stays as it is.
            PlayerValue -= 1;
            if (PlayerValue == kDarkWaypoint) {
                tv::Need(ScreenDark, "SafeZoneTrigger.ScreenDark").SetActive(true);
                StartSequence(WaitScreenAnimation());
            }
        }
        player.NextPostion = Waypoint(PlayerValue, *this);
        return;
    }
    // Before the entry the numbered waypoints do nothing for the player, so crossing one cannot
    // start the walk halfway.
    if (name() != object::EntryTrigger21) return;

    tv::Object& released = tv::Object::RequireWithTag(names::tag::ReleasedPeople, *this);
    tv::Transform& followers = released.transform();
    // The count is tested first, so the first child is asked for only when there is one. Only that
    // child decides: if the second of three followers is terrified and the first is not, the entry
    // still begins.
    const bool turnAway =
        followers.childCount() == 0 || followers.GetChild(0).gameObject().Require<People>(*this).Terrified;
    if (turnAway) {
        TurnAway(player);
    } else {
        BeginEntry(player);
    }
}

void SafeZoneTrigger::Win() {
    EnableHouseCamera();
    // Player::Winning is static, so the trees are switched off only when the flag first goes up,
    // whereas the camera call and the wait repeat.
    if (!Player::Winning) {
        Player::Winning = true;
        tv::Need(TreesGo, "SafeZoneTrigger.TreesGo").SetActive(false);
    }
    // Every entry starts its own wait; opening the panel again changes nothing.
    StartSequence(waitforDance());
}

void SafeZoneTrigger::TurnAway(Player& player) {
    tv::Need(FallBackVfx, "SafeZoneTrigger.FallBackVfx").Play();
    tv::Need(SafeZoneAudio, "SafeZoneTrigger.SafeZoneAudio").PlayOneShot(Clips::SafeZoneBompBlast);
    tv::Animator& animator = tv::Need(player.anim, "Player.anim");
    animator.SetTrigger("ZoneGut");
    animator.SetFloat("InputH", 0);
    animator.SetFloat("InputV", 0);
    // The fall is flagged twice, once for the whole class and once on the player, and its timer
    // restarts from zero. This class raises both flags but does not lower them.
    FallBack = true;
    player.PlayerFallBack = true;
    player.Zonefalltime = 0;
    tv::Need(player.CanvasAudio, "Player.CanvasAudio").PlayOneShot(Clips::PlayerImportantAlertSound);
    tv::Need(player.AlertGo, "Player.AlertGo").SetActive(false);
    tv::Need(player.AlertText, "Player.AlertText").text = "First Save Peoples...!!!";
    StartSequence(player.WaitforAlertBox());
}

void SafeZoneTrigger::BeginEntry(Player& player) {
    const glm::vec3 first = Waypoint(kFirstWaypoint, *this);
    player.NextPostion = first;
    // Static, hence shared by all people: it guides each one until a waypoint gives that person
    // its own target.
    People::NextPostion = first;
    PlayWinningSound();
    tv::Need(Joystick, "SafeZoneTrigger.Joystick").SetActive(false);
    tv::Need(LampHouseGo, "SafeZoneTrigger.LampHouseGo").SetActive(false);
    // Raised last, once both targets are set, because from here on the triggers compare walkers
    // with those targets and the gate no longer chooses between entry and turning away.
    EntryStart = true;
}

// Callers test IsMainTrigger first, since the main trigger's name holds no number and would end in
// the error below.
int SafeZoneTrigger::Number() const {
    std::string rest = name();
    const std::string prefix = object::EntryTrigger;
    // Removes the prefix wherever it occurs, so "EntryTrigger21" leaves "21".
    for (std::size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix))
        rest.erase(at, prefix.size());
    const auto n =
        SaveStore::ParseDecimal(rest, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) {
        throw std::runtime_error("safe-zone trigger '" + gameObject().path() +
                                 "' is named neither \"MainTrigger\" nor \"EntryTrigger\" and a number");
    }
    return static_cast<int>(*n);
}

bool SafeZoneTrigger::IsMainTrigger() const {
    return name() == object::MainTrigger;
}

void SafeZoneTrigger::EnableHouseCamera() {
    // This enables the Camera component; activating the object that carries it is a separate
    // switch, which the player's arrival at waypoint 0 sets.
    tv::Camera& camera = tv::Need(HouseCamera, "SafeZoneTrigger.HouseCamera").Require<tv::Camera>(*this);
    if (!camera.enabled()) camera.SetEnabled(true);
}

tv::Sequence SafeZoneTrigger::WaitScreenAnimation() {
    co_await tv::Wait(2);
    // The camera changes while the dark overlay is still up, so the cut is hidden; the overlay
    // goes only afterwards.
    EnableHouseCamera();
    tv::Need(ScreenDark, "SafeZoneTrigger.ScreenDark").SetActive(false);
}

tv::Sequence SafeZoneTrigger::waitforDance() {
    co_await tv::Wait(6);
    tv::Need(WinningPanel, "SafeZoneTrigger.WinningPanel").SetActive(true);
}

void SafeZoneTrigger::PlayWinningSound() {
    tv::Need(Player::Find(*this).BackgroundAudio, "Player.BackgroundAudio").Stop();
    StartSequence(WaitWinningSound());
}

tv::Sequence SafeZoneTrigger::WaitWinningSound() {
    co_await tv::Wait(2);
    // The player is looked up again after the wait, so no reference is held across it. The source
    // was stopped two seconds earlier and is reused here with a new clip.
    tv::AudioSource& music = tv::Need(Player::Find(*this).BackgroundAudio, "Player.BackgroundAudio");
    music.clip = Clips::PlayerWinningSound;
    music.volume = 0.8f;
    music.loop = true;
    music.Play();
}
