#include <array>

#include "Props.h"

namespace tv::meshgen {
namespace {

const Rgb kBark = Hex(0x5e4028);

// Four stacked cones, each a little off-centre and askew so no two pines look printed.
MeshData TreePine(std::uint32_t seed) {
    MeshBuilder m(seed);
    Random random(seed);
    m.prism(Place({0, 0, 0}), 6, 0.2f, 0.12f, 1.4f, kBark);
    const struct { float y, radius, height; } tiers[] = {{0.9f, 1.45f, 1.7f}, {1.8f, 1.15f, 1.5f}, {2.65f, 0.85f, 1.3f},
                                                         {3.4f, 0.55f, 1.1f}};
    Rgb needles = Hex(0x2f5e34);
    for (const auto& t : tiers) {
        const glm::vec3 at(random.uniform(-0.05f, 0.05f), t.y, random.uniform(-0.05f, 0.05f));
        m.cone(Place(at, {random.uniform(-4, 4), random.uniform(0, 60), random.uniform(-4, 4)}), 9, t.radius, t.height,
               needles);
        needles *= 1.07f;
    }
    return m.finish();
}

// Broad-leaf tree: a trunk that forks into two boughs under three lumpy crowns.
MeshData TreeRound(std::uint32_t seed) {
    MeshBuilder m(seed);
    m.prism(Place({0, 0, 0}), 6, 0.22f, 0.15f, 2.0f, kBark);
    m.segment({0, 1.6f, 0}, {0.7f, 2.6f, 0.2f}, 5, 0.1f, 0.06f, kBark * 0.9f);
    m.segment({0, 1.7f, 0}, {-0.6f, 2.7f, -0.3f}, 5, 0.1f, 0.06f, kBark * 0.9f);
    m.icosphere(Place({0.0f, 3.3f, 0.0f}, {0, 0, 0}, {1.0f, 0.85f, 1.0f}), 1.35f, Hex(0x4a8a3a), 0.12f);
    m.icosphere(Place({0.85f, 2.8f, 0.3f}), 0.85f, Hex(0x3f7f34), 0.14f);
    m.icosphere(Place({-0.8f, 2.9f, -0.35f}), 0.9f, Hex(0x559840), 0.14f);
    return m.finish();
}

MeshData Bush(std::uint32_t seed) {
    MeshBuilder m(seed);
    m.icosphere(Place({0, 0.38f, 0}, {0, 0, 0}, {1.0f, 0.8f, 1.0f}), 0.55f, Hex(0x3e7a30), 0.15f);
    m.icosphere(Place({0.45f, 0.3f, 0.15f}, {0, 0, 0}, {1.0f, 0.8f, 1.0f}), 0.4f, Hex(0x4a8a38), 0.15f);
    m.icosphere(Place({-0.4f, 0.28f, -0.1f}, {0, 0, 0}, {1.0f, 0.8f, 1.0f}), 0.38f, Hex(0x34702a), 0.15f);
    return m.finish();
}

MeshData Rock(std::uint32_t seed) {
    MeshBuilder m(seed, 0.1f);
    m.icosphere(Place({0, 0.22f, 0}, {0, 25, 8}, {1.2f, 0.65f, 1.0f}), 0.45f, Hex(0x86847e), 0.2f);
    return m.finish();
}

// A boulder big enough to hide behind, with a smaller one leaning on it and a little moss.
MeshData RockLarge(std::uint32_t seed) {
    MeshBuilder m(seed, 0.1f);
    m.icosphere(Place({0, 0.9f, 0}, {0, 10, 5}, {1.3f, 0.8f, 1.0f}), 1.4f, Hex(0x7c7a74), 0.18f);
    m.icosphere(Place({1.3f, 0.45f, 0.6f}, {0, 40, -10}, {1.1f, 0.7f, 1.0f}), 0.75f, Hex(0x8a8880), 0.2f);
    m.icosphere(Place({-0.2f, 1.85f, -0.1f}, {0, 0, 0}, {1.4f, 0.25f, 1.1f}), 0.6f, Hex(0x5a7440), 0.15f);
    return m.finish();
}

// 10 x 10 m of grass on 1 m facets, a few soft bumps inside; the rim stays flat so tiles meet.
MeshData GroundTile(std::uint32_t seed) {
    MeshBuilder m(seed, 0.08f);
    Random random(seed);
    constexpr int n = 10;
    std::array<std::array<float, n + 1>, n + 1> height{};
    for (int bump = 0; bump < 6; ++bump) {
        const int i = 1 + int(random.next() % (n - 1)), j = 1 + int(random.next() % (n - 1));
        height[i][j] += random.uniform(0.08f, 0.25f);
    }
    auto corner = [&](int i, int j) { return glm::vec3(float(i) - n * 0.5f, height[i][j], float(j) - n * 0.5f); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const Rgb grass = Hex(0x5a8c3a) * random.uniform(0.92f, 1.08f);
            m.polygon({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)}, {0, 1, 0}, grass);
            m.polygon({corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)}, {0, 1, 0}, grass);
        }
    return m.finish();
}

// 10 m of the ground's rim seen from outside: a rock face along x at z = 0 that faces +z and
// drops from the grass at y = 0 to 12 m below, for map edges and the walls of holes. The ends
// stay straight so segments meet; in between the face juts and recedes a little.
MeshData Cliff(std::uint32_t seed) {
    MeshBuilder m(seed, 0.1f);
    Random random(seed);
    const float xs[] = {-5.0f, -2.5f, 0.0f, 2.5f, 5.0f};
    const float ys[] = {0.0f, -0.4f, -3.5f, -7.5f, -12.0f};
    const Rgb bands[] = {Hex(0x4f7d33), Hex(0x6b4f36), Hex(0x736d64), Hex(0x5d5852)};
    float z[5][5];
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) z[i][j] = (i == 0 || i == 4 || j == 0) ? 0.0f : -random.uniform(0.05f, 0.45f);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 a(xs[i], ys[j], z[i][j]), b(xs[i + 1], ys[j], z[i + 1][j]);
            const glm::vec3 c(xs[i + 1], ys[j + 1], z[i + 1][j + 1]), d(xs[i], ys[j + 1], z[i][j + 1]);
            m.polygon({a, b, c}, {0, 0, 1}, bands[j]);
            m.polygon({a, c, d}, {0, 0, 1}, bands[j]);
        }
    return m.finish();
}

}  // namespace

std::vector<MeshRecipe> NatureRecipes() {
    return {
        {"tree_pine", false, TreePine, 300}, {"tree_round", false, TreeRound, 300},   {"bush", false, Bush, 300},
        {"rock", false, Rock, 200},          {"rock_large", false, RockLarge, 400}, {"ground_tile", false, GroundTile, 300},
        {"cliff", false, Cliff, 100},
    };
}

}  // namespace tv::meshgen
