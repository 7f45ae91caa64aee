// The ground with its rim and holes, what stands on it, and the level set-up's holders.
#include <cmath>
#include <string>

#include "Layout.h"

namespace scenegen {
namespace {

struct Cell {
    int i, j;
};

// Holes a cell or two wide, all outside the play and tool areas and out of reach of a mission's
// spawn rectangle (beyond 68 m in x or z), and bays cut into the rim.
constexpr Cell kMissing[] = {
    {17, 16}, {17, 17},            // north-east hole
    {2, 8},   {2, 9},              // west hole
    {9, 2},   {10, 2},             // south hole
    {13, 17},                      // north hole
    {17, 6},                       // east hole
    {2, 17},  {3, 17},             // north-west hole
    {0, 0},   {1, 0},   {0, 1},    // south-west corner
    {19, 19}, {19, 18}, {18, 19},  // north-east corner
    {19, 0},  {0, 19},             // the other corners
    {0, 12},  {0, 13},             // bays in the rim
    {8, 19},  {9, 19},   {19, 9}, {19, 10}, {5, 0}, {6, 0},
};

float Centre(int i) { return GroundPlan::CellMin(i) + kCell / 2; }

std::string Num(int n) { return std::to_string(n); }

// Grass tiles: 20 m where four cells make an aligned square, 10 m elsewhere. Flattened, so the
// ground's gentle bumps stay below a boot's height above the flat collider.
J Tiles(const GroundPlan& plan) {
    J tiles = Obj("Tiles");
    bool done[kCells][kCells] = {};
    int n = 0;
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            if (done[i][j] || !plan.Solid(i, j)) continue;
            const bool big = i % 2 == 0 && j % 2 == 0 && plan.Solid(i + 1, j) && plan.Solid(i, j + 1) && plan.Solid(i + 1, j + 1);
            const int span = big ? 2 : 1;
            for (int a = 0; a < span; ++a)
                for (int b = 0; b < span; ++b) done[i + a][j + b] = true;
            const float s = static_cast<float>(span);
            const float x = GroundPlan::CellMin(i) + kCell * s / 2, z = GroundPlan::CellMin(j) + kCell * s / 2;
            J tile = Obj("Tile " + Num(++n), {x, 0, z}, {0, static_cast<float>((i * 7 + j * 3) % 4) * 90, 0}, {s, 0.4f, s});
            Layer(tile, kGround);
            AddComp(tile, Mesh("ground_tile", true));
            AddChild(tiles, tile);
        }
    return tiles;
}

struct Rect {
    int i0, j0, i1, j1;  // cells, inclusive
};

// Solid cells merged greedily into rectangles: few colliders and trigger volumes for the ground.
std::vector<Rect> SolidRects(const GroundPlan& plan) {
    std::vector<Rect> out;
    bool used[kCells][kCells] = {};
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            if (used[i][j] || !plan.Solid(i, j)) continue;
            int i1 = i;
            while (plan.Solid(i1 + 1, j) && !used[i1 + 1][j]) ++i1;
            int j1 = j;
            for (bool grow = true; grow;) {
                for (int a = i; a <= i1; ++a) grow = grow && plan.Solid(a, j1 + 1) && !used[a][j1 + 1];
                if (grow) ++j1;
            }
            for (int a = i; a <= i1; ++a)
                for (int b = j; b <= j1; ++b) used[a][b] = true;
            out.push_back({i, j, i1, j1});
        }
    return out;
}

J RectBox(const Rect& r, float y, float height, bool trigger) {
    const float x0 = GroundPlan::CellMin(r.i0), x1 = GroundPlan::CellMin(r.i1 + 1);
    const float z0 = GroundPlan::CellMin(r.j0), z1 = GroundPlan::CellMin(r.j1 + 1);
    return Box({x1 - x0, height, z1 - z0}, {(x0 + x1) / 2, y, (z0 + z1) / 2}, trigger);
}

// A rock face on every side of solid ground that drops away.
J Cliffs(const GroundPlan& plan) {
    J cliffs = Obj("Cliffs");
    int n = 0;
    struct Side {
        int di, dj;
        float yaw;
    };
    const Side sides[] = {{0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}};
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            if (!plan.Solid(i, j)) continue;
            for (const Side& s : sides) {
                if (plan.Solid(i + s.di, j + s.dj)) continue;
                const float x = Centre(i) + static_cast<float>(s.di) * kCell / 2, z = Centre(j) + static_cast<float>(s.dj) * kCell / 2;
                J cliff = Obj("Cliff " + Num(++n), {x, 0, z}, {0, s.yaw, 0});
                Layer(cliff, kGround);
                AddComp(cliff, Mesh("cliff", true));
                AddChild(cliffs, cliff);
            }
        }
    return cliffs;
}

J Ground(const GroundPlan& plan) {
    J ground = Obj(names::object::Ground);
    // The trigger volumes (zones, limbs, fists, burn zones) have nothing to say to the ground:
    // kept apart, the ground under every zombie's hands and every barrel's fire costs nothing.
    AddComp(ground, Comp("LayerCollisions", {{"ignore", {kIgnoreRaycast, kGround}}}));
    AddChild(ground, Tiles(plan));
    AddChild(ground, Cliffs(plan));

    // What the feet stand on: thick boxes, so nothing falling fast passes through.
    J colliders = Obj(names::object::GroundColliders);
    Layer(colliders, kGround);
    int n = 0;
    for (const Rect& r : SolidRects(plan)) {
        J c = Obj("GroundCollider " + Num(++n));
        Layer(c, kGround);
        AddComp(c, RectBox(r, -2, 4, false));
        AddChild(colliders, c);
    }
    AddChild(ground, colliders);

    // Volumes over the walkable ground: leaving one (walking off an edge, into a hole) makes the
    // player check whether it is falling.
    J checks = Obj("GroundChecks");
    n = 0;
    for (const Rect& r : SolidRects(plan)) {
        J c = Obj("GroundCheck " + Num(++n));
        Tag(c, names::tag::GroundCheck);
        Layer(c, kIgnoreRaycast);
        AddComp(c, RectBox(r, 0.4f, 1.2f, true));
        AddComp(c, Comp("GroundCheck"));
        AddChild(checks, c);
    }
    AddChild(ground, checks);

    // Volumes below the rim: what drops into them falls (the player), dies (a zombie) or is put
    // back (a person).
    J falls = Obj("FallTriggers");
    n = 0;
    auto fall = [&](float x, float z, float w, float d) {
        J t = Obj("GroundObjTrigger " + Num(++n), {x, -4, z});
        Tag(t, names::tag::GroundObjTrigger);
        Layer(t, kIgnoreRaycast);
        AddComp(t, Box({w, 5, d}, {}, true));
        AddComp(t, Comp("GroundObjTrigger"));
        AddChild(falls, t);
    };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i)
            if (!plan.Solid(i, j)) fall(Centre(i), Centre(j), kCell, kCell);
    const float out = kMapHalf + 10, span = 2 * kMapHalf + 40;
    fall(0, out, span, 20);
    fall(0, -out, span, 20);
    fall(out, 0, 20, span);
    fall(-out, 0, 20, span);
    AddChild(ground, falls);

    // The abyss floor, dim and far below, so a fall ends somewhere and the holes look deep.
    J abyss = Obj("Abyss", {0, -kAbyssDepth, 0});
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b) {
            J floor = Obj("Floor " + Num((a + 1) * 3 + b + 2), {160.0f * static_cast<float>(a), 0, 160.0f * static_cast<float>(b)},
                          {}, {16, 0.6f, 16});
            J mesh = Mesh("ground_tile", true);
            mesh["color"] = Rgba(0.42f, 0.4f, 0.34f);
            Layer(floor, kGround);
            AddComp(floor, mesh);
            AddChild(abyss, floor);
        }
    J abyssCollider = Obj("AbyssCollider");
    Layer(abyssCollider, kGround);
    AddComp(abyssCollider, Box({480, 2, 480}, {0, -1, 0}));
    AddChild(abyss, abyssCollider);
    J abyssTrigger = Obj("GroundObjTrigger Abyss");
    Tag(abyssTrigger, names::tag::GroundObjTrigger);
    Layer(abyssTrigger, kIgnoreRaycast);
    AddComp(abyssTrigger, Box({480, 3, 480}, {0, 1, 0}, true));
    AddComp(abyssTrigger, Comp("GroundObjTrigger"));
    AddChild(abyss, abyssTrigger);
    AddChild(ground, abyss);
    return ground;
}

J WorldPosition() {
    namespace object = names::object;
    J w = Obj(object::WorldPosition);
    Corners(w, object::Cube1, object::Cube2, object::Cube3, kPlayHalf);
    Corners(w, object::CubeTool1, object::CubeTool2, object::CubeTool3, kToolHalf);
    return w;
}

// Spots on the ground kept apart from each other, drawn in a fixed order.
class Scatter {
public:
    Scatter(const GroundPlan& plan, std::uint32_t seed) : plan_(plan), rng_(seed) {}
    Rng& rng() { return rng_; }
    /// A free spot at least `spacing` from the others; `openness` is the chance of keeping a spot
    /// inside the play area (so paths stay open there). False when none was found.
    bool Take(float spacing, float openness, float& x, float& z) {
        for (int tries = 0; tries < 200; ++tries) {
            x = rng_.Uniform(-kMapHalf + 3, kMapHalf - 3);
            z = rng_.Uniform(-kMapHalf + 3, kMapHalf - 3);
            if (!OnSolidGround(plan_, x, z, 3)) continue;
            const bool inside = std::fabs(x) < kPlayHalf && std::fabs(z) < kPlayHalf;
            if (inside && rng_.Uniform(0, 1) > openness) continue;
            bool clear = true;
            for (const V3& p : taken_)
                if ((p.x - x) * (p.x - x) + (p.z - z) * (p.z - z) < spacing * spacing) clear = false;
            if (!clear) continue;
            taken_.push_back({x, 0, z});
            return true;
        }
        return false;
    }
    void Reserve(float x, float z) { taken_.push_back({x, 0, z}); }

private:
    const GroundPlan& plan_;
    Rng rng_;
    std::vector<V3> taken_;
};

J Obstacle(const std::string& name, const std::string& mesh, float x, float z, float yaw, float scale, J collider) {
    J o = Obj(name, {x, 0, z}, {0, yaw, 0}, {scale, scale, scale});
    Tag(o, names::tag::Obstacles);
    AddComp(o, Mesh(mesh, true));
    AddComp(o, std::move(collider));
    return o;
}

J Obstacles(Scatter& scatter, std::vector<V3>& bushes) {
    J group = Obj("Obstacles");
    Rng& rng = scatter.rng();
    float x = 0, z = 0;
    int n = 0;
    for (int k = 0; k < 160; ++k) {
        if (!scatter.Take(4.5f, 0.3f, x, z)) continue;
        const bool pine = rng.Uniform(0, 1) < 0.6f;
        AddChild(group, Obstacle("Tree " + Num(++n), pine ? "tree_pine" : "tree_round", x, z, rng.Uniform(0, 360),
                                 rng.Uniform(0.85f, 1.3f), Capsule(pine ? 0.45f : 0.35f, 4, {0, 2, 0})));
    }
    n = 0;
    for (int k = 0; k < 80; ++k) {
        if (!scatter.Take(4, 0.6f, x, z)) continue;
        AddChild(group, Obstacle("Bush " + Num(++n), "bush", x, z, rng.Uniform(0, 360), rng.Uniform(1.0f, 1.5f),
                                 Sphere(0.55f, {0, 0.35f, 0})));
        bushes.push_back({x, 0, z});
    }
    n = 0;
    for (int k = 0; k < 60; ++k) {
        if (!scatter.Take(4, 0.5f, x, z)) continue;
        AddChild(group, Obstacle("Rock " + Num(++n), "rock", x, z, rng.Uniform(0, 360), rng.Uniform(0.9f, 1.6f),
                                 Sphere(0.45f, {0, 0.2f, 0})));
    }
    n = 0;
    for (int k = 0; k < 24; ++k) {
        if (!scatter.Take(7, 0.4f, x, z)) continue;
        AddChild(group, Obstacle("Boulder " + Num(++n), "rock_large", x, z, rng.Uniform(0, 360), rng.Uniform(0.9f, 1.3f),
                                 Box({3.6f, 2.2f, 2.8f}, {0.15f, 1.0f, 0})));
    }
    // Fence lines of two to four sections, some bent at a corner.
    n = 0;
    for (int k = 0; k < 14; ++k) {
        if (!scatter.Take(12, 0.5f, x, z)) continue;
        const int sections = rng.Int(2, 5);
        float yaw = static_cast<float>(rng.Int(0, 4)) * 90;
        const int bend = rng.Int(1, sections + 1);
        for (int s = 0; s < sections; ++s) {
            if (s == bend) yaw += 90;
            const float rad = yaw * 3.14159265f / 180.0f;
            AddChild(group, Obstacle("Fence " + Num(++n), "fence", x, z, yaw, 1, Box({3.0f, 1.3f, 0.2f}, {0, 0.65f, 0.03f})));
            x += std::cos(rad) * 3.0f;
            z -= std::sin(rad) * 3.0f;
        }
    }
    return group;
}

J LampHouses(Rng& rng) {
    // Placed again at random by the level set-up; these spots only matter in the editor.
    J parent = Obj(names::object::LampHouseParent);
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 30.0f * 3.14159265f / 180.0f, r = rng.Uniform(25, 45);
        J house = Obj("LampHouse " + std::to_string(k + 1), {r * std::cos(a), 0, r * std::sin(a)}, {0, rng.Uniform(0, 360), 0});
        Tag(house, names::tag::LampHouse);
        AddComp(house, Mesh("lamp_house", false, false));
        AddComp(house, Box({4.3f, 3.4f, 4.3f}, {0, 1.7f, 0}));
        // On the minimap as a brown square: the map draws the ground and markers only.
        J roof = Obj(names::object::MapMarker, {0, 18, 0}, {0, 45, 0}, {2.4f, 1, 2.4f});
        Layer(roof, kMinimap);
        AddComp(roof, Comp("MeshRenderer", {{"mesh", "map_marker"}, {"color", Rgba(0.62f, 0.3f, 0.2f)}}));
        AddChild(house, roof);
        AddChild(parent, house);
    }
    return parent;
}

J Barrel(int k, float x, float z) {
    // The barrel's origin is its middle: the level set-up puts it at y = 0.5, and its rigid body
    // holds it there (every axis frozen) until the first bullet frees it.
    J barrel = Obj("Barrel " + std::to_string(k), {x, 0.5f, z});
    Tag(barrel, names::tag::Barrel);
    AddComp(barrel, Comp("Rigidbody", {{"mass", 20}, {"constraints", 126}}));
    AddComp(barrel, Capsule(0.34f, 1.0f));
    AddComp(barrel, Comp("BarrelScript"));
    J mesh = Obj("Mesh", {0, -0.5f, 0}, {}, {1.1f, 1.09f, 1.1f});
    AddComp(mesh, Mesh("barrel", false, true));
    AddChild(barrel, mesh);
    // Standing in this hurts while the barrel is whole.
    J zone = Obj("BurnZone");
    Layer(zone, kIgnoreRaycast);
    AddComp(zone, Sphere(0.9f, {}, true));
    AddChild(barrel, zone);
    J fire = Obj("Fire", {0, 0.55f, 0});
    AddComp(fire, Comp("ParticleSystem", {{"preset", "BarrelFire"}}));
    AddChild(barrel, fire);
    return barrel;
}

J Barrels() {
    J head = Obj(names::object::BarrelHeadGo);
    for (int k = 0; k < 18; ++k) {
        const float x = -40.0f + 16.0f * static_cast<float>(k % 6), z = -30.0f + 30.0f * static_cast<float>(k / 6);
        AddChild(head, Barrel(k + 1, x, z));
    }
    return head;
}

// Bush spawners: walking into one wakes zombies in the rectangle around it.
J BushSpawners(const std::vector<V3>& bushes) {
    namespace object = names::object;
    J group = Obj(object::BushSpawners);
    int n = 0;
    for (const V3& b : bushes) {
        if (std::fabs(b.x) > kPlayHalf - 8 || std::fabs(b.z) > kPlayHalf - 8) continue;
        const std::string name = std::string(object::bushEnemyTrigger) + " " + Num(++n);
        J spawner = Obj(name, {b.x, 0, b.z});
        Tag(spawner, names::tag::BushSpawner);
        Layer(spawner, kIgnoreRaycast);
        AddComp(spawner, Box({7, 3, 7}, {0, 1.5f, 0}, true));
        const std::string area = names::Path({object::BushSpawners, name.c_str(), object::TriggerPostion});
        AddComp(spawner, SpawnerComponent("bushEnemyTrigger", area));
        AddChild(spawner, SpawnArea(9));
        AddChild(group, spawner);
        if (n == 8) break;
    }
    return group;
}

}  // namespace

GroundPlan MakeGroundPlan() {
    GroundPlan plan{};
    for (auto& row : plan.solid)
        for (bool& c : row) c = true;
    for (const Cell& c : kMissing) plan.solid[c.i][c.j] = false;
    return plan;
}

bool OnSolidGround(const GroundPlan& plan, float x, float z, float margin) {
    for (float dx : {-margin, 0.0f, margin})
        for (float dz : {-margin, 0.0f, margin}) {
            const int i = static_cast<int>(std::floor((x + dx + kMapHalf) / kCell));
            const int j = static_cast<int>(std::floor((z + dz + kMapHalf) / kCell));
            if (!plan.Solid(i, j)) return false;
        }
    return true;
}

std::vector<J> MapObjects(const GroundPlan& plan) {
    Scatter scatter(plan, 20240611u);
    std::vector<V3> bushes;
    std::vector<J> out;
    out.push_back(WorldPosition());
    out.push_back(Ground(plan));
    out.push_back(Obstacles(scatter, bushes));
    out.push_back(LampHouses(scatter.rng()));
    out.push_back(Barrels());
    out.push_back(BushSpawners(bushes));
    return out;
}

}  // namespace scenegen
