/*
 * Builds the play scene as a plain JSON value, so nothing exists in the engine until a caller
 * dumps it to text and loads it. Each call assembles a fresh tree, which lets one test edit its
 * copy without touching the next one's. The Player component refers to the rest of the scene by
 * path strings and to prefabs by template name, so those strings, the object tree and the
 * registered templates have to agree. PlayerTest::Load() shows the order: templates first, then
 * the scene text.
 */
#pragma once
// A small play scene for the Player component, for tests and benchmarks: the areas' corners,
// lamp houses, eighteen barrels, the hidden safe zone, a flat ground, the player with its
// animator, body, capsule and audio, the HUD objects its fields name, and templates for the
// mission and the four pickups.
#include <string>

#include <nlohmann/json.hpp>

#include "hud/SceneNames.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/Templates.h"

namespace tvtest {

using Json = nlohmann::json;

namespace playerscene {
// Takes extra by value and writes the name last, so a "name" already in it is replaced. extra has
// to be a JSON object, because a string key on an array throws.
inline Json Named(const std::string& name, Json extra = Json::object()) {
    extra["name"] = name;
    return extra;
}
// Json::array keeps "components" a list even though it holds one entry: WithComponent("Knob",
// image) gives name "Knob" and components [{"type": "Image"}].
inline Json WithComponent(const std::string& name, Json component) {
    return Named(name, {{"components", Json::array({std::move(component)})}});
}
}  // namespace playerscene

/// The scene, to be changed before it is loaded.
inline Json PlayerSceneJson() {
    using namespace playerscene;
    namespace object = names::object;
    namespace tag = names::tag;
    namespace templates = names::templates;
    // Barrel0 to Barrel17, with a name and nothing else: no position, collider or component.
    Json barrels = Json::array();
    for (int i = 0; i < 18; ++i) barrels.push_back(Named("Barrel" + std::to_string(i)));
    // The sky list holds the plain numbers 0 to 8, not paths to scene objects.
    Json skies = Json::array();
    for (int i = 0; i < 9; ++i) skies.push_back(i);

    // Field values come in three kinds: strings are paths from a root object down
    // ("HUD/AlertGo/AlertText"), {"template": name} entries refer to what
    // RegisterPlayerTemplates() registers, and the rest are plain values. Renaming or moving an
    // object in the tree below needs the same change here. Tests replace single fields through
    // PlayerFields() before the scene is loaded.
    Json player = {
        {"type", "Player"},
        {"joystick", "HUD/Joystick"},
        {"LeftPunchVfx", "Player/LeftFist"},
        {"RightPunchVfx", "Player/RightFist"},
        {"HandImage", "HUD/HandImage"},
        {"PistolImage", "HUD/PistolImage"},
        {"RifleImage", "HUD/RifleImage"},
        {"ShootButton", "HUD/ShootButton"},
        {"ShootButtonLeft", "HUD/ShootButtonLeft"},
        {"JumpButton", "HUD/JumpButton"},
        {"SwitchHandImage", "HUD/SwitchHandImage"},
        {"PistolGO", names::Path({object::Player, object::PistolGO})},
        {"RifleGO", names::Path({object::Player, object::RifleGO})},
        {"TonicGO", names::Path({object::Player, object::TonicGO})},
        {"AlertGo", "HUD/AlertGo"},
        {"ImageShotBulletZero", "HUD/ImageShotBulletZero"},
        {"ImagePistolBulletsZero", "HUD/ImagePistolBulletsZero"},
        {"ImagePunchZero", "HUD/ImagePunchZero"},
        {"ImageShotBulletCount", "HUD/ImageShotBulletCount"},
        {"ImagePistolBulletCount", "HUD/ImagePistolBulletCount"},
        {"ImagePunchCount", "HUD/ImagePunchCount"},
        {"CrossAim", "HUD/CrossAim"},
        {"AimRound", "HUD/AimRound"},
        {"EnableAutoShoot", "HUD/EnableAutoShoot"},
        {"DisableAutoShoot", "HUD/DisableAutoShoot"},
        {"Giftbtn", "HUD/Giftbtn"},
        {"HandGo", "HUD/HandGo"},
        {"AlertText", "HUD/AlertGo/AlertText"},
        {"JumpValue", 1.0},
        {"WaitJumpValue", 0.3},
        {"DownValue", 0.0},
        {"GroundLayer", 1},
        {"txtPistolBullets", "HUD/txtPistolBullets"},
        {"txtShotGunBullets", "HUD/txtShotGunBullets"},
        {"txtPunchCount", "HUD/txtPunchCount"},
        {"txtPeopleSaveCount", "HUD/txtPeopleSaveCount"},
        {"WorldPosition", object::WorldPosition},
        {"LampHouseParent", object::LampHouseParent},
        {"SafeZoneGo", object::SafeZoneGo},
        {"BarrelHeadGo", object::BarrelHeadGo},
        {"MissionPlace", {{"template", templates::MissionPlace}}},
        {"Tonic", {{"template", templates::Tonic}}},
        {"PistolBullets", {{"template", templates::PistolBullets}}},
        {"ShotGunBullets", {{"template", templates::ShotGunBullets}}},
        {"PowerAttack", {{"template", templates::PowerAttack}}},
        {"PlayerFootStepAudio", "Player/FootSteps"},
        {"PlayerActionAudioSource", "Player/Action"},
        {"CanvasAudio", "Audio/Canvas"},
        {"BackgroundAudio", "Audio/Music"},
        {"SkyBoxMaterial", skies},
    };
    // With playOnAwake off the four sources that share this entry start nothing by themselves, so
    // a clip a test reads back as lastPlayed was started by code.
    const Json quiet = {{"type", "AudioSource"}, {"playOnAwake", false}};
    // The particle effects named by LeftPunchVfx and RightPunchVfx. They have no collider;
    // PunchTest adds its own hitboxes as further children of the player.
    const Json fist = {{"type", "ParticleSystem"}, {"playOnAwake", false}};
    const Json image = {{"type", "Image"}};
    // Counters start at "0" and the alert and people texts empty. Tests that need ammunition or
    // power attacks write the text themselves after loading.
    auto text = [](const std::string& t) { return Json{{"type", "Text"}, {"text", t}}; };

    // Most entries are bare names, which is enough where only the active flag matters, as with
    // ImagePunchZero. Images and texts get their component because a field or a test reaches it
    // through the object. The nesting is part of the paths: AlertText has to stay under AlertGo.
    Json hud = Json::array({
        Named("Joystick", {{"components", {image, {{"type", "Joystick"}}}}, {"children", {WithComponent("Knob", image)}}}),
        WithComponent("HandImage", image),
        WithComponent("PistolImage", image),
        WithComponent("RifleImage", image),
        Named("ShootButton"),
        Named("ShootButtonLeft"),
        Named("JumpButton"),
        Named("SwitchHandImage"),
        Named("AlertGo", {{"children", {WithComponent("AlertText", text(""))}}}),
        Named("ImageShotBulletZero"),
        Named("ImagePistolBulletsZero"),
        Named("ImagePunchZero"),
        Named("ImageShotBulletCount"),
        Named("ImagePistolBulletCount"),
        Named("ImagePunchCount"),
        Named("CrossAim"),
        Named("AimRound"),
        Named("EnableAutoShoot"),
        Named("DisableAutoShoot"),
        Named("Giftbtn"),
        Named("HandGo"),
        WithComponent("txtPistolBullets", text("0")),
        WithComponent("txtShotGunBullets", text("0")),
        WithComponent("txtPunchCount", text("0")),
        WithComponent("txtPeopleSaveCount", text("")),
    });

    // Entries of "objects" are the roots from which SceneObject() starts its search. The ground
    // box is 1 high and centred at y = -0.5, so its top lies at y = 0, and its 400 by 400 size
    // reaches well past the area corners at 50 and the tool corners at 40. In the Player object
    // the Player component has to stay last in "components", since PlayerFields() takes back(); a
    // component added after it would be edited in its place.
    return {
        {"scene", "PlayerTest"},
        {"objects",
         {
             WithComponent("Clips", {{"type", "GameSceneAudioSourceClips"}}),
             WithComponent("Ads", {{"type", "AdScript"}}),
             Named(object::MainCamera,
                   {{"tag", tag::MainCamera},
                    {"position", {0, 5, -10}},
                    {"components", {{{"type", "Camera"}}, {{"type", "CameraScript"}, {"enabled", false}}}}}),
             Named(object::MinimapCamera, {{"tag", tag::MinimapCamera}}),
             Named(tag::ToolProperties, {{"tag", tag::ToolProperties}}),
             Named("Ground", {{"position", {0, -0.5, 0}},
                              {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}}),
             Named(object::WorldPosition, {{"children",
                                            {Named(object::Cube1, {{"position", {-50, 0, 50}}}),
                                             Named(object::Cube2, {{"position", {50, 0, 50}}}),
                                             Named(object::Cube3, {{"position", {-50, 0, -50}}}),
                                             Named(object::CubeTool1, {{"position", {-40, 0, 40}}}),
                                             Named(object::CubeTool2, {{"position", {40, 0, 40}}}),
                                             Named(object::CubeTool3, {{"position", {-40, 0, -40}}})}}}),
             Named(object::LampHouseParent, {{"children", {Named("Lamp0"), Named("Lamp1"), Named("Lamp2")}}}),
             Named(object::BarrelHeadGo, {{"children", barrels}}),
             Named(object::SafeZoneGo,
                   {{"active", false},
                    {"children", {Named(object::EntryTrigger21, {{"position", {0, 0, -6}}})}}}),
             Named(object::Player,
                   {{"tag", tag::PlayerHeadGo},
                    {"layer", 8},
                    {"components",
                     {{{"type", "Animator"}, {"controller", "Player"}},
                      {{"type", "Rigidbody"}, {"constraints", 112}},
                      {{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.5}, {"height", 2}},
                      player}},
                    {"children",
                     {WithComponent("FootSteps", quiet), WithComponent("Action", quiet),
                      WithComponent("LeftFist", fist), WithComponent("RightFist", fist),
                      Named(object::PistolGO), Named(object::RifleGO), Named(object::TonicGO)}}}),
             Named("Audio", {{"children", {WithComponent("Canvas", quiet), WithComponent("Music", quiet)}}}),
             Named("HUD", {{"children", hud}}),
         }},
    };
}

// The root's own name doubles as the registration key, so it must equal the name used in the
// scene's {"template": ...} entries. root is const and is indexed directly, so it must have a
// "name"; building it with Named() ensures that.
inline void RegisterPlayerTemplate(const Json& root) {
    const std::string name = root["name"];
    // The wrapper is dumped to text and built from that, just as the scene itself is loaded from
    // its dump.
    Json file = {{"template", name}, {"root", root}};
    tv::Templates::Register(name, tv::SceneFile::BuildTemplate(file.dump(), "<" + name + " template>"));
}

/// The mission and pickup templates the scene refers to; register before loading it.
inline void RegisterPlayerTemplates() {
    using namespace playerscene;
    using namespace names::templates;
    // Four characters with names only, placed as direct children of the object that carries
    // PeopleAllocation.
    Json characters = Json::array();
    for (const char* who : {Boss, Claire, AJ, Jasper}) characters.push_back(Named(who));
    RegisterPlayerTemplate(
        Named(MissionPlace, {{"children",
                              {Named("Marker", {{"tag", names::tag::PlayerMission}}),
                               Named("Characters", {{"components", {{{"type", "PeopleAllocation"}}}},
                                                    {"children", characters}})}}}));
    // The pickups are empty named roots without collider or script. A further template field on
    // the Player needs its name added here as well.
    for (const char* pickup : {Tonic, PistolBullets, ShotGunBullets, PowerAttack})
        RegisterPlayerTemplate(Named(pickup));
}

}  // namespace tvtest
