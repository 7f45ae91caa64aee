// The player, the two cameras and the safe zone.
#include "Layout.h"

namespace scenegen {
namespace {

J AudioChild(const std::string& name, float volume = 1) {
    J o = Obj(name);
    AddComp(o, Comp("AudioSource", {{"volume", Num(volume)}}));
    return o;
}

J Particles(const std::string& name, const std::string& preset, V3 at, bool playOnAwake = false) {
    J o = Obj(name, at);
    AddComp(o, Comp("ParticleSystem", {{"preset", preset}, {"playOnAwake", playOnAwake}}));
    return o;
}

// A waypoint of the walk into the safe house: a trigger volume standing on the ground.
J Waypoint(const std::string& name, float x, float z, V3 size) {
    J w = Obj(name, {x, -7.5f, z});
    Layer(w, kIgnoreRaycast);
    AddComp(w, Box(size, {0, size.y / 2, 0}, true));
    return w;
}

}  // namespace

J PlayerObject() {
    J p = Obj("Player", {0, 2, 0});
    Tag(p, "PlayerHeadGo");
    Layer(p, kPlayerLayer);
    AddComp(p, Comp("Animator", {{"controller", "Player"}, {"mesh", "player"}}));
    AddComp(p, Mesh("player", false, true));
    // Heavy, so the knock-backs of blasts and of the safe zone throw it a few metres, not across
    // the map; a little drag so a released joystick comes to rest.
    AddComp(p, Comp("Rigidbody", {{"mass", 500}, {"drag", 1}, {"constraints", 112}}));
    AddComp(p, Capsule(0.35f, 1.8f, {0, 0.9f, 0}));

    // The collider the pickups, the zombies' blows and the fall traps recognise as the player.
    J body = Obj("PlayerBody");
    Tag(body, "Player");
    Layer(body, kPlayerLayer);
    AddComp(body, Capsule(0.45f, 1.8f, {0, 0.9f, 0}, true));
    AddChild(p, body);

    // What the follow camera orbits and looks at: above the head, so the camera's line of sight
    // (the aim of every shot) passes over the player.
    AddChild(p, Obj("CameraTarget", {0, 2.3f, 0}));

    // Held in the right hand (the figure's right is +x), the drink in the left.
    J pistol = Obj("PistolGO", {0.27f, 0.84f, 0.06f}, {90, 0, 0});
    AddComp(pistol, Mesh("pistol"));
    AddChild(pistol, Particles("PistolVfx", "MuzzleFlash", {0, 0, 0.2f}));
    AddChild(p, pistol);
    J rifle = Obj("RifleGO", {0.27f, 0.84f, 0.1f}, {90, 0, 0});
    AddComp(rifle, Mesh("shotgun"));
    AddChild(rifle, Particles("ShotGunVfx", "MuzzleFlash", {0, 0, 0.65f}));
    AddChild(p, rifle);
    J tonic = Obj("TonicGO", {-0.27f, 0.8f, 0.05f});
    AddComp(tonic, Mesh("tonic"));
    AddChild(p, tonic);

    AddChild(p, Particles("LeftPunchVfx", "PunchGlow", {-0.27f, 1.2f, 0.45f}));
    AddChild(p, Particles("RightPunchVfx", "PunchGlow", {0.27f, 1.2f, 0.45f}));
    // Punch hitboxes in front of the fists.
    for (const char* side : {"LeftPunch", "RightPunch"}) {
        const float x = side[0] == 'L' ? -0.25f : 0.25f;
        J hit = Obj(side, {x, 1.2f, 0.55f});
        Layer(hit, kIgnoreRaycast);
        AddComp(hit, Sphere(0.35f, {}, true));
        AddChild(p, hit);
    }

    AddChild(p, AudioChild("PlayerFootStepAudio", 0.5f));
    AddChild(p, AudioChild("PlayerActionAudioSource", 0.15f));
    AddChild(p, MapMarker(0.2f, 0.9f, 1.0f, 2.2f, false, "map_arrow"));
    return p;
}

J MainCamera() {
    J cam = Obj("Main Camera", {1, 10, -8});
    Tag(cam, "MainCamera");
    AddComp(cam, Comp("Camera", {{"fieldOfView", 60}, {"nearClipPlane", 0.2}, {"farClipPlane", 150},
                                 {"cullingMask", ~Bit(kMinimap)}}));
    AddComp(cam, Comp("CameraScript", {{"LookAt", "Player/CameraTarget"}}));
    return cam;
}

J MinimapCamera() {
    // Straight down, north up; the level set-up puts it 48 m above the player's start.
    J cam = Obj("MinimapCamera", {0, 50, 0}, {90, 0, 0});
    Tag(cam, "MinimapCamera");
    AddComp(cam, Comp("Camera", {{"orthographic", true}, {"orthographicSize", 30}, {"nearClipPlane", 1}, {"farClipPlane", 80},
                                 {"depth", -1}, {"clearFlags", 1}, {"backgroundColor", Rgba(0.16f, 0.2f, 0.16f)},
                                 {"cullingMask", Bit(kDefault) | Bit(kGround) | Bit(kMinimap)},
                                 {"targetTexture", {{"name", "Minimap"}, {"width", 256}, {"height", 256}}}}));
    AddComp(cam, Comp("MapCamera"));
    return cam;
}

J SafeZone() {
    // The level set-up puts the root at y = 7.5 facing the player, so everything under it sits
    // 7.5 m lower, on the ground; the door of the house looks along +z.
    J zone = Obj("SafeZoneGo", {0, 7.5f, 0});
    Inactive(zone);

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
    J entry = Waypoint("EntryTrigger21", 0, 12, {9, 2.5f, 3});
    AddChild(entry, Particles("FallBackVfx", "SafeZoneBlast", {0, 1, 0}));
    AddChild(entry, AudioChild("SafeZoneAudio", 0.6f));
    AddChild(zone, entry);
    AddChild(zone, Waypoint("EntryTrigger3", 0, 8, {3, 2.5f, 2}));
    AddChild(zone, Waypoint("EntryTrigger2", 0, 5, {2.4f, 2.5f, 1.2f}));
    AddChild(zone, Waypoint("EntryTrigger1", 0, 2.5f, {2.5f, 2.5f, 1.5f}));
    AddChild(zone, Waypoint("EntryTrigger0", 0, 0, {2.5f, 2.5f, 1.5f}));
    AddChild(zone, Waypoint("EntryTrigger6", -7.5f, 8, {4, 2.5f, 4}));
    AddChild(zone, Waypoint("MainTrigger", 0, -2.5f, {5, 2.5f, 2.5f}));

    // Above the doorway inside, looking in: the winners face it and dance.
    J wall = Obj("WallHouseCamera", {0, -4.2f, 4.3f}, {0, 180, 0});
    J houseCam = Obj("HouseCamera", {}, {28, 0, 0});
    Inactive(houseCam);
    AddComp(houseCam, Comp("Camera", {{"enabled", false}, {"fieldOfView", 70}, {"depth", 1}, {"nearClipPlane", 0.1},
                                      {"farClipPlane", 60}, {"cullingMask", ~Bit(kMinimap)}}));
    AddChild(wall, houseCam);
    AddChild(zone, wall);

    // Trees round the house, cleared away at the win so nothing hides the dance.
    J trees = Obj("SafeZoneTrees");
    const V3 spots[] = {{-8, 0, -3}, {8.5f, 0, -1}, {-6.5f, 0, -8}, {7, 0, -8.5f}, {0.5f, 0, -9.5f}, {-9.5f, 0, 3.5f}};
    int n = 0;
    for (const V3& s : spots) {
        J tree = Obj("Tree " + std::to_string(++n), {s.x, -7.5f, s.z}, {0, static_cast<float>(n) * 47, 0},
                     {1.1f + 0.05f * static_cast<float>(n % 3), 1.1f + 0.05f * static_cast<float>(n % 3), 1.1f + 0.05f * static_cast<float>(n % 3)});
        Tag(tree, "Obstacles");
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
