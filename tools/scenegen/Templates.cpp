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

// A zombie: the voice object's name picks its sounds, the named limbs hurt the player.
J Zombie(const std::string& name, const std::string& mesh, float height, const std::string& audio,
         const std::vector<std::pair<std::string, V3>>& hitboxes) {
    J z = Obj(name);
    Tag(z, names::tag::Enemy);
    Layer(z, kDefault);
    AddComp(z, Comp("Animator", {{"controller", name}, {"mesh", mesh}}));
    AddComp(z, Mesh(mesh, false, true));
    AddComp(z, Comp("Rigidbody", {{"mass", 80}, {"drag", 1}, {"constraints", 112}}));
    AddComp(z, Capsule(0.35f, height, {0, height / 2, 0}));
    AddChild(z, AudioChild(audio, 0.35f));
    for (const auto& [limb, at] : hitboxes) {
        J h = Obj(limb, at);
        Layer(h, kIgnoreRaycast);
        AddComp(h, Sphere(0.3f, {}, true));
        AddChild(z, h);
    }
    return z;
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

    // The pen round the trapped person.
    J pen = Obj("Pen", {0, -3, 0});
    const struct {
        float x, z, yaw;
    } fences[] = {{0, 2.4f, 0}, {2.4f, 0, 90}, {0, -2.4f, 180}, {-2.4f, 0, 270}};
    int n = 0;
    for (const auto& f : fences) {
        J fence = Obj("Fence " + std::to_string(++n), {f.x, 0, f.z}, {0, f.yaw, 0}, {1.6f, 1, 1});
        Tag(fence, names::tag::Obstacles);
        AddComp(fence, Mesh("fence"));
        AddComp(fence, Box({3.0f, 1.3f, 0.2f}, {0, 0.65f, 0.03f}));
        AddChild(pen, fence);
    }
    AddChild(m, pen);

    // The guards stand screaming until the fight wakes them.
    J guards = Obj(names::object::StaticZombies, {0, -2.9f, 0});
    Tag(guards, names::tag::StaticZombies);
    const struct {
        const char* name;
        const char* tmpl;
        float x, z, yaw;
    } placed[] = {{"Guard 1", names::templates::WarZombie, 4.5f, 3.0f, 235},
                  {"Guard 2", names::templates::Yaku, -4.0f, 3.5f, 130},
                  {"Guard 3", names::templates::ZombieGirl, 0.5f, -5.0f, 0}};
    for (const auto& g : placed) {
        J guard = {{"name", g.name}, {"template", g.tmpl}, {"position", Vec(g.x, 0, g.z)}, {"rotation", Vec(0, g.yaw, 0)}};
        AddChild(guards, guard);
    }
    AddChild(m, guards);

    // Until the player walks in here and fights the wave it wakes, the mission cannot end.
    J trigger = Obj(names::object::EnemyRespawnTrigger, {0, -3, 0});
    Tag(trigger, names::tag::MissionEnemyTrigger);
    Layer(trigger, kIgnoreRaycast);
    AddComp(trigger, Box({14, 4, 14}, {0, 2, 0}, true));
    AddChild(trigger, SpawnArea(12));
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
    t.push_back(Zombie(WarZombie, "war_zombie", 1.85f, object::WarZombieAudio,
                       {{object::WarZombieRightForeArm, {0.35f, 1.2f, 0.45f}},
                        {object::WarZombieLeftForeArm, {-0.35f, 1.2f, 0.45f}}}));
    t.push_back(Zombie(Yaku, "yaku", 1.8f, object::YakuAudio,
                       {{object::YakuRightForeArm, {0.3f, 1.15f, 0.45f}},
                        {object::YakuLeftForeArm, {-0.3f, 1.15f, 0.45f}}}));
    t.push_back(Zombie(ZombieGirl, "zombie_girl", 1.62f, object::ZombieGirlAudio,
                       {{object::ZombieGirlNeck, {0, 1.35f, 0.35f}}}));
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
