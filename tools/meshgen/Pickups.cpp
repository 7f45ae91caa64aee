/*
 * Models small pickup props by joining convex primitives. Each function starts its own MeshBuilder
 * from the seed, adds coloured parts at fixed positions in metres above y = 0, and returns what
 * finish() hands back. Labels, rims and hoops are separate solids that stand slightly proud of the
 * body beneath them. PickupRecipes pairs a name with each builder function so the props can join
 * the combined list.
 */
#include <cmath>

#include "Props.h"

namespace tv::meshgen {
namespace {

// Red explosive barrel, 0.6 m across and 0.9 m tall, steel rims and a middle band and a hazard diamond.
MeshData Barrel(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb red = Hex(0xc42a1c), steel = Hex(0x3c3c3e);
    m.prism(Place({0, 0, 0}), 10, 0.29f, 0.29f, 0.9f, red);
    // Each hoop is 15 mm wider in radius than the body, and the top one ends at 0.86 + 0.04 = 0.9,
    // level with the barrel's top.
    for (float y : {0.02f, 0.43f, 0.86f}) m.prism(Place({0, y, 0}), 10, 0.305f, 0.305f, 0.04f, steel);
    m.prism(Place({0.12f, 0.9f, 0.05f}), 6, 0.04f, 0.04f, 0.025f, steel * 1.3f);
    m.box(Place({0, 0.62f, 0.285f}, {0, 0, 45}), {0.16f, 0.16f, 0.02f}, Hex(0xf0c020));
    // Its front at 0.296 + 0.005 = 0.301 clears the yellow plate's at 0.285 + 0.01 = 0.295; a
    // shared plane would flicker.
    m.box(Place({0, 0.62f, 0.296f}, {0, 0, 45}), {0.06f, 0.06f, 0.01f}, Hex(0x141414));
    return m.finish();
}

// Green glass bottle of tonic, 0.35 m, white label with a red cross on both faces.
MeshData Tonic(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb glass = Hex(0x2ea84e);
    m.prism(Place({0, 0, 0}), 8, 0.07f, 0.07f, 0.2f, glass);
    // The sections stack: each starts at the previous one's y plus its height (0.2 + 0.06 = 0.26,
    // then 0.32), so changing one height means moving everything above it.
    m.prism(Place({0, 0.2f, 0}), 8, 0.07f, 0.026f, 0.06f, glass * 1.05f);
    m.prism(Place({0, 0.26f, 0}), 8, 0.026f, 0.026f, 0.06f, glass * 1.1f);
    m.prism(Place({0, 0.32f, 0}), 8, 0.031f, 0.031f, 0.03f, Hex(0xe0c050));
    m.prism(Place({0, 0.05f, 0}), 8, 0.073f, 0.073f, 0.11f, Hex(0xf2f0e8));
    for (float side : {-1.0f, 1.0f}) {
        m.box(Place({0, 0.105f, side * 0.072f}), {0.06f, 0.02f, 0.01f}, Hex(0xd02020));
        m.box(Place({0, 0.105f, side * 0.072f}), {0.02f, 0.06f, 0.01f}, Hex(0xd02020));
    }
    return m.finish();
}

// A round with a casing and a tip, standing on `base`.
void Round(MeshBuilder& m, glm::vec3 base, float radius, float casing, float tip, Rgb shell, Rgb head) {
    m.prism(Place(base), 6, radius, radius, casing, shell);
    m.cone(Place(base + glm::vec3(0, casing, 0)), 6, radius, tip, head);
}

MeshData AmmoPistol(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb box = Hex(0xe8c020);
    m.box(Place({0, 0.06f, 0}), {0.2f, 0.12f, 0.14f}, box);
    m.box(Place({0, 0.115f, 0}), {0.205f, 0.02f, 0.145f}, box * 0.8f);
    m.box(Place({0, 0.06f, 0.071f}), {0.14f, 0.04f, 0.01f}, Hex(0x1e1e1e));
    // The base at 0.12 is the carton's top but lies 5 mm under the lid's, 0.125, so no gap shows
    // below the rounds.
    for (float x : {-0.05f, 0.0f, 0.05f}) Round(m, {x, 0.12f, 0.02f}, 0.012f, 0.03f, 0.02f, Hex(0xc89a3a), Hex(0xb0602a));
    return m.finish();
}

MeshData AmmoShotgun(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb box = Hex(0xb82222);
    m.box(Place({0, 0.08f, 0}), {0.32f, 0.16f, 0.2f}, box);
    m.box(Place({0, 0.155f, 0}), {0.325f, 0.02f, 0.205f}, box * 0.75f);
    m.box(Place({0, 0.08f, 0.101f}), {0.2f, 0.07f, 0.01f}, Hex(0xf0f0f0));
    m.box(Place({0, 0.08f, 0.107f}), {0.12f, 0.02f, 0.01f}, box);
    for (float x : {-0.09f, -0.03f, 0.03f, 0.09f}) {
        m.prism(Place({x, 0.16f, 0.03f}), 6, 0.024f, 0.024f, 0.015f, Hex(0xd0a040));
        m.prism(Place({x, 0.175f, 0.03f}), 6, 0.021f, 0.021f, 0.05f, Hex(0xd83030));
    }
    return m.finish();
}

// A glowing fist inside a ring of flame points, hovering about 0.3 m up.
MeshData PowerAttack(std::uint32_t seed) {
    MeshBuilder m(seed, 0.1f);
    const Rgb glow = Hex(0xff8a1e), hot = Hex(0xffd24a);
    const glm::vec3 c(0, 0.32f, 0);
    m.box(Place(c + glm::vec3(0, -0.02f, 0)), {0.16f, 0.13f, 0.12f}, glow);
    for (int i = 0; i < 4; ++i)
        m.box(Place(c + glm::vec3(-0.06f + 0.04f * float(i), 0.055f, 0.02f)), {0.038f, 0.05f, 0.1f}, hot);
    m.box(Place(c + glm::vec3(-0.085f, 0.0f, 0.04f), {0, 0, -20}), {0.04f, 0.09f, 0.05f}, hot * 0.95f);
    m.box(Place(c + glm::vec3(0, -0.12f, 0)), {0.11f, 0.08f, 0.1f}, glow * 0.9f);
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 36 degrees close the ring. At 0 the point goes straight up; turning the
        // cone by -a about z tips its axis onto `out`, so every flame points away from the fist.
        const float a = float(i) * 36.0f;
        const glm::vec3 out(std::sin(glm::radians(a)), std::cos(glm::radians(a)), 0);
        m.cone(Place(c + out * 0.15f, {0, 0, -a}), 4, 0.03f, 0.1f + 0.03f * float(i % 2), i % 2 ? hot : glow);
    }
    m.icosphere(Place(c, {0, 0, 0}, {1, 1, 0.35f}), 0.17f, glow * 0.75f);
    return m.finish();
}

}  // namespace

std::vector<MeshRecipe> PickupRecipes() {
    return {
        {"barrel", false, Barrel, 200},          {"tonic", false, Tonic, 200},
        {"ammo_pistol", false, AmmoPistol, 200}, {"ammo_shotgun", false, AmmoShotgun, 250},
        {"power_attack", false, PowerAttack, 300},
    };
}

}  // namespace tv::meshgen
