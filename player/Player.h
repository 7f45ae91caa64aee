#pragma once
// The player's component and the hub of a level: the player's state, most of the heads-up
// display, the level's counters and the templates placed on the map. Other components find it
// on the object tagged "PlayerHeadGo".
//
// One class, its operations split by concern: PlayerSetup.cpp (the level set-up before the first
// frame, missions, placement, the alert box), PlayerController.cpp (the physics step: situations,
// joystick, turning, moving, jumping, zoom, the gift offer), PlayerPunch.cpp (the punch button and
// the punch states of the step), PlayerWeapons.cpp (stocks, weapon choice, auto-shoot on and
// off), PlayerShooting.cpp (a shot, what it meets, automatic fire), PlayerHealth.cpp (drinking),
// PlayerFall.cpp (the fall decision), PlayerLives.cpp (defeat, coming back, the level's end),
// PlayerRewards.cpp (the rewarded videos' stocks).
//
// The fields are grouped by the concern that uses them, the level designer's ("scene") fields
// first in each group, then run-time state. The field table in Player.cpp keeps the designer's
// order; scene files and `get` name fields by key, so the order of the members here changes nothing.
// Most run-time fields are public because the safe zone, the barrels, the ground triggers, the
// zombies and the panels set them on the player directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Physics.h"
#include "savedata/EncryptandDecrypt.h"

namespace tv {
class Animator;
class AudioSource;
class CapsuleCollider;
class Collider;
class Image;
class ParticleSystem;
class Rigidbody;
class Text;
}  // namespace tv
class Joystick;
class PanelScript;
class PlayArea;
struct Footprint;

class Player final : public tv::Component {
    friend struct tv::TypeDescriber<Player>;

public:
    // Shared by the whole program; the set-up resets all but KilledEnemy at each level start.
    static inline bool Winning = false;         ///< the player reached the safe zone's main trigger
    static inline int max = 4;                  ///< characters not yet used, held in PeopleValue
    static inline int bushEnemyCount = 0;       ///< zombies released by each bush spawner
    static inline int DynamicEnemyCount = 0;    ///< zombies released by each respawn trigger
    static inline int KilledEnemy = 0;          ///< zombies removed since the program started
    static inline int SkyIndex = 0;             ///< index into SkyBoxMaterial of the current sky

    Player();
    /// The Player on the one player object (tag "PlayerHeadGo"), or an error naming the asker.
    static Player& Find(const tv::Asker& asker);
    /// The Player on a collider's object or its nearest ancestor (the player's parts), or an
    /// error naming the asker.
    static Player& Of(const tv::Collider& collider, const tv::Asker& asker);

    // Fields of the set-up and missions.
    tv::Handle<tv::Object> WorldPosition;        ///< scene: holder of the area corners
    tv::Handle<tv::Object> LampHouseParent;      ///< scene
    tv::Handle<tv::Object> SafeZoneGo;           ///< scene: hidden until the missions are used up
    tv::Handle<tv::Object> BarrelHeadGo;         ///< scene: parent of the barrels
    tv::Handle<tv::Object> MissionPlace;         ///< scene: the mission template
    tv::Handle<tv::Object> Tonic, PistolBullets, ShotGunBullets, PowerAttack;  ///< scene: pickup templates
    tv::Handle<tv::Text> txtPeopleSaveCount;     ///< scene: cleared missions "/" total
    tv::Handle<tv::Object> SwitchHandImage;      ///< scene: weapon-switch hint, shown on level 0
    tv::Handle<tv::Object> AlertGo;              ///< scene: the alert box
    tv::Handle<tv::Text> AlertText;              ///< scene: message of the alert box
    tv::Handle<tv::AudioSource> CanvasAudio;     ///< scene: interface and alert sounds
    tv::Handle<tv::AudioSource> BackgroundAudio; ///< scene: music of the revealed safe zone
    std::vector<int> SkyBoxMaterial;             ///< scene: sky indices (RenderSettings skies), nine or more
    std::vector<int> PeopleValue;                ///< characters not yet used
    int Missions = 0;                            ///< missions still to be placed
    int TotalMissions = 1;                       ///< missions of this level
    int SavedPeople = 0;                         ///< missions cleared in this level
    bool StartNow = true;                        ///< the next MissionAllocation is the level's first
    int LevelName = 0;                           ///< the current level, copied at set-up
    int BarrelCount = 0;                         ///< barrels used in this level
    std::string ConnectionString;                ///< copy of the save path, taken before each access
    std::unique_ptr<EncryptandDecrypt> EncryptInstance;  ///< a fresh codec for each save access

    // Fields of the controller.
    tv::Handle<Joystick> joystick;               ///< scene
    tv::Handle<tv::Object> JumpButton;           ///< scene: hidden while a punch plays
    tv::Handle<tv::Object> Giftbtn;              ///< scene: the gift button
    tv::Handle<tv::Object> HandGo;               ///< scene: hand pointing at the gift button
    tv::Handle<tv::AudioSource> PlayerFootStepAudio;      ///< scene
    tv::Handle<tv::AudioSource> PlayerActionAudioSource;  ///< scene: action sounds (shots, punches, falls)
    float turnspeed = 10;                        ///< rate of turning toward the joystick heading
    float JumpValue = 0;                         ///< scene: upward impulse each step while jumping, N·s
    float WaitJumpValue = 0;                     ///< scene: seconds the jump impulse lasts
    float DownValue = 0;                         ///< scene: downward impulse each airborne step, N·s
    int GroundLayer = 0;                         ///< scene: layer mask of the ground
    float MultiSlowValue = 1;                    ///< factor on movement and turning (20 in slow motion)
    float NormalTime = 1;                        ///< factor on the player's timers (5 in slow motion)
    std::string ImpactSize;                      ///< "CLOSE" or "MEDIUM"; empty when no knock-back is pending
    tv::Handle<tv::Animator> anim;               ///< taken from the player's object at level start
    tv::Handle<tv::Rigidbody> Rbody;             ///< taken from the player's object at level start
    tv::Handle<tv::CapsuleCollider> CapsuleCol;  ///< taken from the player's object at level start
    tv::Handle<tv::Object> cam;                  ///< the main camera's object (level start); aim rays start here
    glm::vec2 input{0.0f};                       ///< joystick input of this step: x horizontal, y vertical
    float angle = 0;                             ///< joystick heading, degrees
    glm::quat targetrotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< facing the player turns toward
    glm::vec3 MoveVector{0.0f};                  ///< movement of this step
    glm::vec3 moveDirectionPush{0.0f};           ///< direction of a knock-back
    bool jump = false;                           ///< the jump impulse is being applied
    bool Jumping = false;                        ///< a jump is in progress (impulse and tail)
    bool fall = false;                           ///< falling
    float MoveTime = 0;                          ///< seconds since the last footstep
    bool GiftEnabled = false;                    ///< the gift button is on offer
    float GiftTime = 0;                          ///< seconds gathered toward offering the gift
    bool EntryStartExit = false;                 ///< the trigger "EntryStart" was set
    bool WinningExist = false;                   ///< the trigger "Winning" was set
    glm::vec3 NextPostion{0.0f};                 ///< next waypoint of the walk into the safe zone
    bool PlayerFallBack = false;                 ///< the safe zone threw the player back; push pending
    float Zonefalltime = 0;                      ///< seconds since the safe zone threw the player back
    bool HitFall = false;                        ///< a barrel blast hit the player; knock-back under way
    float HitFallTime = 0;                       ///< seconds since a barrel blast hit the player
    tv::Handle<tv::Object> HitImpactTransform;   ///< centre of the blast that hit the player

    // Fields of the weapons and stocks.
    tv::Handle<tv::ParticleSystem> ShotGunVfx, PistolVfx;           ///< scene: muzzle effects
    /// scene: templates of the blood, the impacts and the barrel explosion
    tv::Handle<tv::Object> PistolBloodVfx, ImpactShotGunVfx, ImpactPistolVfx, ImpactExploationVfx;
    tv::Handle<tv::Image> HandImage, PistolImage, RifleImage;       ///< scene: weapon icons
    tv::Handle<tv::Object> PistolGO, RifleGO;                       ///< scene: gun models in the hand
    tv::Handle<tv::Object> ShootButton, ShootButtonLeft;            ///< scene: the fire buttons
    tv::Handle<tv::Object> CrossAim;                                ///< scene: aimed at, not fired at
    tv::Handle<tv::Object> AimRound;                                ///< scene: aiming circle
    tv::Handle<tv::Object> EnableAutoShoot, DisableAutoShoot;       ///< scene: auto-shoot indicators
    tv::Handle<tv::Text> txtPistolBullets, txtShotGunBullets, txtPunchCount;  ///< scene: stock counters
    tv::Handle<tv::Object> ImageShotBulletZero, ImagePistolBulletsZero, ImagePunchZero;     ///< scene
    tv::Handle<tv::Object> ImageShotBulletCount, ImagePistolBulletCount, ImagePunchCount;   ///< scene
    float wepon = 1;                             ///< selected weapon: 1 hand, 2 pistol, 3 shotgun
    bool pistol = false, rifle = false;          ///< gun in use
    bool shooting = false;                       ///< firing pose
    bool AutoShoot = false;                      ///< auto-shoot is on
    bool InsPistolBullet = false, InsShotGunBullet = false;  ///< a replenishment pickup is on the map
    float HitRatio = 0;                          ///< auto-shoot reach in the x–y plane, metres
    float BulletTime = 0;                        ///< least seconds between two automatic shots
    float BulletExitDuration = 0;                ///< seconds gathered toward the next automatic shot
    float ASEmptyPistolBulletTime = 0, ASEmptySGBulletTime = 0;  ///< seconds toward an empty-gun reminder
    tv::RaycastHit hitting;                      ///< the last auto-shoot aim ray

    // Fields of the punch.
    tv::Handle<tv::ParticleSystem> LeftPunchVfx, RightPunchVfx;     ///< scene: fist effects
    bool punch = false;                          ///< a punch is in progress
    bool PunchAttack = false;                    ///< a power punch is landing
    float time = 0;                              ///< seconds since the last punch
    float PunchTime = 0;                         ///< seconds since the last combo-punch sound

    // Fields of health and the pickups.
    tv::Handle<tv::Object> TonicGO;              ///< scene: drink bottle in the hand
    tv::Handle<tv::Object> PlayerBloodSplashScreen;  ///< scene: shown when the player is hurt
    bool drink = false;                          ///< drinking
    bool InsTonic = false;                       ///< a health-drink pickup is on the map

    // Fields of lives and the level end.
    tv::Handle<PanelScript> panelscript;         ///< scene: the in-game panels
    bool Dead = false;                           ///< dead until brought back

    // Level set-up and missions (PlayerSetup.cpp).
    void LoctionAllocation();
    void PeopleList();
    void MissionAllocation();
    void BarrelAllocation();
    void ToolAllocation(const tv::Handle<tv::Object>& Prefarb);
    /// Shows the alert box three times, 5 s apart, with whatever AlertText says at each moment.
    tv::Sequence WaitforAlertBox();

    // Controller (PlayerController.cpp).
    void StopInput();
    void turn();
    void Playerjump();

    // Weapons (PlayerWeapons.cpp) and shooting (PlayerShooting.cpp).
    void LoadAttackProperties();
    void AutoShootYes();
    void AutoShootNo();
    void WeponChange();
    /// Fires one shot with the current weapon (the fire buttons, auto-shoot).
    void Shoot();
    /// Automatic aiming and firing, once a physics step of free play.
    void Fun_AutoShoot();
    /// Writes `AttackCount` into the save when it is below the stored stock of `Property`
    /// ("ShotGun", "Pistol" or "Punch"; any other text writes nothing).
    void DrainAttackinDB(const std::string& Property, int AttackCount);
    /// Applies `wepon` to the flags, icons, gun models and fire buttons.
    void ArrangeWepon();

    // Punch (PlayerPunch.cpp).
    /// The punch button: a cross punch, or a combo within a second of the last press; the power
    /// attack is spent when the punch ends, and only if a blow landed.
    void Punch();

    // Health and pickups (PlayerHealth.cpp).
    /// Drinks a health drink: full health at once, then 2.9 s of drinking with the bottle in hand.
    void Drink();

    // Falls (PlayerFall.cpp).
    /// Decides, when a ground trigger fires, whether a fall starts (in the air, not jumping) or
    /// ends (grounded or jumping again).
    void Playerfall();

    // Lives, defeat and level end (PlayerLives.cpp).
    /// Marks the player dead, plays the death animation and starts the lose sequence, once.
    void PlayerDie();
    /// Waits 2 s of game time, then opens the lose panel with the lives in the save.
    tv::Sequence LoseTrigger();
    /// Back into the level after a defeat: a new place, health raised by 100, time running.
    void PlayerBack();
    /// Saves the next level and moves on to the scene "NextLevel".
    void LevelComplete();

    // Rewarded videos (PlayerRewards.cpp): stocks added on the counters only, never to the save.
    /// The lose panel's video: 3 pistol bullets, 3 shotgun bullets, 1 power attack.
    void AddAttackElements_Via_Advertisment();
    /// The gift video: 15 pistol bullets, 15 shotgun bullets, 2 power attacks.
    void AddAttackElements_Via_Gift_Advertisment();

    /// Shows a message in the alert box (hides it, sets the message, shows it again).
    void ShowAlert(const std::string& message);
    /// The number a stock counter shows; an error when its text is not a decimal integer.
    static int CounterValue(const tv::Handle<tv::Text>& counter, const char* field);
    /// The zero image when the stock is 0 or less, else the count image.
    static void ShowStock(int count, tv::Object& zero, tv::Object& countImage);
    /// ShowStock for the shotgun, the pistol and the power attacks, in that order.
    void ShowStocks();
    /// Adds `amount` to a stock counter; an error (the counter unchanged) when its text is not a
    /// decimal integer or the sum leaves the 32-bit range, naming `source` of the amount.
    static void AddToCounter(const tv::Handle<tv::Text>& counter, const char* field, std::int64_t amount,
                             const std::string& source);

    void Start() override;
    void FixedUpdate() override;

private:
    void AnalizeLevel();
    void WritePeopleCounter();
    void ShowAlertBox();
    void UseSky();
    PlayArea Area(const char* first, const char* second, const char* third) const;
    std::vector<Footprint> LampHouseFootprints() const;
    /// What a pickup must not drop onto: the lamp houses, the scenery, the shown safe house.
    std::vector<Footprint> PickupBlockers() const;
    /// Pickups that lamp houses just moved onto go to open ground beside them.
    void MovePickupsFromUnderLampHouses();

    /// The animator, body and capsule of the player's object and the main camera's object.
    void TakeParts();
    void GetInput();
    void calculateDirection();
    void Rotate();
    void move();
    glm::vec3 RotatewithView();
    bool IsGrounded();
    tv::Sequence Waitjump();
    void OfferGift();
    void WalkIntoSafeZone();
    void FaceTowards(const glm::vec3& point);
    /// `distance` of the follow camera on `cam`'s object.
    float& CameraDistance();
    void ZoomOut();
    bool InPunchState() const;

    void PunchStates();
    /// Puts both guns away 5 s after it begins, unless the player is dead. Nothing in the game
    /// starts it; `call` can.
    tv::Sequence NormalPose();
    void StartNormalPose() { StartSequence(NormalPose()); }

    /// One gun's counter, display, pickup, messages, sounds, effects, damage and auto-shoot figures.
    struct Gun;
    static const Gun kPistol, kShotGun;
    /// Spends one bullet of `gun` for a shot; false (with its alert and empty click) when none is left.
    bool SpendBullet(const Gun& gun);
    /// What a shot with `gun` (null: the hand) does to what the aim meets.
    void ResolveShot(const Gun* gun);
    /// The aim ray: from the main camera along its forward direction.
    bool Aim(tv::RaycastHit& hit, float length, int layerMask, tv::QueryTriggerInteraction triggers) const;
    /// Auto-shoot's aim ray, its result kept in `hitting`.
    bool AimAutomatically();
    /// Reminds, at most every 2.5 s of aiming at a target, that `gun` is empty.
    void AutoShootReminder(const Gun& gun);
    /// A copy of `effect` at the hit point, facing along the surface normal, removed after 2 s.
    void PlaceEffect(const tv::Handle<tv::Object>& effect, const char* field, const tv::RaycastHit& hit,
                     tv::Object* parent);
    /// Shows or hides CrossAim, touching it only when it changes.
    void ShowCrossAim(bool shown);
    /// Ends the firing pose 7 s of game time after a shot.
    tv::Sequence ShootingTime();
    /// Ends drinking after 2.9 s of game time. Nothing in the game starts it; `call` can.
    tv::Sequence WaitAlert();
    void StartShootingTime() { StartSequence(ShootingTime()); }
    void StartWaitAlert() { StartSequence(WaitAlert()); }

    /// Ends drinking 2.9 s of game time after a drink.
    tv::Sequence WaitDrink();
    void StartWaitDrink() { StartSequence(WaitDrink()); }
    void StartLoseTrigger() { StartSequence(LoseTrigger()); }
    /// Lives left in the save (Lifes.Lifecount); an error when the value is not a number.
    int LifesCount();
    /// Raises the current level and writes it to the save.
    void NextLevel();
    /// Game time at which LoctionAllocation last put the player at a new place (2 m up).
    double PlacedTime = -1e9;
    /// Put at a new place and not on the ground since: the drop onto it is no fall (for at most
    /// kLongestSettle seconds, so that a place over a hole still ends in a fall).
    bool Settling = false;

    /// The target of a reference field, or an error naming the field.
    template <class T>
    static T& Need(const tv::Handle<T>& h, const char* field);
};

[[noreturn]] void ThrowUnsetPlayerField(const char* field, bool destroyed);

template <class T>
T& Player::Need(const tv::Handle<T>& h, const char* field) {
    T* p = h.get();
    if (!p) ThrowUnsetPlayerField(field, h.slotRef().generation != 0);
    return *p;
}
