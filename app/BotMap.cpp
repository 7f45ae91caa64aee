#include "app/BotMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <tuple>

#include "app/BotBody.h"
#include "hud/SceneNames.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace app {
namespace {

namespace object = names::object;

constexpr float kCell = 0.5f;        // metres
constexpr float kMargin = 25.0f;     // room round the walk's ends for going round, metres
constexpr float kClear = 0.7f;       // kept from scenery (the player's half width and a little), metres
constexpr float kBarrel = 1.9f;      // kept from a burning barrel's middle, metres
constexpr float kFirm = 0.25f;       // near the walk's ends: kept from scenery, metres
constexpr float kFirmBarrel = 1.3f;  // and from a burning barrel's middle (its burning ring)

struct Grid {
    glm::vec2 lo;
    int w = 0, h = 0;
    std::vector<std::uint8_t> open;  // 1: ground one may stand on

    int Index(int x, int z) const { return z * w + x; }
    glm::ivec2 Cell(const glm::vec3& p) const {
        return {std::clamp(int((p.x - lo.x) / kCell), 0, w - 1),
                std::clamp(int((p.z - lo.y) / kCell), 0, h - 1)};
    }
    glm::vec3 Middle(glm::ivec2 c, float y) const {
        return {lo.x + (c.x + 0.5f) * kCell, y, lo.y + (c.y + 0.5f) * kCell};
    }
    bool Open(int x, int z) const { return x >= 0 && z >= 0 && x < w && z < h && open[Index(x, z)]; }
    /// Sets the cells whose middles lie in the rectangle.
    void Fill(glm::vec2 a, glm::vec2 b, std::uint8_t value) {
        const int x0 = std::max(0, int(std::ceil((a.x - lo.x) / kCell - 0.5f)));
        const int x1 = std::min(w - 1, int(std::floor((b.x - lo.x) / kCell - 0.5f)));
        const int z0 = std::max(0, int(std::ceil((a.y - lo.y) / kCell - 0.5f)));
        const int z1 = std::min(h - 1, int(std::floor((b.y - lo.y) / kCell - 0.5f)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) open[Index(x, z)] = value;
    }
    /// Closes the cells whose middles lie in the rectangle and pass `inside`.
    template <class Inside>
    void FillWhere(glm::vec2 a, glm::vec2 b, Inside inside) {
        const int x0 = std::max(0, int(std::ceil((a.x - lo.x) / kCell - 0.5f)));
        const int x1 = std::min(w - 1, int(std::floor((b.x - lo.x) / kCell - 0.5f)));
        const int z0 = std::max(0, int(std::ceil((a.y - lo.y) / kCell - 0.5f)));
        const int z1 = std::min(h - 1, int(std::floor((b.y - lo.y) / kCell - 0.5f)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (inside(lo + (glm::vec2(x, z) + 0.5f) * kCell)) open[Index(x, z)] = 0;
    }
    /// A straight walk between two cells crosses open cells only.
    bool Clear(glm::ivec2 a, glm::ivec2 b) const {
        const glm::vec2 d = glm::vec2(b - a);
        const int steps = int(std::ceil(glm::length(d) * 2)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = glm::vec2(a) + d * (float(i) / steps) + 0.5f;
            if (!Open(int(p.x), int(p.y))) return false;
        }
        return true;
    }
};

void Solid(Grid& grid, tv::Object* group, float feet, float clear) {
    if (!group) return;
    for (tv::Collider* c : group->GetComponentsInChildren<tv::Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        const tv::Bounds b = c->bounds();
        // Below the knees (stepped over) or above the head.
        if (b.max().y < feet + 0.3f || b.min().y > feet + 1.8f) continue;
        if (const auto* box = dynamic_cast<const tv::BoxCollider*>(c)) {
            // A turned wall's world box reaches far past the wall, over the room behind it and
            // its doorway: the box itself is kept off.
            const glm::mat4 m = box->transform().localToWorldMatrix();
            const glm::vec3 middle(m * glm::vec4(box->center.get(), 1.0f));
            glm::vec3 axis[3];
            float half[3];
            for (int i = 0; i < 3; ++i) {
                const glm::vec3 a(m[i]);
                const float length = glm::length(a);
                axis[i] = length > 1e-6f ? a / length : glm::vec3(0.0f);
                half[i] = std::fabs(box->size.get()[i]) * 0.5f * length + clear;
            }
            grid.FillWhere({b.min().x - clear, b.min().z - clear}, {b.max().x + clear, b.max().z + clear},
                           [&](glm::vec2 p) {
                               const glm::vec3 d(p.x - middle.x, 0, p.y - middle.z);
                               for (int i = 0; i < 3; ++i)
                                   if (std::fabs(glm::dot(d, axis[i])) > half[i]) return false;
                               return true;
                           });
            continue;
        }
        grid.Fill({b.min().x - clear, b.min().z - clear}, {b.max().x + clear, b.max().z + clear}, 0);
    }
}

// The safe house in its own frame (door along +z), metres.
constexpr float kInside = 4.6f;    // half width of the room, inside the walls
constexpr float kOutside = 5.0f;   // half width of the house, outside the walls
constexpr float kDoorway = 1.0f;   // half width of the doorway, kept off its posts
constexpr float kPorch = 7.5f;     // before the doorway, short of the gate's volume
constexpr float kGateNear = 9.5f;  // the gate's volume begins a metre beyond (z 10.5 to 13.5)
constexpr float kGateSide = 5.5f;  // and reaches 4.5 m to each side; kept off by a metre
constexpr float kInDoor = 4.2f;    // standing in the doorway
constexpr float kAside = 7.0f;     // the front corners, walked round to from behind the house

}  // namespace

std::optional<glm::vec3> TowardsTheDoorway(const glm::vec3& house, const glm::quat& turn, const glm::vec3& me,
                                           const glm::vec3& zombie) {
    // Only its heading counts: the house stands upright on the ground.
    glm::vec3 ahead = turn * glm::vec3(0, 0, 1);
    ahead.y = 0;
    if (glm::length(ahead) < 1e-3f) return std::nullopt;
    ahead = glm::normalize(ahead);
    const glm::vec3 right(ahead.z, 0, -ahead.x);
    auto local = [&](const glm::vec3& p) {
        const glm::vec3 d = p - house;
        return glm::vec2(glm::dot(d, right), glm::dot(d, ahead));
    };
    const glm::vec2 z = local(zombie), m = local(me);
    if (std::fabs(z.x) > kInside || std::fabs(z.y) > kInside) return std::nullopt;
    if (std::fabs(m.x) < kOutside && std::fabs(m.y) < kOutside) return std::nullopt;
    const float side = m.x < 0 ? -1.0f : 1.0f;
    glm::vec2 to;
    if (m.y > kGateNear) {
        // In front of the gate: out of its way first, then down past its side to the front corner.
        to = {side * kAside, std::fabs(m.x) < kGateSide ? m.y : kPorch};
    } else if (m.y < kOutside + 1) {
        to = {side * kAside, kPorch};  // beside or behind the house: round its front corner
    } else if (std::fabs(m.x) > kDoorway || m.y > kPorch + 1) {
        to = {0, kPorch};
    } else {
        to = {0, kInDoor};
    }
    glm::vec3 out = house + right * to.x + ahead * to.y;
    out.y = me.y;
    return out;
}

std::vector<glm::vec3> PlanWalk(BotBody& body, const glm::vec3& from, const glm::vec3& to) {
    Grid grid;
    grid.lo = glm::vec2(std::min(from.x, to.x), std::min(from.z, to.z)) - kMargin;
    const glm::vec2 hi = glm::vec2(std::max(from.x, to.x), std::max(from.z, to.z)) + kMargin;
    grid.w = int((hi.x - grid.lo.x) / kCell) + 1;
    grid.h = int((hi.y - grid.lo.y) / kCell) + 1;
    grid.open.assign(std::size_t(grid.w) * grid.h, 0);

    tv::Object* ground = body.Find(names::Path({object::Ground, object::GroundColliders}));
    if (!ground) return {};
    for (tv::Collider* c : ground->GetComponentsInChildren<tv::Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        const tv::Bounds b = c->bounds();
        grid.Fill({b.min().x, b.min().z}, {b.max().x, b.max().z}, 1);
    }
    // Tiles touch: a hole's edge is where their union ends, kept off by a cell.
    std::vector<std::uint8_t> tiles = grid.open;
    for (int z = 0; z < grid.h; ++z)
        for (int x = 0; x < grid.w; ++x) {
            bool inner = grid.Open(x, z);
            for (int dz = -1; inner && dz <= 1; ++dz)
                for (int dx = -1; inner && dx <= 1; ++dx) inner = grid.Open(x + dx, z + dz);
            tiles[grid.Index(x, z)] = inner;
        }
    grid.open = tiles;
    // Kept off by the player's width, and (`firm`) only the things themselves and a hand's breadth.
    Grid firm = grid;
    for (auto [g, clear, barrelClear] : {std::tuple{&grid, kClear, kBarrel}, {&firm, kFirm, kFirmBarrel}}) {
        for (tv::Object* thing : body.Tagged(names::tag::Obstacles)) Solid(*g, thing, from.y, clear);
        for (const char* group : {object::LampHouseParent, object::SafeZoneGo})
            Solid(*g, body.Find(group), from.y, clear);
        for (const glm::vec3& barrel : body.WholeBarrels())
            if (std::fabs(barrel.y - from.y) < 1.5f)
                g->Fill({barrel.x - barrelClear, barrel.z - barrelClear},
                        {barrel.x + barrelClear, barrel.z + barrelClear}, 0);
    }

    // Round both ends the ground counts as open but for the things themselves: the player may
    // stand close to a wall, the goal may lie at one; a thin wall is never walked through.
    const glm::ivec2 start = grid.Cell(from), goal = grid.Cell(to);
    for (const glm::ivec2 end : {start, goal})
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = end.x + dx, z = end.y + dz;
                if (x >= 0 && z >= 0 && x < grid.w && z < grid.h)
                    grid.open[grid.Index(x, z)] |= firm.open[grid.Index(x, z)];
            }
    grid.open[grid.Index(start.x, start.y)] = grid.open[grid.Index(goal.x, goal.y)] = 1;

    // A* over the eight neighbours.
    const int n = grid.w * grid.h;
    std::vector<float> cost(n, 1e30f);
    std::vector<int> came(n, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> todo;
    auto guess = [&](int x, int z) {
        const float dx = std::abs(x - goal.x), dz = std::abs(z - goal.y);
        return std::max(dx, dz) + 0.41421f * std::min(dx, dz);
    };
    const int first = grid.Index(start.x, start.y), last = grid.Index(goal.x, goal.y);
    cost[first] = 0;
    todo.push({guess(start.x, start.y), first});
    while (!todo.empty()) {
        const auto [f, i] = todo.top();
        todo.pop();
        if (i == last) break;
        const int x = i % grid.w, z = i / grid.w;
        if (f > cost[i] + guess(x, z) + 1e-3f) continue;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((!dx && !dz) || !grid.Open(x + dx, z + dz)) continue;
                // No corner cutting past a blocked cell.
                if (dx && dz && (!grid.Open(x + dx, z) || !grid.Open(x, z + dz))) continue;
                const int j = grid.Index(x + dx, z + dz);
                const float c = cost[i] + (dx && dz ? 1.41421f : 1.0f);
                if (c < cost[j]) {
                    cost[j] = c;
                    came[j] = i;
                    todo.push({c + guess(x + dx, z + dz), j});
                }
            }
    }
    if (came[last] < 0 && last != first) return {};

    std::vector<glm::ivec2> cells;
    for (int i = last; i != -1; i = came[i]) cells.push_back({i % grid.w, i / grid.w});
    std::reverse(cells.begin(), cells.end());
    // Straight stretches: from each turning point to the farthest cell seen from it.
    std::vector<glm::vec3> out;
    std::size_t at = 0;
    while (at + 1 < cells.size()) {
        std::size_t next = at + 1;
        for (std::size_t k = cells.size() - 1; k > at + 1; --k)
            if (grid.Clear(cells[at], cells[k])) {
                next = k;
                break;
            }
        out.push_back(grid.Middle(cells[next], to.y));
        at = next;
    }
    if (out.empty()) out.push_back(to);
    out.back() = to;
    return out;
}

}  // namespace app
