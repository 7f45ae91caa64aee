#pragma once
// The player's component and the hub of a level: the player's state, most of the heads-up
// display, the level's counters and the templates placed on the map. Other components find it
// on the object tagged "PlayerHeadGo".
//
// One class, its operations split by concern: PlayerSetup.cpp (the level set-up before the first
// frame, missions, placement, the alert box), PlayerController.cpp (the physics step: situations,
// joystick, turning, moving, jumping, zoom, the gift offer), PlayerPunch.cpp (the punch states of
// the step), PlayerWeapons.cpp (stocks, auto-shoot, weapon display), PlayerLives.cpp (defeat).
//
// Most run-time fields are public because the safe zone, the barrels, the ground triggers, the
// zombies and the panels set them on the player directly.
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
class Image;
class ParticleSystem;
class Rigidbody;
class Text;
}  // namespace tv
class Joystick;
class PlayArea;

class Player : public tv::Component {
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

    // Fields in the order of the level designer's table; "scene" ones are set in the scene.
    glm::vec2 input{0.0f};                       ///< joystick input of this step: x horizontal, y vertical
    tv::Handle<Joystick> joystick;               ///< scene
    tv::Handle<tv::ParticleSystem> ShotGunVfx, PistolVfx;           ///< scene: muzzle effects
    tv::Handle<tv::ParticleSystem> LeftPunchVfx, RightPunchVfx;     ///< scene: fist effects
    tv::Handle<tv::Object> PistolBloodVfx, ImpactShotGunVfx, ImpactPistolVfx, ImpactExploationVfx;  ///< scene: templates
    tv::Handle<tv::Image> HandImage, PistolImage, RifleImage;       ///< scene: weapon icons
    tv::Handle<tv::Object> ShootButton, ShootButtonLeft;            ///< scene
    tv::Handle<tv::Object> JumpButton;                              ///< scene
    tv::Handle<tv::Object> SwitchHandImage;                         ///< scene: weapon-switch hint
    tv::Handle<tv::Object> PistolGO, RifleGO;                       ///< scene: gun models in the hand
    tv::Handle<tv::Object> TonicGO;                                 ///< scene: drink bottle in the hand
    tv::Handle<tv::Object> AlertGo;                                 ///< scene: the alert box
    tv::Handle<tv::Object> ImageShotBulletZero, ImagePistolBulletsZero, ImagePunchZero;     ///< scene
    tv::Handle<tv::Object> ImageShotBulletCount, ImagePistolBulletCount, ImagePunchCount;   ///< scene
    tv::Handle<tv::Object> PlayerBloodSplashScreen;                 ///< scene
    tv::Handle<tv::Object> CrossAim;                                ///< scene: auto-shoot marker
    tv::Handle<tv::Object> AimRound;                                ///< scene: aiming circle
    tv::Handle<tv::Object> EnableAutoShoot, DisableAutoShoot;       ///< scene: auto-shoot indicators
    tv::Handle<tv::Object> Giftbtn;                                 ///< scene: the gift button
    tv::Handle<tv::Object> HandGo;                                  ///< scene: hand pointing at the gift button
    tv::Handle<tv::Text> AlertText;                                 ///< scene: message of the alert box
    tv::Handle<tv::Animator> anim;               ///< taken from the player's object at level start
    tv::Handle<tv::Rigidbody> Rbody;             ///< taken from the player's object at level start
    float angle = 0;                             ///< joystick heading, degrees
    glm::quat targetrotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< facing the player turns toward
    tv::Handle<tv::Object> cam;                  ///< the main camera's object, taken at level start
    float turnspeed = 10;                        ///< rate of turning toward the joystick heading
    float JumpValue = 0;                         ///< scene: upward impulse each step while jumping, N·s
    float WaitJumpValue = 0;                     ///< scene: seconds the jump impulse lasts
    float DownValue = 0;                         ///< scene: downward impulse each airborne step, N·s
    glm::vec3 MoveVector{0.0f};                  ///< movement of this step
    glm::vec3 moveDirectionPush{0.0f};           ///< direction of a knock-back
    int GroundLayer = 0;                         ///< scene: layer mask of the ground
    tv::Handle<tv::CapsuleCollider> CapsuleCol;  ///< taken from the player's object at level start
    bool jump = false;                           ///< the jump impulse is being applied
    bool pistol = false, rifle = false;          ///< gun in use
    bool Jumping = false;                        ///< a jump is in progress (impulse and tail)
    bool EntryStartExit = false;                 ///< the trigger "EntryStart" was set
    bool WinningExist = false;                   ///< the trigger "Winning" was set
    bool punch = false;                          ///< a punch is in progress
    bool InsTonic = false;                       ///< a health-drink pickup is on the map
    bool InsPistolBullet = false, InsShotGunBullet = false;  ///< a replenishment pickup is on the map
    bool shooting = false;                       ///< firing pose
    bool PlayerFallBack = false;                 ///< the safe zone threw the player back; push pending
    bool HitFall = false;                        ///< a barrel blast hit the player; knock-back under way
    bool AutoShoot = false;                      ///< auto-shoot is on
    bool GiftEnabled = false;                    ///< the gift button is on offer
    glm::vec3 NextPostion{0.0f};                 ///< next waypoint of the walk into the safe zone
    bool PunchAttack = false;                    ///< a power punch is landing
    bool drink = false;                          ///< drinking
    bool fall = false;                           ///< falling
    bool Dead = false;
    bool StartNow = true;                        ///< the next MissionAllocation is the level's first
    float time = 0;                              ///< seconds since the last punch
    float MoveTime = 0;                          ///< seconds since the last footstep
    float PunchTime = 0;                         ///< seconds since the last combo-punch sound
    float GiftTime = 0;                          ///< seconds gathered toward offering the gift
    float Zonefalltime = 0;                      ///< seconds since the safe zone threw the player back
    float HitFallTime = 0;                       ///< seconds since a barrel blast hit the player
    float wepon = 1;                             ///< selected weapon: 1 hand, 2 pistol, 3 shotgun
    float MultiSlowValue = 1;                    ///< factor on movement and turning (20 in slow motion)
    float NormalTime = 1;                        ///< factor on the player's timers (5 in slow motion)
    int BarrelCount = 0;                         ///< barrels used in this level
    tv::Handle<tv::Text> txtPistolBullets, txtShotGunBullets, txtPunchCount;  ///< scene: stock counters
    tv::Handle<tv::Text> txtPeopleSaveCount;     ///< scene: cleared missions "/" total
    tv::Handle<tv::Object> WorldPosition;        ///< scene: holder of the area corners
    tv::Handle<tv::Object> LampHouseParent;      ///< scene
    tv::Handle<tv::Object> SafeZoneGo;           ///< scene: hidden until the missions are used up
    tv::Handle<tv::Object> BarrelHeadGo;         ///< scene: parent of the barrels
    std::vector<int> PeopleValue;                ///< characters not yet used
    tv::Handle<tv::Object> MissionPlace;         ///< scene: the mission template
    tv::Handle<tv::Object> Tonic, PistolBullets, ShotGunBullets, PowerAttack;  ///< scene: pickup templates
    int Missions = 0;                            ///< missions still to be placed
    int TotalMissions = 1;                       ///< missions of this level
    int LevelName = 0;                           ///< the current level, copied at set-up
    std::string ConnectionString;                ///< copy of the save path, taken before each access
    int SavedPeople = 0;                         ///< missions cleared in this level
    std::unique_ptr<EncryptandDecrypt> EncryptInstance;  ///< a fresh codec for each save access
    tv::Handle<tv::Component> panelscript;       ///< scene: the in-game panels (PanelScript, typed once it exists)
    tv::Handle<tv::AudioSource> PlayerFootStepAudio;      ///< scene
    tv::Handle<tv::AudioSource> PlayerActionAudioSource;  ///< scene
    tv::Handle<tv::AudioSource> CanvasAudio;              ///< scene: interface and alert sounds
    tv::Handle<tv::AudioSource> BackgroundAudio;          ///< scene: music of the revealed safe zone
    tv::Handle<tv::Object> HitImpactTransform;   ///< centre of the blast that hit the player
    std::string ImpactSize;                      ///< "CLOSE" or "MEDIUM"; empty when no knock-back is pending
    std::vector<int> SkyBoxMaterial;             ///< scene: sky indices (RenderSettings skies), nine or more
    float HitRatio = 0, BulletTime = 0, BulletExitDuration = 0;          ///< auto-shoot reach and timers
    float ASEmptyPistolBulletTime = 0, ASEmptySGBulletTime = 0;          ///< empty-gun reminder timers
    tv::RaycastHit hitting;                      ///< the last auto-shoot aim ray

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

    // Weapons (PlayerWeapons.cpp).
    void LoadAttackProperties();
    void AutoShootYes();
    void Fun_AutoShoot();
    void DrainAttackinDB(const std::string& Property, int AttackCount);
    void ArrangeWepon();

    // Lives, defeat and level end (PlayerLives.cpp).
    /// Marks the player dead and plays the death animation, once; later calls do nothing.
    void PlayerDie();

    void Start() override;
    void FixedUpdate() override;

private:
    void AnalizeLevel();
    void WritePeopleCounter();
    void ShowAlertBox();
    void UseSky();
    PlayArea Area(const char* first, const char* second, const char* third) const;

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

    /// The number a stock counter shows; an error when its text is not a decimal integer.
    static int CounterValue(const tv::Handle<tv::Text>& counter, const char* field);
    /// The zero image when the stock is 0 or less, else the count image.
    static void ShowStock(int count, tv::Object& zero, tv::Object& countImage);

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
