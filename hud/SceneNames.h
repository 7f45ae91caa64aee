#pragma once
// The play scene's names: the tags, object names, template names and paths that tools/scenegen
// writes into assets/ and that the components and the tests look up, each spelled once here.
// Plain text and no engine, so that the generator includes it as well; the engine layer never does.
#include <initializer_list>
#include <string>

namespace names {

/// The play scene (assets/scenes/GameScene.json).
inline constexpr char GameScene[] = "GameScene";
/// The start menu, where the pause panel's Menu button leads.
inline constexpr char MainScene[] = "MainScene";
/// The scene between a won level and the next.
inline constexpr char NextLevel[] = "NextLevel";

/// The last part of a path, the object's own name ("Canvas/AlertGo/AlertText" gives "AlertText").
constexpr const char* Leaf(const char* path) {
    const char* leaf = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '/') leaf = c + 1;
    }
    return leaf;
}

/// A path from the scene root, the names joined with "/" ({object::Player, object::PistolGO}).
inline std::string Path(std::initializer_list<const char*> parts) {
    std::string path;
    for (const char* part : parts) {
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

namespace tag {
inline constexpr char PlayerHeadGo[] = "PlayerHeadGo";    ///< the player's object, one in the scene
inline constexpr char Player[] = "Player";                ///< the player's other colliders
inline constexpr char MainCamera[] = "MainCamera";        ///< the camera the engine draws the scene with
inline constexpr char MinimapCamera[] = "MinimapCamera";  ///< placed with the player by the level set-up
// Groups, each on an object named after its tag.
inline constexpr char DynamicZombies[] = "DynamicZombies";  ///< zombies woken by the spawners
inline constexpr char ReleasedPeople[] = "ReleasedPeople";  ///< freed people who follow the player
inline constexpr char ToolProperties[] = "ToolProperties";  ///< the pickups placed on the map
// Parts of a placed mission.
inline constexpr char PlayerMission[] = "PlayerMission";              ///< the mission's root
inline constexpr char ArrestPeople[] = "ArrestPeople";                ///< holder of the trapped people
inline constexpr char StaticZombies[] = "StaticZombies";              ///< the guards, on an object of this name
inline constexpr char MissionEnemyTrigger[] = "MissionEnemyTrigger";  ///< the wave the mission waits for
// What shots, blows, probes and volumes recognise.
inline constexpr char Enemy[] = "Enemy";
inline constexpr char People[] = "People";
inline constexpr char LampHouse[] = "LampHouse";
inline constexpr char Barrel[] = "Barrel";
inline constexpr char Obstacles[] = "Obstacles";
inline constexpr char TriggerBlock[] = "TriggerBlock";  ///< a shot at it tells the player to go inside
inline constexpr char GroundCheck[] = "GroundCheck";
inline constexpr char GroundObjTrigger[] = "GroundObjTrigger";
inline constexpr char BushSpawner[] = "BushSpawner";
// Pickups.
inline constexpr char Tonic[] = "Tonic";
inline constexpr char PistolBullet[] = "PistolBullet";
inline constexpr char ShotGunBullet[] = "ShotGunBullet";
inline constexpr char PowerAttack[] = "PowerAttack";
}  // namespace tag

namespace object {
// The player and its children.
inline constexpr char Player[] = "Player";
inline constexpr char PlayerBody[] = "PlayerBody";
inline constexpr char CameraTarget[] = "CameraTarget";  ///< what the follow camera orbits
inline constexpr char PistolGO[] = "PistolGO";
inline constexpr char PistolVfx[] = "PistolVfx";  ///< under PistolGO
inline constexpr char RifleGO[] = "RifleGO";
inline constexpr char ShotGunVfx[] = "ShotGunVfx";  ///< under RifleGO
inline constexpr char TonicGO[] = "TonicGO";
inline constexpr char LeftPunchVfx[] = "LeftPunchVfx";
inline constexpr char RightPunchVfx[] = "RightPunchVfx";
inline constexpr char LeftPunch[] = "LeftPunch";  ///< the fists' hit volumes
inline constexpr char RightPunch[] = "RightPunch";
inline constexpr char PlayerFootStepAudio[] = "PlayerFootStepAudio";
inline constexpr char PlayerActionAudioSource[] = "PlayerActionAudioSource";
inline constexpr char MapMarker[] = "MapMarker";  ///< a minimap marker, child of what it marks
// Cameras.
inline constexpr char MainCamera[] = "Main Camera";
inline constexpr char MinimapCamera[] = "MinimapCamera";
// The areas' corners, under WorldPosition (and, for a spawn rectangle, under TriggerPostion).
inline constexpr char WorldPosition[] = "WorldPosition";
inline constexpr char TriggerPostion[] = "TriggerPostion";
inline constexpr char Cube1[] = "Cube1";
inline constexpr char Cube2[] = "Cube2";
inline constexpr char Cube3[] = "Cube3";
inline constexpr char CubeTool1[] = "CubeTool1";
inline constexpr char CubeTool2[] = "CubeTool2";
inline constexpr char CubeTool3[] = "CubeTool3";
// The map's ground: its walkable boxes sit under Ground/Colliders.
inline constexpr char Ground[] = "Ground";
inline constexpr char GroundColliders[] = "Colliders";
// What the level set-up places.
inline constexpr char LampHouseParent[] = "LampHouseParent";
inline constexpr char BarrelHeadGo[] = "BarrelHeadGo";
// The safe zone and the walk in: the gate, the waypoints "EntryTrigger" N, the main trigger.
inline constexpr char SafeZoneGo[] = "SafeZoneGo";
inline constexpr char EntryTrigger[] = "EntryTrigger";  ///< a waypoint's name is this and its number
inline constexpr char EntryTrigger21[] = "EntryTrigger21";
inline constexpr char EntryTrigger6[] = "EntryTrigger6";  ///< the side entrance
inline constexpr char EntryTrigger3[] = "EntryTrigger3";
inline constexpr char EntryTrigger2[] = "EntryTrigger2";
inline constexpr char EntryTrigger1[] = "EntryTrigger1";
inline constexpr char EntryTrigger0[] = "EntryTrigger0";
inline constexpr char MainTrigger[] = "MainTrigger";
inline constexpr char FallBackVfx[] = "FallBackVfx";      ///< under the gate
inline constexpr char SafeZoneAudio[] = "SafeZoneAudio";  ///< under the gate
inline constexpr char WallHouseCamera[] = "WallHouseCamera";
inline constexpr char HouseCamera[] = "HouseCamera";  ///< under WallHouseCamera
inline constexpr char SafeZoneTrees[] = "SafeZoneTrees";
// Parts of the mission template.
inline constexpr char PeopleAllocation[] = "PeopleAllocation";
inline constexpr char StaticZombies[] = "StaticZombies";
inline constexpr char Guard[] = "Guard";  ///< a guard's name is this, a blank and its number
inline constexpr char EnemyRespawnTrigger[] = "EnemyRespawnTrigger";
// The bush spawners about the map: "bushEnemyTrigger" N under BushSpawners.
inline constexpr char BushSpawners[] = "BushSpawners";
inline constexpr char bushEnemyTrigger[] = "bushEnemyTrigger";  ///< a spawner's name is this, a blank and its number
// Voices: the name of a figure's audio child picks its lines.
inline constexpr char BossAudio[] = "BossAudio";
inline constexpr char claireAudio[] = "claireAudio";
inline constexpr char ajAudio[] = "ajAudio";
inline constexpr char jasperAudio[] = "jasperAudio";
inline constexpr char WarZombieAudio[] = "WarZombieAudio";
inline constexpr char YakuAudio[] = "YakuAudio";
inline constexpr char ZombieGirlAudio[] = "ZombieGirlAudio";
inline constexpr char BlastAudio[] = "BlastAudio";  ///< under the explosion effect
// The zombies' hitboxes: the name picks the attack sound.
inline constexpr char WarZombieRightForeArm[] = "WarZombieRightForeArm";
inline constexpr char WarZombieLeftForeArm[] = "WarZombieLeftForeArm";
inline constexpr char YakuRightForeArm[] = "YakuRightForeArm";
inline constexpr char YakuLeftForeArm[] = "YakuLeftForeArm";
inline constexpr char ZombieGirlNeck[] = "ZombieGirlNeck";
// A zombie's floating health bar: the canvas, its frame and the fill that Target scales.
inline constexpr char HealthCanvas[] = "HealthCanvas";
inline constexpr char HealthBarFrame[] = "HealthBarFrame";
inline constexpr char HealthImage[] = "HealthImage";
}  // namespace object

/// Templates (assets/templates/<name>.json); each root object has the template's name.
namespace templates {
inline constexpr char Boss[] = "Boss";
inline constexpr char Claire[] = "Claire";
inline constexpr char AJ[] = "AJ";
inline constexpr char Jasper[] = "Jasper";
inline constexpr char WarZombie[] = "WarZombie";
inline constexpr char Yaku[] = "Yaku";
inline constexpr char ZombieGirl[] = "ZombieGirl";
inline constexpr char MissionPlace[] = "MissionPlace";
inline constexpr char Tonic[] = "Tonic";  ///< the one pickup placed upright
inline constexpr char PistolBullets[] = "PistolBullets";
inline constexpr char ShotGunBullets[] = "ShotGunBullets";
inline constexpr char PowerAttack[] = "PowerAttack";
inline constexpr char PistolBloodVfx[] = "PistolBloodVfx";
inline constexpr char ImpactPistolVfx[] = "ImpactPistolVfx";
inline constexpr char ImpactShotGunVfx[] = "ImpactShotGunVfx";
inline constexpr char ImpactExploationVfx[] = "ImpactExploationVfx";
inline constexpr char RespawnVfx[] = "RespawnVfx";
}  // namespace templates

/// Paths of the heads-up display from the scene root.
namespace hud {
inline constexpr char Canvas[] = "Canvas";
inline constexpr char BackgroundAudio[] = "Canvas/BackgroundAudio";
inline constexpr char PlayerBloodSplashScreen[] = "Canvas/PlayerBloodSplashScreen";
inline constexpr char AimRound[] = "Canvas/AimRound";
inline constexpr char CrossAim[] = "Canvas/CrossAim";
inline constexpr char Counters[] = "Canvas/Counters";
inline constexpr char ImagePistolBulletCount[] = "Canvas/Counters/ImagePistolBulletCount";
inline constexpr char ImagePistolBulletsZero[] = "Canvas/Counters/ImagePistolBulletsZero";
inline constexpr char txtPistolBullets[] = "Canvas/Counters/txtPistolBullets";
inline constexpr char ImageShotBulletCount[] = "Canvas/Counters/ImageShotBulletCount";
inline constexpr char ImageShotBulletZero[] = "Canvas/Counters/ImageShotBulletZero";
inline constexpr char txtShotGunBullets[] = "Canvas/Counters/txtShotGunBullets";
inline constexpr char ImagePunchCount[] = "Canvas/Counters/ImagePunchCount";
inline constexpr char ImagePunchZero[] = "Canvas/Counters/ImagePunchZero";
inline constexpr char txtPunchCount[] = "Canvas/Counters/txtPunchCount";
inline constexpr char txtPeopleSaveCount[] = "Canvas/Counters/txtPeopleSaveCount";
inline constexpr char HealthBar[] = "Canvas/HealthBar";
inline constexpr char HealthImage[] = "Canvas/HealthBar/HealthImage";
inline constexpr char Minimap[] = "Canvas/Minimap";
inline constexpr char Giftbtn[] = "Canvas/Giftbtn";
inline constexpr char HandGo[] = "Canvas/HandGo";
inline constexpr char Joystick[] = "Canvas/Joystick";
inline constexpr char ShootButtonLeft[] = "Canvas/ShootButtonLeft";
inline constexpr char ShootButton[] = "Canvas/ShootButton";
inline constexpr char PunchButton[] = "Canvas/PunchButton";
inline constexpr char JumpButton[] = "Canvas/JumpButton";
inline constexpr char WeaponButton[] = "Canvas/WeaponButton";
inline constexpr char HandImage[] = "Canvas/WeaponButton/HandImage";
inline constexpr char PistolImage[] = "Canvas/WeaponButton/PistolImage";
inline constexpr char RifleImage[] = "Canvas/WeaponButton/RifleImage";
inline constexpr char SwitchHandImage[] = "Canvas/SwitchHandImage";
inline constexpr char EnableAutoShoot[] = "Canvas/EnableAutoShoot";
inline constexpr char DisableAutoShoot[] = "Canvas/DisableAutoShoot";
inline constexpr char AlertGo[] = "Canvas/AlertGo";
inline constexpr char AlertText[] = "Canvas/AlertGo/AlertText";
inline constexpr char ScreenDark[] = "Canvas/ScreenDark";
// The in-game panels (PanelScript and ErrorMessageScript sit on the Canvas) and the buttons
// that open them; each panel's buttons sit in its Window.
inline constexpr char PauseButton[] = "Canvas/PauseButton";
inline constexpr char PeopleCountButton[] = "Canvas/PeopleCountButton";
inline constexpr char PausePanel[] = "Canvas/PausePanel";
inline constexpr char ResumeButton[] = "Canvas/PausePanel/Window/ResumeButton";
inline constexpr char MenuButton[] = "Canvas/PausePanel/Window/MenuButton";
inline constexpr char LosePanel[] = "Canvas/LosePanel";
inline constexpr char LosePanelUseLifes[] = "Canvas/LosePanel/Window/LosePanelUseLifes";
inline constexpr char LifeCountText[] = "Canvas/LosePanel/Window/LosePanelUseLifes/LifeCountText";
inline constexpr char UseLifeButton[] = "Canvas/LosePanel/Window/LosePanelUseLifes/UseLifeButton";
inline constexpr char LoseVideoButton[] = "Canvas/LosePanel/Window/VideoButton";
inline constexpr char LoseMenuButton[] = "Canvas/LosePanel/Window/MenuButton";
inline constexpr char AutoShootPanel[] = "Canvas/AutoShootPanel";
inline constexpr char AutoShootYesButton[] = "Canvas/AutoShootPanel/Window/YesButton";
inline constexpr char AutoShootNoButton[] = "Canvas/AutoShootPanel/Window/NoButton";
inline constexpr char GiftVideoPanel[] = "Canvas/GiftVideoPanel";
inline constexpr char GetGiftButton[] = "Canvas/GiftVideoPanel/Window/GetGiftButton";
inline constexpr char GiftCloseButton[] = "Canvas/GiftVideoPanel/Window/CloseButton";
inline constexpr char GiftCongratsPanel[] = "Canvas/GiftCongratsPanel";
inline constexpr char GiftCongratsOkButton[] = "Canvas/GiftCongratsPanel/Window/OkButton";
inline constexpr char PeopleCountPanel[] = "Canvas/PeopleCountPanel";
inline constexpr char PPanelHeadText[] = "Canvas/PeopleCountPanel/Window/PPanelHeadText";
inline constexpr char PPanelSavedText[] = "Canvas/PeopleCountPanel/Window/PPanelSavedText";
inline constexpr char PPanelYettoSaveText[] = "Canvas/PeopleCountPanel/Window/PPanelYettoSaveText";
inline constexpr char PeopleCountOkButton[] = "Canvas/PeopleCountPanel/Window/OkButton";
inline constexpr char ErrorMessagePanel[] = "Canvas/ErrorMessagePanel";
inline constexpr char ErrorMessageText[] = "Canvas/ErrorMessagePanel/Window/ErrorMessageText";
inline constexpr char ErrorCloseButton[] = "Canvas/ErrorMessagePanel/Window/CloseButton";
inline constexpr char WinningPanel[] = "Canvas/WinningPanel";
inline constexpr char NextBtn[] = "Canvas/WinningPanel/NextBtn";
}  // namespace hud

}  // namespace names
