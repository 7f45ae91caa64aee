// The three zombie kinds: body, brain, health with its floating bar, voice and the limbs that
// hurt the player, riding on the figure's joints.
//
// Tuning, for a fair fight against a player with 100 hit points, a pistol of 40 and a shotgun of
// 60 a shot (the pistol fires every 0.2 s once a zombie is in line):
// - Health: the war zombie takes three pistol shots (100), the "Yaku" and the girl two (80, 60);
//   the shotgun kills the girl at once and the others with two. Every hit makes a zombie stand
//   for 1.5 s, so one zombie in the line of fire never reaches the player; three coming from the
//   sides do.
// - Speed of the placed guards, in metres per second: 2.8 to 3.4, near the player's own 3, so a
//   fight cannot simply be outrun; every hit stops a zombie for 1.5 s, which is what lets a
//   player back away while firing. Spawned zombies get theirs from the spawners.
// - Distance: the zombie stops just where its swing reaches the player's body; the girl, whose
//   brain starts her bite at 1.5 m and keeps closing in, stops nearer.
// - Damage: a swinging arm enters the player's body about four times a second, so a war zombie
//   (2.5 a blow) or a "Yaku" (2) at the player's side takes about 9 hit points a second; the
//   girl's bite hurts on every step of contact, 0.2 a step (10 a second). One zombie left alone
//   kills the player in about eleven seconds, three together in under four.
//
// The girl's Name is "zombiegirl", the brain's name for her close-range bite; the spawners then
// give her their speed for an unknown kind, 3.5, between their two ranges for "ZombieGirl".
#include "Layout.h"

namespace scenegen {
namespace {

namespace object = names::object;

struct Limb {
    const char* name;
    const char* joint;
    V3 at;         ///< on the joint as the figure stands in its rest pose (figure space)
    float radius;  ///< metres
};

struct Kind {
    const char* templateName;
    const char* kindName;  ///< Enemy.Name
    const char* mesh;
    float height;  ///< metres
    const char* audio;
    float speed, distance;  ///< metres per second, metres
    int health;
    float damage;  ///< per strike (per step for the girl's bite)
    std::vector<Limb> limbs;
};

const std::vector<Kind>& Kinds() {
    using namespace names::templates;
    // clang-format off
    static const std::vector<Kind> kinds = {
        // template, Name, mesh, height, voice, speed, Distance, Health, damage, limbs
        {WarZombie, "WarZombie", "war_zombie", 1.85f, object::WarZombieAudio, 2.8f, 1.1f, 100, 2.5f,
         {{object::WarZombieRightForeArm, "LowerArm.R", {0.42f, 0.9f, 0.18f}, 0.24f},
          {object::WarZombieLeftForeArm, "LowerArm.L", {-0.42f, 0.9f, 0.18f}, 0.24f}}},
        {Yaku, "Yaku", "yaku", 1.8f, object::YakuAudio, 3.2f, 1.0f, 80, 2,
         {{object::YakuRightForeArm, "LowerArm.R", {0.24f, 0.95f, 0.06f}, 0.22f},
          {object::YakuLeftForeArm, "LowerArm.L", {-0.24f, 0.95f, 0.06f}, 0.22f}}},
        {ZombieGirl, "zombiegirl", "zombie_girl", 1.62f, object::ZombieGirlAudio, 3.4f, 0.8f, 60, 0.2f,
         {{object::ZombieGirlNeck, "Neck", {0, 1.3f, 0.2f}, 0.3f}}},
    };
    // clang-format on
    return kinds;
}

const Kind& KindOf(const std::string& templateName) {
    for (const Kind& k : Kinds())
        if (templateName == k.templateName) return k;
    throw std::runtime_error("no zombie kind " + templateName);
}

// A bar over the head, facing the camera: a dark frame and the red fill that Target scales from
// its left end. Target hides it until the first hit.
J HealthBar(float height) {
    J canvas = Obj(object::HealthCanvas, {0, height + 0.3f, 0});
    AddComp(canvas,
            Comp("Canvas",
                 {{"renderMode", "world"}, {"referenceResolution", Vec2(100, 14)}, {"metresPerUnit", 0.01}}));
    J frame = Obj(object::HealthBarFrame);
    AddComp(frame, Comp("Image", {{"color", Rgba(0.05f, 0.03f, 0.03f, 0.85f)}, {"raycastTarget", false}}));
    AddChild(canvas, frame);
    J fill = Obj(object::HealthImage);
    fill["rect"] = {{"anchorMin", Vec2(0, 0)},
                    {"anchorMax", Vec2(1, 1)},
                    {"pivot", Vec2(0, 0.5f)},
                    {"anchoredPosition", Vec2(2.5f, 0)},
                    {"sizeDelta", Vec2(-5, -5)}};
    AddComp(fill, Comp("Image", {{"color", Rgba(0.9f, 0.12f, 0.08f)}, {"raycastTarget", false}}));
    AddChild(canvas, fill);
    return canvas;
}

}  // namespace

J Zombie(const std::string& templateName, const std::string& name, const std::string& rootPath,
         bool screaming) {
    const Kind& k = KindOf(templateName);
    J z = Obj(name);
    Tag(z, names::tag::Enemy);  // the body's capsule is what every ray meets
    Layer(z, kDefault);
    AddComp(z, Comp("Animator", {{"controller", k.templateName}, {"mesh", k.mesh}}));
    AddComp(z, Mesh(k.mesh, false, true));
    // Heavy drag: the shove of a death (eight times the distance from the player, in metres per
    // second) throws the light body about as far again as it stood, not across the map.
    AddComp(z, Comp("Rigidbody", {{"mass", 80}, {"drag", 6}, {"constraints", 112}}));
    AddComp(z, Capsule(0.35f, k.height, {0, k.height / 2, 0}));
    J brain = Comp("Enemy", {{"speed", Num(k.speed)}, {"Distance", Num(k.distance)}, {"Name", k.kindName}});
    if (screaming) brain["IsScream"] = true;
    AddComp(z, brain);
    AddComp(z,
            Comp("Target", {{"HealthImage",
                             Ref(rootPath + "/" + object::HealthCanvas + "/" + object::HealthImage, "Image")},
                            {"Health", k.health}}));
    // The voice comes first: the brain takes the first audio source below the zombie.
    AddChild(z, AudioChild(k.audio, 0.35f));
    for (const Limb& limb : k.limbs) {
        J h = Obj(limb.name, limb.at);
        Layer(h, kIgnoreRaycast);
        AddComp(h, Sphere(limb.radius, {}, true));
        AddComp(h, Comp("AudioSource", {{"volume", 0.5}}));
        AddComp(h, Comp("EnemyAttack", {{"Damage", Num(k.damage)},
                                        {"Audio", Ref(rootPath + "/" + limb.name, "AudioSource")}}));
        AddComp(h, Comp("JointAttachment", {{"joint", limb.joint}}));
        AddChild(z, h);
    }
    AddChild(z, HealthBar(k.height));
    return z;
}

J SpawnerComponent(const char* type, const std::string& triggerPostion) {
    using namespace names::templates;
    return Comp(type, {{"TriggerPostion", triggerPostion},
                       {"RespawnVfx", TemplateRef(RespawnVfx)},
                       {"WarZombie", TemplateRef(WarZombie)},
                       {"Yaku", TemplateRef(Yaku)},
                       {"ZombieGirl", TemplateRef(ZombieGirl)}});
}

}  // namespace scenegen
