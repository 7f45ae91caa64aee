// The player, the two cameras and the safe zone.
#include "Layout.h"

namespace scenegen {
namespace {

using names::Path;
namespace hud = names::hud;
namespace object = names::object;
namespace tag = names::tag;
namespace templates = names::templates;

J Particles(const std::string& name, const std::string& preset, V3 at, bool playOnAwake = false) {
    J o = Obj(name, at);
    AddComp(o, Comp("ParticleSystem", {{"preset", preset}, {"playOnAwake", playOnAwake}}));
    return o;
}

// What every trigger of the walk in may need: the house camera, the dark screen, the joystick,
// the winning panel, the trees, the lamp houses and the gate's blast.
J SafeZoneTriggerComp() {
    return Comp("SafeZoneTrigger", {
        {"HouseCamera", Path({object::SafeZoneGo, object::WallHouseCamera, object::HouseCamera})},
        {"ScreenDark", hud::ScreenDark},
        {"Joystick", hud::Joystick},
        {"WinningPanel", hud::WinningPanel},
        {"TreesGo", Path({object::SafeZoneGo, object::SafeZoneTrees})},
        {"LampHouseGo", object::LampHouseParent},
        {"SafeZoneAudio", Ref(Path({object::SafeZoneGo, object::EntryTrigger21, object::SafeZoneAudio}), "AudioSource")},
        {"FallBackVfx", Ref(Path({object::SafeZoneGo, object::EntryTrigger21, object::FallBackVfx}), "ParticleSystem")},
    });
}

// A waypoint of the walk into the safe house: a trigger volume standing on the ground.
J Waypoint(const std::string& name, float x, float z, V3 size) {
    J w = Obj(name, {x, -7.5f, z});
    Layer(w, kIgnoreRaycast);
    AddComp(w, Box(size, {0, size.y / 2, 0}, true));
    AddComp(w, SafeZoneTriggerComp());
    return w;
}

// The hub of the level: its field table names most of the HUD and the templates it places.
J PlayerComponent() {
    auto image = [](const char* path) { return Ref(path, "Image"); };
    auto text = [](const char* path) { return Ref(path, "Text"); };
    auto particles = [](std::initializer_list<const char*> path) { return Ref(Path(path), "ParticleSystem"); };
    auto audio = [](const std::string& path) { return Ref(path, "AudioSource"); };
    J sky = J::array();
    for (int i = 0; i < 9; ++i) sky.push_back(i);
    return Comp("Player", {
        {"joystick", Ref(hud::Joystick, "Joystick")},
        {"ShotGunVfx", particles({object::Player, object::RifleGO, object::ShotGunVfx})},
        {"PistolVfx", particles({object::Player, object::PistolGO, object::PistolVfx})},
        {"LeftPunchVfx", particles({object::Player, object::LeftPunchVfx})},
        {"RightPunchVfx", particles({object::Player, object::RightPunchVfx})},
        {"PistolBloodVfx", TemplateRef(templates::PistolBloodVfx)},
        {"ImpactShotGunVfx", TemplateRef(templates::ImpactShotGunVfx)},
        {"ImpactPistolVfx", TemplateRef(templates::ImpactPistolVfx)},
        {"ImpactExploationVfx", TemplateRef(templates::ImpactExploationVfx)},
        {"HandImage", image(hud::HandImage)},
        {"PistolImage", image(hud::PistolImage)},
        {"RifleImage", image(hud::RifleImage)},
        {"ShootButton", hud::ShootButton},
        {"ShootButtonLeft", hud::ShootButtonLeft},
        {"JumpButton", hud::JumpButton},
        {"SwitchHandImage", hud::SwitchHandImage},
        {"PistolGO", Path({object::Player, object::PistolGO})},
        {"RifleGO", Path({object::Player, object::RifleGO})},
        {"TonicGO", Path({object::Player, object::TonicGO})},
        {"AlertGo", hud::AlertGo},
        {"ImageShotBulletZero", hud::ImageShotBulletZero},
        {"ImagePistolBulletsZero", hud::ImagePistolBulletsZero},
        {"ImagePunchZero", hud::ImagePunchZero},
        {"ImageShotBulletCount", hud::ImageShotBulletCount},
        {"ImagePistolBulletCount", hud::ImagePistolBulletCount},
        {"ImagePunchCount", hud::ImagePunchCount},
        {"PlayerBloodSplashScreen", hud::PlayerBloodSplashScreen},
        {"CrossAim", hud::CrossAim},
        {"AimRound", hud::AimRound},
        {"EnableAutoShoot", hud::EnableAutoShoot},
        {"DisableAutoShoot", hud::DisableAutoShoot},
        {"Giftbtn", hud::Giftbtn},
        {"HandGo", hud::HandGo},
        {"AlertText", text(hud::AlertText)},
        // Jumps about 0.8 m standing; falls a little faster than it rises.
        {"JumpValue", 250},
        {"WaitJumpValue", 0.25},
        {"DownValue", 150},
        {"GroundLayer", Bit(kGround)},
        {"txtPistolBullets", text(hud::txtPistolBullets)},
        {"txtShotGunBullets", text(hud::txtShotGunBullets)},
        {"txtPunchCount", text(hud::txtPunchCount)},
        {"txtPeopleSaveCount", text(hud::txtPeopleSaveCount)},
        {"WorldPosition", object::WorldPosition},
        {"LampHouseParent", object::LampHouseParent},
        {"SafeZoneGo", object::SafeZoneGo},
        {"BarrelHeadGo", object::BarrelHeadGo},
        {"MissionPlace", TemplateRef(templates::MissionPlace)},
        {"Tonic", TemplateRef(templates::Tonic)},
        {"PistolBullets", TemplateRef(templates::PistolBullets)},
        {"ShotGunBullets", TemplateRef(templates::ShotGunBullets)},
        {"PowerAttack", TemplateRef(templates::PowerAttack)},
        {"PlayerFootStepAudio", audio(Path({object::Player, object::PlayerFootStepAudio}))},
        {"PlayerActionAudioSource", audio(Path({object::Player, object::PlayerActionAudioSource}))},
        {"CanvasAudio", audio(hud::Canvas)},
        {"BackgroundAudio", audio(hud::BackgroundAudio)},
        {"SkyBoxMaterial", sky},
        {"panelscript", Ref(hud::Canvas, "PanelScript")},
    });
}

}  // namespace

J PlayerObject() {
    J p = Obj(object::Player, {0, 2, 0});
    Tag(p, tag::PlayerHeadGo);
    Layer(p, kPlayerLayer);
    AddComp(p, Comp("Animator", {{"controller", "Player"}, {"mesh", "player"}}));
    AddComp(p, Mesh("player", false, true));
    // Heavy, so the knock-backs of blasts and of the safe zone throw it a few metres, not across
    // the map; a little drag so a released joystick comes to rest.
    AddComp(p, Comp("Rigidbody", {{"mass", 500}, {"drag", 1}, {"constraints", 112}}));
    AddComp(p, Capsule(0.35f, 1.8f, {0, 0.9f, 0}));
    AddComp(p, PlayerComponent());
    AddComp(p, Comp("HealthScript", {{"HealthImage", Ref(hud::HealthImage, "Image")}}));

    // The collider the pickups, the zombies' blows and the fall traps recognise as the player.
    J body = Obj(object::PlayerBody);
    Tag(body, tag::Player);
    Layer(body, kIgnoreRaycast);
    AddComp(body, Capsule(0.45f, 1.8f, {0, 0.9f, 0}, true));
    AddChild(p, body);

    // What the follow camera orbits and looks at: above the head, so the camera's line of sight
    // (the aim of every shot) passes over the player.
    AddChild(p, Obj(object::CameraTarget, {0, 2.3f, 0}));

    // Held in the right hand (the figure's right is +x), the drink in the left: placed on the
    // hand as it hangs in the rest pose, barrels along the arm, and carried along by the poses.
    auto hold = [](const char* joint) { return Comp("JointAttachment", {{"joint", joint}}); };
    J pistol = Obj(object::PistolGO, {0.27f, 0.8f, 0.05f}, {90, 0, 0});
    AddComp(pistol, Mesh("pistol"));
    AddComp(pistol, hold("Hand.R"));
    AddChild(pistol, Particles(object::PistolVfx, "MuzzleFlash", {0, 0, 0.2f}));
    AddChild(p, pistol);
    J rifle = Obj(object::RifleGO, {0.27f, 0.8f, 0.05f}, {90, 0, 0});
    AddComp(rifle, Mesh("shotgun"));
    AddComp(rifle, hold("Hand.R"));
    AddChild(rifle, Particles(object::ShotGunVfx, "MuzzleFlash", {0, 0, 0.65f}));
    AddChild(p, rifle);
    J tonic = Obj(object::TonicGO, {-0.27f, 0.72f, 0.04f});
    AddComp(tonic, Mesh("tonic"));
    AddComp(tonic, hold("Hand.L"));
    AddChild(p, tonic);

    J leftGlow = Particles(object::LeftPunchVfx, "PunchGlow", {-0.27f, 0.8f, 0.03f});
    AddComp(leftGlow, hold("Hand.L"));
    AddChild(p, leftGlow);
    J rightGlow = Particles(object::RightPunchVfx, "PunchGlow", {0.27f, 0.8f, 0.03f});
    AddComp(rightGlow, hold("Hand.R"));
    AddChild(p, rightGlow);
    // Punch hitboxes on the fists: the punches' poses drive them into what stands in front, each
    // blow a fresh contact (headless too, where the joints follow the poses all the same).
    const struct {
        const char* name;
        float x;
        const char* hand;
    } fists[] = {{object::LeftPunch, -0.27f, "Hand.L"}, {object::RightPunch, 0.27f, "Hand.R"}};
    for (const auto& fist : fists) {
        J hit = Obj(fist.name, {fist.x, 0.68f, 0.03f});
        Layer(hit, kIgnoreRaycast);
        AddComp(hit, Sphere(0.18f, {}, true));
        AddComp(hit, hold(fist.hand));
        AddComp(hit, Comp("PlayerAtack"));
        AddChild(p, hit);
    }

    AddChild(p, AudioChild(object::PlayerFootStepAudio, 0.5f));
    AddChild(p, AudioChild(object::PlayerActionAudioSource, 0.15f));
    AddChild(p, MapMarker(0.2f, 0.9f, 1.0f, 2.2f, false, "map_arrow"));
    return p;
}

J MainCamera() {
    J cam = Obj(object::MainCamera, {1, 10, -8});
    Tag(cam, tag::MainCamera);
    AddComp(cam, Comp("Camera", {{"fieldOfView", 60}, {"nearClipPlane", 0.2}, {"farClipPlane", 150},
                                 {"cullingMask", ~Bit(kMinimap)}}));
    AddComp(cam, Comp("CameraScript", {{"LookAt", Path({object::Player, object::CameraTarget})}}));
    return cam;
}

J MinimapCamera() {
    // Straight down, north up; the level set-up puts it 48 m above the player's start.
    J cam = Obj(object::MinimapCamera, {0, 50, 0}, {90, 0, 0});
    Tag(cam, tag::MinimapCamera);
    AddComp(cam, Comp("Camera", {{"orthographic", true}, {"orthographicSize", 30}, {"nearClipPlane", 1}, {"farClipPlane", 80},
                                 {"depth", -1}, {"clearFlags", 1}, {"backgroundColor", Rgba(0.16f, 0.2f, 0.16f)},
                                 // The ground (with its holes and rim) and the markers: a plain map that
                                 // costs little to draw every frame.
                                 {"cullingMask", Bit(kGround) | Bit(kMinimap)},
                                 {"targetTexture", {{"name", "Minimap"}, {"width", 256}, {"height", 256}}}}));
    AddComp(cam, Comp("MapCamera"));
    return cam;
}

J SafeZone() {
    // The level set-up puts the root at y = 7.5 facing the player, so everything under it sits
    // 7.5 m lower, on the ground; the door of the house looks along +z.
    J zone = Obj(object::SafeZoneGo, {0, 7.5f, 0});
    Inactive(zone);
    // Wherever the house appears, no boulder or tree of the map stands in it or on the way in.
    AddComp(zone, Comp("SafeZoneClearing", {{"HalfWidth", 6}, {"Front", 17}, {"Back", 6}}));

    J house = Obj("House", {0, -7.5f, 0});
    AddComp(house, Mesh("safe_house"));
    const struct {
        const char* name;
        V3 center, size;
    } walls[] = {
        {"WallBack", {0, 2.15f, -4.8f}, {10, 4.3f, 0.4f}},     {"WallLeft", {-4.8f, 2.15f, 0}, {0.4f, 4.3f, 10}},
        {"WallRight", {4.8f, 2.15f, 0}, {0.4f, 4.3f, 10}},     {"WallFrontLeft", {-3.1f, 2.15f, 4.8f}, {3.8f, 4.3f, 0.4f}},
        {"WallFrontRight", {3.1f, 2.15f, 4.8f}, {3.8f, 4.3f, 0.4f}},
    };
    for (const auto& w : walls) {
        J wall = Obj(w.name);
        AddComp(wall, Box(w.size, w.center));
        AddChild(house, wall);
    }
    AddChild(zone, house);

    // The heavy gate, swung aside against the front wall so the doorway stands open.
    J gate = Obj("Gate", {-3.05f, -7.5f, 0.6f});
    AddComp(gate, Mesh("safe_house_gate"));
    AddChild(zone, gate);

    // The walk in: the gate's volume in front, then waypoints 3, 2, 1, 0 and the main trigger
    // inside; 6 catches walkers coming round the left side and sends them to 3.
    J entry = Waypoint(object::EntryTrigger21, 0, 12, {9, 2.5f, 3});
    AddChild(entry, Particles(object::FallBackVfx, "SafeZoneBlast", {0, 1, 0}));
    AddChild(entry, AudioChild(object::SafeZoneAudio, 0.6f));
    AddChild(zone, entry);
    AddChild(zone, Waypoint(object::EntryTrigger3, 0, 8, {3, 2.5f, 2}));
    AddChild(zone, Waypoint(object::EntryTrigger2, 0, 5, {2.4f, 2.5f, 1.2f}));
    AddChild(zone, Waypoint(object::EntryTrigger1, 0, 2.5f, {2.5f, 2.5f, 1.5f}));
    AddChild(zone, Waypoint(object::EntryTrigger0, 0, 0, {2.5f, 2.5f, 1.5f}));
    AddChild(zone, Waypoint(object::EntryTrigger6, -7.5f, 8, {4, 2.5f, 4}));
    AddChild(zone, Waypoint(object::MainTrigger, 0, -2.5f, {5, 2.5f, 2.5f}));

    // Above the doorway inside, looking in: the winners face it and dance.
    J wall = Obj(object::WallHouseCamera, {0, -4.2f, 4.3f}, {0, 180, 0});
    J houseCam = Obj(object::HouseCamera, {}, {28, 0, 0});
    Inactive(houseCam);
    AddComp(houseCam, Comp("Camera", {{"enabled", false}, {"fieldOfView", 70}, {"depth", 1}, {"nearClipPlane", 0.1},
                                      {"farClipPlane", 60}, {"cullingMask", ~Bit(kMinimap)}}));
    AddChild(wall, houseCam);
    AddChild(zone, wall);

    // Trees round the house, cleared away at the win so nothing hides the dance.
    J trees = Obj(object::SafeZoneTrees);
    const V3 spots[] = {{-8, 0, -3}, {8.5f, 0, -1}, {-6.5f, 0, -8}, {7, 0, -8.5f}, {0.5f, 0, -9.5f}, {-9.5f, 0, 3.5f}};
    int n = 0;
    for (const V3& s : spots) {
        J tree = Obj("Tree " + std::to_string(++n), {s.x, -7.5f, s.z}, {0, static_cast<float>(n) * 47, 0},
                     {1.1f + 0.05f * static_cast<float>(n % 3), 1.1f + 0.05f * static_cast<float>(n % 3), 1.1f + 0.05f * static_cast<float>(n % 3)});
        Tag(tree, tag::Obstacles);
        AddComp(tree, Mesh(n % 2 ? "tree_round" : "tree_pine"));
        AddComp(tree, Capsule(0.4f, 4, {0, 2, 0}));
        AddChild(trees, tree);
    }
    AddChild(zone, trees);

    J marker = MapMarker(0.3f, 1.0f, 0.35f, 3.0f);
    marker["position"] = Vec(0, 15.5f, 0);
    AddChild(zone, marker);
    return zone;
}

}  // namespace scenegen
