/*
 * Publishes the player component to the engine by name and supplies the lookups other components
 * use to reach it. The table binds text keys to members of Player in four kinds: variables shared
 * by the whole class, designer's fields, run-time state and operations, with computed entries for
 * values that have to be converted before they can be shown. No game rule runs here; the bound
 * methods hold those. Find and Of return references and raise an error in place of a null result,
 * so callers need no check of their own.
 */
#include "player/Player.h"

#include "hud/PanelScript.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Joystick.h"

// The table names private members too, such as LifesCount and NextLevel; the friend declaration of
// TypeDescriber in Player is what lets it.
TV_REGISTER_COMPONENT(Player) {
    // Static entries refer to one variable for the whole program, not to a member of one player,
    // so their values outlive the player object and carry over until something resets them.
    t.Static("Winning", &Player::Winning);
    // Not a limit, in spite of its key: it counts the entries left in PeopleValue, so the two have
    // to change together.
    t.Static("max", &Player::max);
    t.Static("bushEnemyCount", &Player::bushEnemyCount);
    t.Static("DynamicEnemyCount", &Player::DynamicEnemyCount);
    t.Static("KilledEnemy", &Player::KilledEnemy);
    t.Static("SkyIndex", &Player::SkyIndex);

    t.State("input", &Player::input);
    t.Field("joystick", &Player::joystick);
    t.Field("ShotGunVfx", &Player::ShotGunVfx);
    t.Field("PistolVfx", &Player::PistolVfx);
    t.Field("LeftPunchVfx", &Player::LeftPunchVfx);
    t.Field("RightPunchVfx", &Player::RightPunchVfx);
    t.Field("PistolBloodVfx", &Player::PistolBloodVfx);
    t.Field("ImpactShotGunVfx", &Player::ImpactShotGunVfx);
    t.Field("ImpactPistolVfx", &Player::ImpactPistolVfx);
    // Scene files find a field by its key, so the spelling is part of the stored data. Correcting
    // a key here alone would leave the scenes' existing values without a match.
    t.Field("ImpactExploationVfx", &Player::ImpactExploationVfx);
    t.Field("HandImage", &Player::HandImage);
    t.Field("PistolImage", &Player::PistolImage);
    // The "Rifle" keys belong to the shotgun: wepon 3 selects it, and kPistol and kShotGun are the
    // only guns described.
    t.Field("RifleImage", &Player::RifleImage);
    t.Field("ShootButton", &Player::ShootButton);
    t.Field("ShootButtonLeft", &Player::ShootButtonLeft);
    t.Field("JumpButton", &Player::JumpButton);
    t.Field("SwitchHandImage", &Player::SwitchHandImage);
    t.Field("PistolGO", &Player::PistolGO);
    t.Field("RifleGO", &Player::RifleGO);
    t.Field("TonicGO", &Player::TonicGO);
    t.Field("AlertGo", &Player::AlertGo);
    t.Field("ImageShotBulletZero", &Player::ImageShotBulletZero);
    t.Field("ImagePistolBulletsZero", &Player::ImagePistolBulletsZero);
    t.Field("ImagePunchZero", &Player::ImagePunchZero);
    t.Field("ImageShotBulletCount", &Player::ImageShotBulletCount);
    t.Field("ImagePistolBulletCount", &Player::ImagePistolBulletCount);
    t.Field("ImagePunchCount", &Player::ImagePunchCount);
    t.Field("PlayerBloodSplashScreen", &Player::PlayerBloodSplashScreen);
    t.Field("CrossAim", &Player::CrossAim);
    t.Field("AimRound", &Player::AimRound);
    t.Field("EnableAutoShoot", &Player::EnableAutoShoot);
    t.Field("DisableAutoShoot", &Player::DisableAutoShoot);
    t.Field("Giftbtn", &Player::Giftbtn);
    t.Field("HandGo", &Player::HandGo);
    t.Field("AlertText", &Player::AlertText);
    // The handles to the player's own parts are state and not designer's fields because they are
    // taken from the player's object at level start.
    t.State("anim", &Player::anim);
    t.State("Rbody", &Player::Rbody);
    t.State("angle", &Player::angle);
    t.State("targetrotation", &Player::targetrotation);
    t.State("cam", &Player::cam);
    t.Field("turnspeed", &Player::turnspeed);
    t.Field("JumpValue", &Player::JumpValue);
    t.Field("WaitJumpValue", &Player::WaitJumpValue);
    t.Field("DownValue", &Player::DownValue);
    t.State("MoveVector", &Player::MoveVector);
    t.State("moveDirectionPush", &Player::moveDirectionPush);
    t.Field("GroundLayer", &Player::GroundLayer);
    t.State("CapsuleCol", &Player::CapsuleCol);
    t.State("jump", &Player::jump);
    t.State("pistol", &Player::pistol);
    t.State("rifle", &Player::rifle);
    t.State("Jumping", &Player::Jumping);
    t.State("EntryStartExit", &Player::EntryStartExit);
    t.State("WinningExist", &Player::WinningExist);
    t.State("punch", &Player::punch);
    t.State("InsTonic", &Player::InsTonic);
    t.State("InsPistolBullet", &Player::InsPistolBullet);
    t.State("InsShotGunBullet", &Player::InsShotGunBullet);
    t.State("shooting", &Player::shooting);
    t.State("PlayerFallBack", &Player::PlayerFallBack);
    t.State("HitFall", &Player::HitFall);
    t.State("AutoShoot", &Player::AutoShoot);
    t.State("GiftEnabled", &Player::GiftEnabled);
    t.State("NextPostion", &Player::NextPostion);
    t.State("PunchAttack", &Player::PunchAttack);
    t.State("drink", &Player::drink);
    t.State("fall", &Player::fall);
    t.State("Dead", &Player::Dead);
    t.State("StartNow", &Player::StartNow);
    t.State("time", &Player::time);
    t.State("MoveTime", &Player::MoveTime);
    t.State("PunchTime", &Player::PunchTime);
    t.State("GiftTime", &Player::GiftTime);
    t.State("Zonefalltime", &Player::Zonefalltime);
    t.State("HitFallTime", &Player::HitFallTime);
    t.State("wepon", &Player::wepon);
    // Both factors rest at 1, which leaves movement, turning and timers at their normal pace; slow
    // motion raises them to 20 and 5.
    t.Field("MultiSlowValue", &Player::MultiSlowValue);
    t.Field("NormalTime", &Player::NormalTime);
    t.State("BarrelCount", &Player::BarrelCount);
    // CounterValue reads a stock back from its counter's text, so these three must hold nothing
    // but a decimal integer. txtPeopleSaveCount differs: it shows a pair with a slash, such as
    // 1/4, and cannot be parsed that way.
    t.Field("txtPistolBullets", &Player::txtPistolBullets);
    t.Field("txtShotGunBullets", &Player::txtShotGunBullets);
    t.Field("txtPunchCount", &Player::txtPunchCount);
    t.Field("txtPeopleSaveCount", &Player::txtPeopleSaveCount);
    t.Field("WorldPosition", &Player::WorldPosition);
    t.Field("LampHouseParent", &Player::LampHouseParent);
    t.Field("SafeZoneGo", &Player::SafeZoneGo);
    t.Field("BarrelHeadGo", &Player::BarrelHeadGo);
    t.State("PeopleValue", &Player::PeopleValue);
    t.Field("MissionPlace", &Player::MissionPlace);
    t.Field("Tonic", &Player::Tonic);
    t.Field("PistolBullets", &Player::PistolBullets);
    t.Field("ShotGunBullets", &Player::ShotGunBullets);
    t.Field("PowerAttack", &Player::PowerAttack);
    t.State("Missions", &Player::Missions);
    t.State("TotalMissions", &Player::TotalMissions);
    t.State("LevelName", &Player::LevelName);
    t.State("ConnectionString", &Player::ConnectionString);
    t.State("SavedPeople", &Player::SavedPeople);
    // The codec is held by a unique_ptr and replaced for each save access, so the entry reports
    // only whether one exists at the moment.
    t.Computed("EncryptInstance", [](const Player& p) { return p.EncryptInstance != nullptr; });
    t.Field("panelscript", &Player::panelscript);
    t.Field("PlayerFootStepAudio", &Player::PlayerFootStepAudio);
    t.Field("PlayerActionAudioSource", &Player::PlayerActionAudioSource);
    t.Field("CanvasAudio", &Player::CanvasAudio);
    t.Field("BackgroundAudio", &Player::BackgroundAudio);
    t.State("HitImpactTransform", &Player::HitImpactTransform);
    // Registered as a designer's field although it also signals at run time: empty text means that
    // no knock-back is pending.
    t.Field("ImpactSize", &Player::ImpactSize);
    t.Field("SkyBoxMaterial", &Player::SkyBoxMaterial);
    t.State("HitRatio", &Player::HitRatio);
    // BulletTime is the threshold and BulletExitDuration the seconds gathered toward it; together
    // they pace automatic fire.
    t.State("BulletTime", &Player::BulletTime);
    t.State("BulletExitDuration", &Player::BulletExitDuration);
    t.State("ASEmptyPistolBulletTime", &Player::ASEmptyPistolBulletTime);
    t.State("ASEmptySGBulletTime", &Player::ASEmptySGBulletTime);
    // The return type is spelled out because the two returns, a null and a braced list, have no
    // common type the compiler could deduce.
    t.Computed("hitting", [](const Player& p) -> tv::Json {
        tv::Object* o = p.hitting.gameObject();
        // With no object behind the last aim ray the entry reads as null, and the point and
        // distance are not reported, since they would describe no hit.
        if (!o) return nullptr;
        const glm::vec3& q = p.hitting.point;
        return {{"object", o->path()}, {"point", {q.x, q.y, q.z}}, {"distance", p.hitting.distance}};
    });

    // Calling an operation by name runs the real method with its full effects: Shoot fires a shot
    // and LevelComplete writes the save.
    t.Operation("LoctionAllocation", &Player::LoctionAllocation);
    t.Operation("PeopleList", &Player::PeopleList);
    t.Operation("MissionAllocation", &Player::MissionAllocation);
    t.Operation("BarrelAllocation", &Player::BarrelAllocation);
    t.Operation("StopInput", &Player::StopInput);
    t.Operation("turn", &Player::turn);
    t.Operation("Playerjump", &Player::Playerjump);
    t.Operation("LoadAttackProperties", &Player::LoadAttackProperties);
    t.Operation("Shoot", &Player::Shoot);
    t.Operation("Fun_AutoShoot", &Player::Fun_AutoShoot);
    t.Operation("AutoShootYes", &Player::AutoShootYes);
    t.Operation("AutoShootNo", &Player::AutoShootNo);
    t.Operation("WeponChange", &Player::WeponChange);
    t.Operation("ArrangeWepon", &Player::ArrangeWepon);
    // The one operation here that takes arguments. It only ever lowers a stored stock: with 10 in
    // the save, a count of 7 is written and a count of 12 is ignored.
    t.Operation("DrainAttackinDB", &Player::DrainAttackinDB);
    // Timed sequences are bound through their Start wrappers, which hand the sequence to
    // StartSequence; the key keeps the name of the sequence itself.
    t.Operation("ShootingTime", &Player::StartShootingTime);
    t.Operation("WaitAlert", &Player::StartWaitAlert);
    t.Operation("Drink", &Player::Drink);
    t.Operation("WaitDrink", &Player::StartWaitDrink);
    t.Operation("Playerfall", &Player::Playerfall);
    t.Operation("Punch", &Player::Punch);
    t.Operation("NormalPose", &Player::StartNormalPose);
    t.Operation("PlayerDie", &Player::PlayerDie);
    t.Operation("LoseTrigger", &Player::StartLoseTrigger);
    t.Operation("LifesCount", &Player::LifesCount);
    t.Operation("PlayerBack", &Player::PlayerBack);
    t.Operation("LevelComplete", &Player::LevelComplete);
    t.Operation("NextLevel", &Player::NextLevel);
    // Both rewards raise the counters and leave the save alone. A pistol counter at 2 becomes 5
    // with this one, or 17 with the gift below.
    t.Operation("AddAttackElements_Via_Advertisment", &Player::AddAttackElements_Via_Advertisment);
    t.Operation("AddAttackElements_Via_Gift_Advertisment", &Player::AddAttackElements_Via_Gift_Advertisment);
}

// Reserves room for the four characters max starts with; the list itself stays empty until it is
// filled.
Player::Player() { PeopleValue.reserve(4); }

// Fails in two distinct ways, no object with the tag or no Player on it, and passes the asker to
// both steps so that either error names it.
Player& Player::Find(const tv::Asker& asker) {
    return tv::Object::RequireWithTag(names::tag::PlayerHeadGo, asker).Require<Player>(asker);
}

Player& Player::Of(const tv::Collider& collider, const tv::Asker& asker) {
    // The search begins at the collider's own object and climbs, so a hit on a limb still finds
    // the player. The fallback below is therefore reached only when there is no Player to return,
    // and serves to raise the error.
    if (Player* p = collider.gameObject().GetComponentInParent<Player>()) return *p;
    // Require names what was missing and who asked.
    return collider.gameObject().Require<Player>(asker);
}

// Need dereferences its pointer straight after this call, so it must never return. Need passes
// destroyed as true when the handle once referred to something, which separates a lost target from
// a field never set; for AlertGo the error names "Player.AlertGo".
void ThrowUnsetPlayerField(const char* field, bool destroyed) {
    tv::detail::ThrowUnset(std::string("Player.") + field, destroyed);
}
