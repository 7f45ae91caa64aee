#include <cmath>

#include "Props.h"

namespace tv::meshgen {
namespace {

// Lit window: warm glass, a sill and a cross of glazing bars, set into a wall facing `normal`.
void Window(MeshBuilder& m, glm::vec3 centre, glm::vec3 normal, glm::vec2 size, Rgb frame) {
    const float yaw = glm::degrees(std::atan2(normal.x, normal.z));
    const glm::mat4 at = Place(centre, {0, yaw, 0});
    m.box(at, {size.x, size.y, 0.06f}, Hex(0xf2c862));
    m.box(at * Place({0, -size.y * 0.5f - 0.04f, 0.04f}), {size.x + 0.16f, 0.07f, 0.14f}, frame);
    m.box(at * Place({0, 0, 0.035f}), {0.05f, size.y, 0.03f}, frame);
    m.box(at * Place({0, 0, 0.035f}), {size.x, 0.05f, 0.03f}, frame);
}

// A pitched roof: two sloping slabs over a gable block, ridge along x.
void PitchedRoof(MeshBuilder& m, float eaveY, float rise, glm::vec2 walls, float overhang, Rgb tiles, Rgb gable) {
    m.wedge(Place({0, eaveY, 0}), {walls.x, rise, walls.y}, gable);
    const float half = walls.y * 0.5f + overhang;
    const float drop = rise * overhang / (walls.y * 0.5f);
    const float run = half, fall = rise + drop;
    const float length = std::sqrt(run * run + fall * fall);
    const float angle = glm::degrees(std::atan2(fall, run));
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 mid(0, eaveY + rise - fall * 0.5f + 0.06f, side * run * 0.5f);
        m.box(Place(mid, {side * angle, 0, 0}), {walls.x + 2 * overhang, 0.1f, length + 0.05f}, tiles * (side > 0 ? 1.0f : 0.9f));
    }
    m.box(Place({0, eaveY + rise + 0.08f, 0}, {45, 0, 0}), {walls.x + 2 * overhang + 0.04f, 0.14f, 0.14f}, tiles * 0.7f);
}

// Small cottage (4 x 4 m, about 3.2 m to the ridge) with a street lamp on its right-front corner.
MeshData LampHouse(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb wall = Hex(0xd9c9a3), wood = Hex(0x5a3d26), stone = Hex(0x7d7870), roof = Hex(0x8c3b2b);
    m.box(Place({0, 0.1f, 0}), {4.2f, 0.2f, 4.2f}, stone);
    m.box(Place({0, 1.25f, 0}), {4.0f, 2.1f, 4.0f}, wall);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) m.box(Place({x * 1.97f, 1.25f, z * 1.97f}), {0.16f, 2.1f, 0.16f}, wood);
    PitchedRoof(m, 2.3f, 0.9f, {4.0f, 4.0f}, 0.3f, roof, wall * 0.95f);
    m.box(Place({1.1f, 3.0f, -0.9f}), {0.45f, 1.3f, 0.45f}, Hex(0x8a5040));
    m.box(Place({1.1f, 3.68f, -0.9f}), {0.55f, 0.08f, 0.55f}, stone);
    // Door on the front (+z) with frame, knob and a step.
    m.box(Place({-0.7f, 1.15f, 2.02f}), {0.9f, 1.9f, 0.08f}, Hex(0x6e4428));
    m.box(Place({-0.7f, 2.15f, 2.04f}), {1.1f, 0.1f, 0.1f}, wood);
    for (float x : {-1.0f, 1.0f}) m.box(Place({-0.7f + x * 0.5f, 1.15f, 2.04f}), {0.1f, 1.95f, 0.1f}, wood);
    m.box(Place({-0.38f, 1.15f, 2.08f}), {0.06f, 0.06f, 0.06f}, Hex(0xd8b040));
    m.box(Place({-0.7f, 0.1f, 2.3f}), {1.2f, 0.2f, 0.5f}, stone * 1.1f);
    Window(m, {0.9f, 1.45f, 2.01f}, {0, 0, 1}, {0.9f, 0.8f}, wood);
    Window(m, {2.01f, 1.45f, 0.0f}, {1, 0, 0}, {1.0f, 0.8f}, wood);
    Window(m, {-2.01f, 1.45f, 0.0f}, {-1, 0, 0}, {1.0f, 0.8f}, wood);
    Window(m, {0.0f, 1.45f, -2.01f}, {0, 0, -1}, {1.0f, 0.8f}, wood);
    // Street lamp beside the door: base, pole, an arm reaching over the path, a glowing head.
    const Rgb iron = Hex(0x2c3034);
    const glm::vec3 foot(2.7f, 0, 2.6f);
    m.prism(Place(foot), 6, 0.14f, 0.1f, 0.35f, iron);
    m.prism(Place(foot), 6, 0.05f, 0.045f, 3.3f, iron);
    m.box(Place(foot + glm::vec3(-0.3f, 3.22f, 0)), {0.65f, 0.05f, 0.05f}, iron);
    m.taperedBox(Place(foot + glm::vec3(-0.55f, 3.0f, 0)), {0.12f, 0.12f}, {0.3f, 0.3f}, 0.18f, Hex(0xfff0b0));
    m.taperedBox(Place(foot + glm::vec3(-0.55f, 3.18f, 0)), {0.34f, 0.34f}, {0.06f, 0.06f}, 0.14f, iron);
    return m.finish();
}

// Fortified refuge, 10 x 10 m and 5 m tall, open doorway in the middle of the +z wall.
// The gate mesh uses the same origin, so both are placed with one transform.
constexpr float kSafeHalf = 5.0f, kWall = 0.4f, kWallHeight = 4.3f;
constexpr float kDoorHalfWidth = 1.2f, kDoorHeight = 2.8f;

MeshData SafeHouse(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb concrete = Hex(0x8c8a82), dark = Hex(0x5e5c56), plank = Hex(0x7a5a3a), rust = Hex(0x8a4a2a),
              sand = Hex(0xb8a478);
    const float h = kWallHeight, inner = kSafeHalf - kWall;
    m.box(Place({0, 0.05f, 0}), {2 * inner, 0.1f, 2 * inner}, Hex(0x6a6660));
    m.box(Place({0, h * 0.5f, -kSafeHalf + kWall * 0.5f}), {2 * kSafeHalf, h, kWall}, concrete);
    for (float x : {-1.0f, 1.0f})
        m.box(Place({x * (kSafeHalf - kWall * 0.5f), h * 0.5f, 0}), {kWall, h, 2 * inner}, concrete * 0.96f);
    const float segment = kSafeHalf - kDoorHalfWidth;
    for (float x : {-1.0f, 1.0f})
        m.box(Place({x * (kDoorHalfWidth + segment * 0.5f), h * 0.5f, kSafeHalf - kWall * 0.5f}), {segment, h, kWall},
              concrete);
    m.box(Place({0, (kDoorHeight + h) * 0.5f, kSafeHalf - kWall * 0.5f}), {2 * kDoorHalfWidth, h - kDoorHeight, kWall},
          concrete * 0.98f);
    // Roof slab with a parapet and merlons along the top.
    m.box(Place({0, h + 0.15f, 0}), {2 * kSafeHalf + 0.1f, 0.3f, 2 * kSafeHalf + 0.1f}, dark);
    for (float side : {-1.0f, 1.0f}) {
        m.box(Place({0, h + 0.5f, side * (kSafeHalf - 0.15f)}), {2 * kSafeHalf + 0.1f, 0.4f, 0.3f}, concrete);
        m.box(Place({side * (kSafeHalf - 0.15f), h + 0.5f, 0}), {0.3f, 0.4f, 2 * kSafeHalf - 0.5f}, concrete);
        for (float t : {-0.6f, 0.6f}) {
            m.box(Place({t * kSafeHalf, h + 0.85f, side * (kSafeHalf - 0.15f)}), {0.9f, 0.3f, 0.32f}, concrete * 1.04f);
            m.box(Place({side * (kSafeHalf - 0.15f), h + 0.85f, t * kSafeHalf}), {0.32f, 0.3f, 0.9f}, concrete * 1.04f);
        }
    }
    // Boarded-up windows on the sides and back, and rusty plates bolted on the front.
    auto boards = [&](glm::vec3 c, float yaw) {
        const glm::mat4 at = Place(c, {0, yaw, 0});
        m.box(at, {1.3f, 1.0f, 0.05f}, Hex(0x24221e));
        m.box(at * Place({0, 0.2f, 0.05f}, {0, 0, 12}), {1.6f, 0.2f, 0.06f}, plank);
        m.box(at * Place({0, -0.2f, 0.05f}, {0, 0, -9}), {1.6f, 0.2f, 0.06f}, plank * 0.9f);
    };
    for (float t : {-2.2f, 2.2f}) {
        boards({t, 2.2f, -kSafeHalf - 0.01f}, 180);
        boards({-kSafeHalf - 0.01f, 2.2f, t}, -90);
        boards({kSafeHalf + 0.01f, 2.2f, t}, 90);
    }
    for (float x : {-1.0f, 1.0f}) m.box(Place({x * 3.1f, 2.1f, kSafeHalf + 0.02f}, {0, 0, x * 4.0f}), {1.4f, 1.6f, 0.05f}, rust);
    // Sandbag walls either side of the entrance.
    for (float x : {-1.0f, 1.0f})
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 2; ++i)
                m.box(Place({x * (1.9f + 0.75f * float(i) + 0.35f * float(row)), 0.16f + 0.3f * float(row), kSafeHalf + 0.55f},
                            {0, 5.0f * float(i - row), 0}),
                      {0.72f, 0.3f, 0.45f}, sand * (row ? 1.0f : 0.92f));
    return m.finish();
}

// Heavy double gate that closes the safe house doorway: frame posts, a beam and two barred leaves.
MeshData SafeHouseGate(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb steel = Hex(0x3e4448), wood = Hex(0x6e4c2e);
    const float z = kSafeHalf - kWall * 0.5f;
    for (float x : {-1.0f, 1.0f})
        m.box(Place({x * (kDoorHalfWidth + 0.1f), kDoorHeight * 0.5f + 0.1f, z}), {0.22f, kDoorHeight + 0.2f, kWall + 0.2f}, steel);
    m.box(Place({0, kDoorHeight + 0.15f, z}), {2 * kDoorHalfWidth + 0.45f, 0.3f, kWall + 0.22f}, steel * 0.9f);
    for (float x : {-1.0f, 1.0f}) {
        const float cx = x * kDoorHalfWidth * 0.5f;
        m.box(Place({cx, kDoorHeight * 0.5f, z}), {kDoorHalfWidth - 0.04f, kDoorHeight - 0.04f, 0.1f}, wood);
        for (float y : {0.5f, 1.4f, 2.3f})
            m.box(Place({cx, y, z + 0.07f}), {kDoorHalfWidth - 0.1f, 0.12f, 0.05f}, steel);
        m.box(Place({cx, 1.4f, z + 0.06f}, {0, 0, x * 62.0f}), {2.2f, 0.1f, 0.04f}, wood * 0.8f);
        m.box(Place({x * 0.12f, 1.3f, z + 0.12f}), {0.05f, 0.3f, 0.06f}, Hex(0xa09a80));
    }
    return m.finish();
}

// A 3 m section of picket fence along x, centred on the origin.
MeshData Fence(std::uint32_t seed) {
    MeshBuilder m(seed);
    Random random(seed);
    const Rgb wood = Hex(0x9a7a52);
    for (float x : {-1.45f, 0.0f, 1.45f}) {
        m.box(Place({x, 0.6f, 0}), {0.1f, 1.2f, 0.1f}, wood * 0.8f);
        m.taperedBox(Place({x, 1.2f, 0}), {0.12f, 0.12f}, {0.0f, 0.0f}, 0.08f, wood * 0.75f);
    }
    for (float y : {0.35f, 0.85f}) m.box(Place({0, y, 0.07f}), {3.0f, 0.08f, 0.04f}, wood * 0.85f);
    for (int i = 0; i < 12; ++i) {
        const float x = -1.375f + 0.25f * float(i);
        const float height = 0.95f + random.uniform(-0.05f, 0.05f);
        const Rgb shade = wood * random.uniform(0.9f, 1.1f);
        const glm::mat4 at = Place({x, 0.05f, 0.105f}, {0, 0, random.uniform(-2.0f, 2.0f)});
        m.taperedBox(at, {0.1f, 0.025f}, {0.1f, 0.025f}, height, shade);
        m.taperedBox(at * Place({0, height, 0}), {0.1f, 0.025f}, {0.0f, 0.025f}, 0.07f, shade);
    }
    return m.finish();
}

// Wooden crate, 1 m cube standing on the origin, with framed edges and cross braces.
MeshData Crate(std::uint32_t seed) {
    MeshBuilder m(seed);
    const Rgb boards = Hex(0xa8824e), frame = Hex(0x7a5a32);
    m.box(Place({0, 0.5f, 0}), glm::vec3(0.96f), boards);
    for (float a : {-0.46f, 0.46f})
        for (float b : {-0.46f, 0.46f}) {
            m.box(Place({a, 0.5f, b}), {0.09f, 1.0f, 0.09f}, frame);
            m.box(Place({0, 0.5f + a, b}), {1.0f, 0.09f, 0.09f}, frame * 0.95f);
            m.box(Place({a, 0.5f + b, 0}), {0.09f, 0.09f, 1.0f}, frame * 0.9f);
        }
    for (float side : {-1.0f, 1.0f}) {
        m.box(Place({0, 0.5f, side * 0.49f}, {0, 0, 45}), {1.2f, 0.08f, 0.04f}, frame);
        m.box(Place({side * 0.49f, 0.5f, 0}, {-45, 0, 0}), {0.04f, 0.08f, 1.2f}, frame);
    }
    return m.finish();
}

}  // namespace

std::vector<MeshRecipe> BuildingRecipes() {
    return {
        {"lamp_house", false, LampHouse, 600}, {"safe_house", false, SafeHouse, 600}, {"safe_house_gate", false, SafeHouseGate, 300},
        {"fence", false, Fence, 400},          {"crate", false, Crate, 300},
    };
}

}  // namespace tv::meshgen
