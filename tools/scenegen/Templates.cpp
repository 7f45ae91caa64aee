// Templates the game copies: the mission, the pickups, the effects, and every figure.
#include "Layout.h"

namespace scenegen {
namespace {

J Effect(const std::string& name, const std::string& preset) {
    J o = Obj(name);
    AddComp(o, Comp("ParticleSystem", {{"preset", preset}}));
    return o;
}

// A rescued character: the voice object's name picks the lines.
J Person(const std::string& name, const std::string& mesh, const std::string& audio) {
    J p = Obj(name);
    Tag(p, names::tag::People);
    Layer(p, kPeople);
    AddComp(p, Comp("Animator", {{"controller", "People"}, {"mesh", mesh}}));
    AddComp(p, Mesh(mesh, false, true));
    AddComp(p, Comp("Rigidbody", {{"mass", 60}, {"drag", 1}, {"constraints", 112}}));
    AddComp(p, Capsule(0.3f, 1.7f, {0, 0.85f, 0}));
    // Trapped and frightened until the fight frees it; then a little faster than the player runs.
    AddComp(p, Comp("People", {{"Terrified", true}, {"Speed", 6.5}}));
    AddChild(p, AudioChild(audio, 0.5f));
    return p;
}

// A pickup falls from where it is placed and rests; its wide trigger volume gives it to the
// player. Pickups other than the drink are placed laid on their side (turned -90 degrees about
// z), so their marker is turned back to lie flat 20 m above.
J Pickup(const std::string& name, const std::string& tag, const std::string& mesh, float scale, V3 size, bool laidOnSide,
         float r, float g, float b) {
    J p = Obj(name);
    Tag(p, tag);
    Layer(p, kPickups);
    AddComp(p, Comp("Rigidbody", {{"mass", 5}, {"drag", 0.5}, {"constraints", 112}}));
    AddComp(p, Box(size, {0, size.y / 2, 0}));
    AddComp(p, Comp(tag == names::tag::Tonic ? "TonicScript" : "AddBullets"));
    J mesh_ = Obj("Mesh", {}, {}, {scale, scale, scale});
    AddComp(mesh_, Mesh(mesh, false, true));
    AddComp(mesh_, Comp("PickupSpin"));
    AddChild(p, mesh_);
    J zone = Obj("PickupZone", {0, 0.3f, 0});
    Layer(zone, kIgnoreRaycast);
    AddComp(zone, Sphere(1.1f, {}, true));
    AddChild(p, zone);
    J glow = Obj("Glow", {0, 0.3f, 0});
    // Sparks round the pickup all the time, in its own colour.
    AddComp(glow, Comp("ParticleSystem", {{"preset", "PickupSparkle"}, {"startColor", Rgba(r, g, b, 0.8f)},
                                          {"startColor2", Rgba(r, g, b, 0.4f)}, {"startSize", Vec2(0.15f, 0.3f)}}));
    AddChild(p, glow);
    J marker = MapMarker(r, g, b, 1.6f);
    if (laidOnSide) {
        marker["position"] = Vec(-20, 0, 0);
        marker["rotation"] = Vec(0, 0, 90);
    }
    AddChild(p, marker);
    return p;
}

J MissionPlace() {
    // Placed at (x, 3, z): what stands on the ground sits 3 m lower, the figures drop into place.
    J m = Obj(names::templates::MissionPlace);
    Tag(m, names::tag::PlayerMission);

    // One of the four characters stays, trapped here until the fight is over.
    J people = Obj(names::object::PeopleAllocation, {0, -2.9f, 0});
    Tag(people, names::tag::ArrestPeople);
    AddComp(people, Comp("PeopleAllocation"));
    using namespace names::templates;
    for (const char* name : {Boss, Claire, AJ, Jasper}) AddChild(people, J{{"template", name}});
    AddChild(m, people);

    // The pen round the trapped person: a picture only. Solid, it would hold every zombie that
    // chases the player from its far side (they run straight at the player), and the wave
    // spawns all round it.
    J pen = Obj("Pen", {0, -3, 0});
    const struct {
        float x, z, yaw;
    } fences[] = {{0, 2.4f, 0}, {2.4f, 0, 90}, {0, -2.4f, 180}, {-2.4f, 0, 270}};
    int n = 0;
    for (const auto& f : fences) {
        J fence = Obj("Fence " + std::to_string(++n), {f.x, 0, f.z}, {0, f.yaw, 0}, {1.6f, 1, 1});
        AddComp(fence, Mesh("fence"));
        AddChild(pen, fence);
    }
    AddChild(m, pen);

    // The guards stand screaming until the fight wakes them.
    J guards = Obj(names::object::StaticZombies, {0, -2.9f, 0});
    Tag(guards, names::tag::StaticZombies);
    const struct {
        const char* tmpl;
        float x, z, yaw;
    } placed[] = {{names::templates::WarZombie, 4.5f, 3.0f, 235},
                  {names::templates::Yaku, -4.0f, 3.5f, 130},
                  {names::templates::ZombieGirl, 0.5f, -5.0f, 0}};
    int g = 0;
    for (const auto& p : placed) {
        const std::string name = std::string(names::object::Guard) + " " + std::to_string(++g);
        const std::string path =
            names::Path({names::templates::MissionPlace, names::object::StaticZombies, name.c_str()});
        J guard = Zombie(p.tmpl, name, path, true);
        guard["position"] = Vec(p.x, 0, p.z);
        guard["rotation"] = Vec(0, p.yaw, 0);
        AddChild(guards, guard);
    }
    AddChild(m, guards);

    // Until the player walks in here and fights the wave it wakes, the mission cannot end. Its
    // rectangle reaches 12 m each way; the map keeps its holes beyond that round the play area.
    J trigger = Obj(names::object::EnemyRespawnTrigger, {0, -3, 0});
    Tag(trigger, names::tag::MissionEnemyTrigger);
    Layer(trigger, kIgnoreRaycast);
    AddComp(trigger, Box({14, 4, 14}, {0, 2, 0}, true));
    using names::object::TriggerPostion;
    AddComp(trigger, SpawnerComponent("EnemyRespawnTrigger", names::Path({names::templates::MissionPlace,
                                                                          names::object::EnemyRespawnTrigger,
                                                                          TriggerPostion})));
    AddChild(trigger, SpawnArea(kMissionSpawnHalf));
    AddChild(m, trigger);

    AddChild(m, MapMarker(1.0f, 0.82f, 0.2f, 3.0f));
    return m;
}

}  // namespace

std::vector<J> Templates() {
    using namespace names::templates;
    namespace object = names::object;
    namespace tag = names::tag;
    std::vector<J> t;
    t.push_back(Person(Boss, "person_boss", object::BossAudio));
    t.push_back(Person(Claire, "person_claire", object::claireAudio));
    t.push_back(Person(AJ, "person_aj", object::ajAudio));
    t.push_back(Person(Jasper, "person_jasper", object::jasperAudio));
    for (const char* zombie : {WarZombie, Yaku, ZombieGirl}) t.push_back(Zombie(zombie, zombie, zombie, false));
    t.push_back(MissionPlace());
    t.push_back(Pickup(Tonic, tag::Tonic, "tonic", 2.2f, {0.35f, 0.8f, 0.35f}, false, 0.35f, 1.0f, 0.45f));
    t.push_back(
        Pickup(PistolBullets, tag::PistolBullet, "ammo_pistol", 2.4f, {0.5f, 0.4f, 0.4f}, true, 1.0f, 0.85f, 0.35f));
    t.push_back(
        Pickup(ShotGunBullets, tag::ShotGunBullet, "ammo_shotgun", 2.0f, {0.65f, 0.45f, 0.45f}, true, 1.0f, 0.55f, 0.2f));
    t.push_back(
        Pickup(PowerAttack, tag::PowerAttack, "power_attack", 1.5f, {0.8f, 0.9f, 0.3f}, true, 1.0f, 0.35f, 0.2f));
    t.push_back(Effect(PistolBloodVfx, "Blood"));
    t.push_back(Effect(ImpactPistolVfx, "BulletImpact"));
    t.push_back(Effect(ImpactShotGunVfx, "BulletImpact"));
    J blast = Effect(ImpactExploationVfx, "Explosion");
    AddComp(blast, Comp("BarrelBulletScript"));
    AddChild(blast, AudioChild(object::BlastAudio, 0.8f));
    t.push_back(blast);
    t.push_back(Effect(RespawnVfx, "SpawnSmoke"));
    return t;
}

}  // namespace scenegen
