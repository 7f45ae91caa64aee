#include "enemies/Target.h"

#include <string>

#include "enemies/Enemy.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "player/Player.h"

namespace {

namespace tag = names::tag;

// A group is the object bearing its tag; its members are its direct children.
constexpr const char* kAsker = "a dead zombie";

People* PersonOf(tv::Object& member) {
    People* person = member.GetComponent<People>();
    if (!person) tv::Log::Error("'" + member.path() + "' in a people group has no People");
    return person;
}

/// Released, calm, and telling the player so.
void CalmFollowers(tv::Object& released) {
    tv::Transform& group = released.transform();
    const int count = group.childCount();
    for (int i = 0; i < count; ++i) {
        if (People* person = PersonOf(group.GetChild(i).gameObject())) {
            person->Released = true;
            person->Terrified = false;
            person->PlayAudio("Release");
        }
    }
}

void WakeGuards(tv::Object& guards) {
    for (tv::Transform* child : guards.transform().children()) {
        Enemy* zombie = child->gameObject().GetComponent<Enemy>();
        if (!zombie) {
            tv::Log::Error("'" + child->gameObject().path() + "' among the screaming zombies has no Enemy");
            continue;
        }
        zombie->IsScream = false;
        if (tv::Animator* animator = zombie->anim.get()) animator->SetBool("IsScream", false);
    }
}

void FreeTrapped(tv::Object& trapped, tv::Object& released) {
    tv::Transform& group = trapped.transform();
    // Bounded by the count at the start, so a group that cannot give up a child ends the loop.
    for (int left = group.childCount(); left > 0 && group.childCount() > 0; --left) {
        tv::Object& person = group.GetChild(0).gameObject();
        if (People* p = PersonOf(person)) {
            p->PlayAudio("Release");
            p->Released = true;
            p->Terrified = false;
        }
        person.transform().SetParent(&released.transform(), true);
    }
}

/// After a zombie's removal: the fight ends only when every kind of opponent is gone.
void EndOfFight() {
    tv::Object* arrestPeople = tv::Object::FindWithTag(tag::ArrestPeople);
    tv::Object* staticZombies = tv::Object::FindWithTag(tag::StaticZombies);
    tv::Object* missionBlocker = tv::Object::FindWithTag(tag::MissionEnemyTrigger);

    if (tv::Object::RequireWithTag(tag::DynamicZombies, kAsker).transform().childCount() > 0) return;
    if (missionBlocker) {
        CalmFollowers(tv::Object::RequireWithTag(tag::ReleasedPeople, kAsker));
        return;
    }
    if (staticZombies && staticZombies->transform().childCount() > 0) {
        WakeGuards(*staticZombies);
        return;
    }
    tv::Object& released = tv::Object::RequireWithTag(tag::ReleasedPeople, kAsker);
    if (arrestPeople && arrestPeople->transform().childCount() > 0) FreeTrapped(*arrestPeople, released);
    // The people just freed are told once more; that second line is silent while the first plays.
    if (released.transform().childCount() > 0) CalmFollowers(released);

    Player::Find(kAsker).MissionAllocation();
}

}  // namespace

TV_REGISTER_COMPONENT(Target) {
    t.Field("HealthImage", &Target::HealthImage);
    t.Field("Health", &Target::Health);
    t.State("maxHitpoint", &Target::maxHitpoint);
    t.State("Healthcanvas", &Target::Healthcanvas);

    t.Operation("UpdateHelthBar", &Target::UpdateHelthBar);
    t.Operation("TakeDamage", &Target::TakeDamage);
    t.Operation("Die", &Target::Die);
    t.Operation("HealthDisabled", &Target::StartHealthDisabled);
    t.Operation("WaitDead", &Target::StartWaitDead);
}

void Target::Start() {
    Healthcanvas = GetComponentInChildren<tv::Canvas>(true);
    if (!Healthcanvas || !HealthImage) {
        tv::Log::Warning("zombie '" + gameObject().path() + "' has no floating health bar");
    }
    ShowBar(false);
}

void Target::TakeDamage(int Amount) {
    Enemy& zombie = gameObject().Require<Enemy>(*this);
    if (zombie.Dead) return;

    Health -= Amount;
    ShowBar(true);
    StartHealthDisabled();
    zombie.Gut();
    if (Health <= 0) {
        Health = 0;
        Die();
    }
    UpdateHelthBar();
}

void Target::UpdateHelthBar() {
    if (tv::Image* bar = HealthImage.get()) {
        bar->transform().SetLocalScale({static_cast<float>(Health) / maxHitpoint, 1, 1});
    }
}

void Target::Die() {
    Enemy& zombie = gameObject().Require<Enemy>(*this);
    // A zombie killed while a blast spins it just drops: no death reaction at all.
    if (!zombie.BarrelBulletHit) zombie.IamDead();
    StartWaitDead();
}

tv::Sequence Target::HealthDisabled() {
    co_await tv::Wait(0.5);
    ShowBar(false);
}

tv::Sequence Target::WaitDead() {
    co_await tv::Wait(2.5);
    // Destroyed at once so that it no longer counts in its group; that also ends every other
    // sequence of this zombie, so it is counted once. Nothing of `this` is used below.
    tv::DestroyImmediate(&gameObject());
    ++Player::KilledEnemy;
    EndOfFight();
}

void Target::StartHealthDisabled() {
    StartSequence(HealthDisabled());
}

void Target::StartWaitDead() {
    StartSequence(WaitDead());
}

void Target::ShowBar(bool shown) const {
    if (tv::Canvas* canvas = Healthcanvas.get()) canvas->gameObject().SetActive(shown);
}
