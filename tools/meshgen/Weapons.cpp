/*
 * Builds the two held guns out of boxes, tapered boxes and round segments, and offers them as
 * named recipes. Each builder fills its own MeshBuilder and returns what finish() gives, so the
 * guns share no state. The parts are placed by fixed numbers in the gun's frame, so moving or
 * resizing one leaves its neighbours where they were.
 */
#include "Props.h"

namespace tv::meshgen {
namespace {

// Held weapons point along +z with the origin in the grip, where the hand closes.

MeshData Pistol(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb steel = Hex(0x2c2e32), grip = Hex(0x4a3424);
    m.box(Place({0, 0.075f, 0.06f}), {0.032f, 0.035f, 0.2f}, steel);
    m.box(Place({0, 0.048f, 0.07f}), {0.028f, 0.025f, 0.15f}, steel * 0.85f);
    // The first box reaches z = 0.06 + 0.2 / 2 = 0.16, so this tube starts inside it and shows
    // 0.015 of muzzle.
    m.segment({0, 0.07f, 0.15f}, {0, 0.07f, 0.175f}, 6, 0.009f, 0.009f, steel * 0.6f);
    m.taperedBox(Place({0, -0.075f, 0.018f}, {-14, 0, 0}), {0.03f, 0.042f}, {0.03f, 0.046f}, 0.115f, grip);
    m.box(Place({0, 0.02f, 0.045f}), {0.008f, 0.012f, 0.05f}, steel * 0.7f);
    m.box(Place({0, 0.094f, 0.145f}), {0.006f, 0.008f, 0.008f}, steel * 1.4f);
    m.box(Place({0, 0.094f, -0.025f}), {0.02f, 0.008f, 0.008f}, steel * 1.4f);
    return m.finish();
}

MeshData Shotgun(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb steel = Hex(0x2e3034), wood = Hex(0x7a4e2a);
    m.box(Place({0, 0.05f, 0.06f}), {0.045f, 0.07f, 0.22f}, steel);
    // Both tubes start at z = 0.17, the front of the receiver (0.06 + 0.22 / 2), so no gap opens
    // there.
    m.segment({0, 0.07f, 0.17f}, {0, 0.07f, 0.62f}, 8, 0.013f, 0.013f, steel * 0.9f);
    m.segment({0, 0.04f, 0.17f}, {0, 0.04f, 0.54f}, 6, 0.012f, 0.012f, steel * 0.8f);
    m.taperedBox(Place({0, 0.045f, 0.32f}, {90, 0, 0}), {0.045f, 0.05f}, {0.04f, 0.045f}, 0.17f, wood);
    m.taperedBox(Place({0, -0.06f, -0.01f}, {-18, 0, 0}), {0.035f, 0.05f}, {0.038f, 0.055f}, 0.1f, wood * 0.95f);
    // Stock from the back of the receiver down to a broad butt plate.
    m.taperedBox(Place({0, 0.05f, -0.05f}, {-96, 0, 0}), {0.04f, 0.05f}, {0.045f, 0.12f}, 0.25f, wood, {0, -0.03f});
    m.box(Place({0, 0.01f, -0.305f}, {-6, 0, 0}), {0.05f, 0.13f, 0.02f}, Hex(0x1a1a1a));
    m.box(Place({0, 0.01f, 0.03f}), {0.01f, 0.03f, 0.05f}, steel * 0.7f);
    m.box(Place({0, 0.087f, 0.6f}), {0.006f, 0.012f, 0.01f}, Hex(0xd0d0d0));
    return m.finish();
}

}  // namespace

// The scene asks for these meshes by name, as in Mesh("shotgun"), so a rename must be made there
// too.
std::vector<MeshRecipe> WeaponRecipes() { return {{"pistol", false, Pistol, 200}, {"shotgun", false, Shotgun, 250}}; }

}  // namespace tv::meshgen
