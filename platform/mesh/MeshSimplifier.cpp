/*
 * Reduces a mesh's triangle count by repeatedly collapsing its cheapest edge, and measures how far
 * a reduced mesh strays from its original. Corners are first welded into shared points, since
 * flat-shaded input has no shared vertices to collapse. Each point then gathers a quadric, a sum
 * of squared distances to the planes around it, which prices the edges in a heap. Collapses run
 * until the target is met or the heap is empty, and the surviving faces are written out
 * flat-shaded again. Welding, parts, quadrics and heap must be built in that order, as each step
 * reads the one before.
 */
#include "platform/mesh/MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/mesh/Aabb.h"

namespace tv::MeshSimplifier {
namespace {

/// Symmetric 4 × 4 error quadric, upper triangle.
struct Quadric {
    // Row by row, the upper triangle is xx, xy, xz, xd, yy, yz, yd, zz, zd, dd. Minimum and Error
    // rely on these positions.
    double a[10] = {};

    // Expects a unit normal, so that Error gives weight times squared distance. For the plane z =
    // 2 with weight 1, n is (0, 0, 1) and d is -2; a point at z = 5 costs 25 - 20 + 4 = 9, which
    // is 3 squared.
    static Quadric Plane(const glm::dvec3& n, double d, double weight) {
        Quadric q;
        double p[4] = {n.x, n.y, n.z, d};
        int k = 0;
        for (int i = 0; i < 4; ++i) {
            for (int j = i; j < 4; ++j) q.a[k++] = weight * p[i] * p[j];
        }
        return q;
    }
    Quadric& operator+=(const Quadric& o) {
        for (int i = 0; i < 10; ++i) a[i] += o.a[i];
        return *this;
    }
    /// The point of least error, when the quadric pins one down (not for flat or straight
    /// neighbourhoods, where any point along them is as good).
    bool Minimum(glm::dvec3& out) const {
        glm::dmat3 m(a[0], a[1], a[2], a[1], a[4], a[5], a[2], a[5], a[7]);
        double det = glm::determinant(m);
        double scale = a[0] * a[4] * a[7];
        // The determinant is judged against the product of the diagonal, so the test does not
        // depend on the mesh's size or weights. Writing it as a negated "greater than" also turns
        // NaN away.
        if (!(std::abs(det) > 1e-9 * std::max(scale, 1e-30))) return false;
        // Where the gradient of the error is zero, the 3 × 3 part times the point equals minus the
        // linear part.
        out = glm::inverse(m) * -glm::dvec3(a[3], a[6], a[8]);
        return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
    }
    double Error(const glm::dvec3& v) const {
        double x = v.x, y = v.y, z = v.z;
        // The off-diagonal terms count twice because just one half of the symmetric matrix is
        // stored.
        return a[0] * x * x + 2 * a[1] * x * y + 2 * a[2] * x * z + 2 * a[3] * x + a[4] * y * y + 2 * a[5] * y * z +
               2 * a[6] * y + a[7] * z * z + 2 * a[8] * z + a[9];
    }
};

struct Triangle {
    std::array<std::uint32_t, 3> v;
    glm::u8vec4 color;
    std::uint8_t joint;
    std::uint32_t part = 0;  // connected piece of the welded mesh
    // Dead faces stay in the array, since the lists around each point refer to triangles by index.
    bool dead = false;
};

struct Candidate {
    double cost;
    std::uint32_t a, b;
    // The stamps of both ends when the price was worked out; a mismatch later means the price is
    // out of date.
    std::uint32_t stampA, stampB;
    glm::dvec3 target;
    // Together with std::greater this puts the lowest cost on top of the priority queue, which by
    // default would yield the highest.
    bool operator>(const Candidate& o) const { return cost > o.cost; }
};

constexpr double kRimWeight = 1000.0;
constexpr double kSeamWeight = 20.0;
constexpr int kSeamColourDifference = 60;  // sum over RGB of 0–255 values

glm::dvec3 FaceNormal(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    // The mesh file's winding: outward normal = cross(c - a, b - a).
    return glm::cross(c - a, b - a);
}

bool DifferentColours(glm::u8vec4 x, glm::u8vec4 y) {
    int d = std::abs(int(x.x) - int(y.x)) + std::abs(int(x.y) - int(y.y)) + std::abs(int(x.z) - int(y.z));
    // Strictly greater, and alpha is ignored: channels differing by 20, 20 and 20 make no seam,
    // while 20, 20 and 21 do.
    return d > kSeamColourDifference;
}

class Simplifier {
public:
    Simplifier(const MeshData& mesh, const Options& options) : mesh_(mesh), options_(options) { Weld(); }

    MeshData Run() {
        std::size_t target = options_.targetTriangles;
        FindParts();
        BuildQuadrics();
        for (std::uint32_t t = 0; t < tris_.size(); ++t) {
            // An edge shared by two faces is queued from both. When one copy collapses, the
            // removed end makes the other be skipped.
            for (int e = 0; e < 3; ++e) Push(tris_[t].v[e], tris_[t].v[(e + 1) % 3]);
        }
        // One collapse may kill several faces, so the result can end below the target: 13 live
        // faces with a target of 12 may become 11. It can also stay above it when the remaining
        // collapses are refused.
        while (live_ > target && !heap_.empty()) {
            Candidate c = heap_.top();
            heap_.pop();
            // Heap entries cannot be updated in place, so outdated ones are discarded here as they
            // surface.
            if (c.stampA != stamp_[c.a] || c.stampB != stamp_[c.b] || removed_[c.a] || removed_[c.b]) continue;
            Collapse(c);
        }
        return Output();
    }

private:
    void Weld() {
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, int>, std::uint32_t> index;
        std::vector<std::uint32_t> welded(mesh_.vertices.size());
        for (std::size_t i = 0; i < mesh_.vertices.size(); ++i) {
            const MeshVertex& v = mesh_.vertices[i];
            // Rounds to a grid of 0.0001 units, so 1.23456 and 1.23461 both become 12346 and weld,
            // hiding tiny rounding differences between neighbouring faces.
            auto q = [](float f) { return static_cast<std::int64_t>(std::llround(static_cast<double>(f) * 1e4)); };
            // With the joint in the key, points that coincide but follow different joints stay
            // apart and can still move separately when animated.
            auto key = std::make_tuple(q(v.position.x), q(v.position.y), q(v.position.z), int(v.joint));
            auto [it, added] = index.try_emplace(key, static_cast<std::uint32_t>(pos_.size()));
            if (added) pos_.push_back(glm::dvec3(v.position));
            welded[i] = it->second;
        }
        for (std::size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k) t.v[k] = welded[mesh_.indices[i + k]];
            // Welding can pull two corners of a tiny face together; such a face has no area and
            // would upset the edge counts.
            if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) continue;
            const MeshVertex& first = mesh_.vertices[mesh_.indices[i]];
            t.color = first.color;
            t.joint = first.joint;
            tris_.push_back(t);
        }
        live_ = tris_.size();
        quadric_.assign(pos_.size(), Quadric{});
        stamp_.assign(pos_.size(), 0);
        removed_.assign(pos_.size(), false);
        onRim_.assign(pos_.size(), false);
        // For each point, the indices of the triangles using it. Folds and Collapse search these
        // lists instead of the whole mesh.
        around_.assign(pos_.size(), {});
        for (std::uint32_t t = 0; t < tris_.size(); ++t) {
            for (std::uint32_t v : tris_[t].v) around_[v].push_back(t);
        }
    }

    // Groups triangles into connected pieces with a union-find over the welded points, then
    // decides by size which pieces may disappear altogether. Pieces that merely touch without
    // sharing a welded point count as separate.
    void FindParts() {
        std::vector<std::uint32_t> parent(pos_.size());
        for (std::uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
        auto root = [&](std::uint32_t x) {
            while (parent[x] != x) x = parent[x] = parent[parent[x]];
            return x;
        };
        for (const Triangle& t : tris_) {
            parent[root(t.v[1])] = root(t.v[0]);
            parent[root(t.v[2])] = root(t.v[0]);
        }
        std::unordered_map<std::uint32_t, std::uint32_t> ids;
        std::vector<Aabb> box;
        for (Triangle& t : tris_) {
            auto [it, added] = ids.try_emplace(root(t.v[0]), static_cast<std::uint32_t>(ids.size()));
            t.part = it->second;
            if (added) {
                partLive_.push_back(0);
                // Starts the box at a real corner; a default box sits at the origin and would
                // stretch to include it.
                box.push_back({glm::vec3(pos_[t.v[0]]), glm::vec3(pos_[t.v[0]])});
            }
            ++partLive_[t.part];
            for (std::uint32_t v : t.v) box[t.part].Encapsulate({glm::vec3(pos_[v]), glm::vec3(pos_[v])});
        }
        double size = glm::length(glm::dvec3(mesh_.boundsMax - mesh_.boundsMin));
        partMayVanish_.resize(box.size());
        for (std::size_t i = 0; i < box.size(); ++i) {
            // Compares diagonals: with a share of 0.03 and a mesh diagonal of 2, pieces under 0.06
            // across may vanish.
            partMayVanish_[i] = glm::length(glm::dvec3(box[i].max - box[i].min)) < options_.vanishingShare * size;
        }
    }

    void BuildQuadrics() {
        // Edge -> the triangles on it, to find rims and colour seams.
        std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> edges;
        auto key = [](std::uint32_t a, std::uint32_t b) {
            // Smaller index in the high half, so the edge from 5 to 2 and the one from 2 to 5
            // share a key.
            return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
        };
        for (std::uint32_t t = 0; t < tris_.size(); ++t) {
            const Triangle& tri = tris_[t];
            glm::dvec3 n = FaceNormal(pos_[tri.v[0]], pos_[tri.v[1]], pos_[tri.v[2]]);
            // The cross product's length is twice the face's area, hence the half in the weight
            // below. Weighting by area lets large faces count for more than slivers.
            double area2 = glm::length(n);
            // A face without area has no normal to divide by, and it adds nothing to its edges'
            // face counts either.
            if (area2 <= 0) continue;
            n /= area2;
            Quadric q = Quadric::Plane(n, -glm::dot(n, pos_[tri.v[0]]), area2 * 0.5);
            for (std::uint32_t v : tri.v) quadric_[v] += q;
            for (int e = 0; e < 3; ++e) edges[key(tri.v[e], tri.v[(e + 1) % 3])].push_back(t);
        }
        for (auto& [k, ts] : edges) {
            auto a = static_cast<std::uint32_t>(k >> 32), b = static_cast<std::uint32_t>(k & 0xffffffffu);
            double weight = 0;
            // An edge with a single face is an open border. Edges shared by more than two faces
            // get no extra weight.
            if (ts.size() == 1) {
                weight = kRimWeight;
                onRim_[a] = onRim_[b] = true;
            } else if (ts.size() == 2 && DifferentColours(tris_[ts[0]].color, tris_[ts[1]].color)) {
                weight = kSeamWeight;
            }
            if (weight == 0) continue;
            // A plane through the edge, at right angles to its face, keeps the edge's line.
            const Triangle& tri = tris_[ts[0]];
            glm::dvec3 fn = FaceNormal(pos_[tri.v[0]], pos_[tri.v[1]], pos_[tri.v[2]]);
            glm::dvec3 edge = pos_[b] - pos_[a];
            glm::dvec3 n = glm::cross(edge, fn);
            double len = glm::length(n);
            if (len <= 0) continue;
            n /= len;
            // Squared edge length has the same unit as the area used for faces, so the balance
            // between the two holds at any scale.
            Quadric q = Quadric::Plane(n, -glm::dot(n, pos_[a]), weight * glm::dot(edge, edge));
            quadric_[a] += q;
            quadric_[b] += q;
        }
    }

    // Prices the edge from a to b at the best of up to four places for the merged point and queues
    // it with the current stamps. The summed quadric measures the distance to the planes of both
    // ends.
    void Push(std::uint32_t a, std::uint32_t b) {
        Quadric q = quadric_[a];
        q += quadric_[b];
        glm::dvec3 options[4] = {pos_[a], pos_[b], (pos_[a] + pos_[b]) * 0.5, {}};
        // The fourth place counts only once Minimum has filled it in and it has proved close
        // enough.
        int count = 3;
        // The best point, unless it lies off beyond the edge (a nearly flat neighbourhood) or the
        // edge touches a rim, which must stay exactly where it is.
        if (!onRim_[a] && !onRim_[b] && q.Minimum(options[3])) {
            glm::dvec3 mid = options[2];
            if (glm::length(options[3] - mid) <= glm::length(pos_[b] - pos_[a])) count = 4;
        }
        Candidate best{q.Error(options[0]), a, b, stamp_[a], stamp_[b], options[0]};
        for (int i = 1; i < count; ++i) {
            double e = q.Error(options[i]);
            // Strictly less, so a tie keeps the earlier place: on a flat area, where the places
            // cost the same, the point stays at a.
            if (e < best.cost) {
                best.cost = e;
                best.target = options[i];
            }
        }
        heap_.push(best);
    }

    // Would moving a and b to p fold any surviving face over (or make it a sliver)?
    bool Folds(std::uint32_t a, std::uint32_t b, const glm::dvec3& p) const {
        for (std::uint32_t v : {a, b}) {
            for (std::uint32_t t : around_[v]) {
                const Triangle& tri = tris_[t];
                if (tri.dead) continue;
                bool hasA = false, hasB = false;
                for (std::uint32_t x : tri.v) {
                    hasA |= x == a;
                    hasB |= x == b;
                }
                // A face holding both ends shrinks to a line and is removed by the collapse, so
                // its shape does not matter.
                if (hasA && hasB) continue;  // this one disappears
                glm::dvec3 before[3], after[3];
                for (int k = 0; k < 3; ++k) {
                    before[k] = pos_[tri.v[k]];
                    after[k] = (tri.v[k] == a || tri.v[k] == b) ? p : before[k];
                }
                glm::dvec3 n0 = FaceNormal(before[0], before[1], before[2]);
                glm::dvec3 n1 = FaceNormal(after[0], after[1], after[2]);
                double l0 = glm::length(n0), l1 = glm::length(n1);
                if (l1 < 1e-12) return true;
                // The cosine limit of 0.3 lets a face turn by up to about 72 degrees. A face that
                // had no area before has no direction to compare and skips this test.
                if (l0 > 1e-12 && glm::dot(n0 / l0, n1 / l1) < 0.3) return true;
            }
        }
        return false;
    }

    // Merges b into a at the chosen place, or does nothing if a face would fold or a piece would
    // get too small. Both refusals come before any change, so a rejected candidate leaves the mesh
    // untouched. It is not queued again unless an end of its edge moves.
    void Collapse(const Candidate& c) {
        std::uint32_t a = c.a, b = c.b;
        if (Folds(a, b, c.target)) return;
        std::size_t dying = 0;
        std::uint32_t part = 0;
        // A face that dies contains both ends, so the list around b is enough to count them.
        for (std::uint32_t t : around_[b]) {
            const Triangle& tri = tris_[t];
            if (tri.dead || std::find(tri.v.begin(), tri.v.end(), a) == tri.v.end()) continue;
            ++dying;
            part = tri.part;
        }
        // Written as a sum because the counts are unsigned and a subtraction could wrap. With a
        // minimum of 8 and 2 faces dying, a piece of 10 may shrink to 8, but one of 9 is refused.
        if (dying > 0 && !partMayVanish_[part] && partLive_[part] < options_.minPartTriangles + dying) return;
        if (dying > 0) partLive_[part] -= dying;
        pos_[a] = c.target;
        // The merged point keeps the planes of both, so errors from earlier collapses still count
        // in later prices.
        quadric_[a] += quadric_[b];
        onRim_[a] = onRim_[a] || onRim_[b];
        removed_[b] = true;
        for (std::uint32_t t : around_[b]) {
            Triangle& tri = tris_[t];
            if (tri.dead) continue;
            bool hasA = std::find(tri.v.begin(), tri.v.end(), a) != tri.v.end();
            if (hasA) {
                tri.dead = true;
                --live_;
                continue;
            }
            // Surviving faces of b now use a, and each joins a's list so that later checks find
            // it.
            for (std::uint32_t& x : tri.v) {
                if (x == b) x = a;
            }
            around_[a].push_back(t);
        }
        around_[b].clear();
        auto& list = around_[a];
        // Faces that just died are still listed around a. They must go before the loop below, or
        // it would price edges to the removed point.
        list.erase(std::remove_if(list.begin(), list.end(), [&](std::uint32_t t) { return tris_[t].dead; }), list.end());
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        // Only a moved: its edges get a fresh price, the old ones go stale.
        ++stamp_[a];
        // New prices are needed for a's edges alone: the other points kept their places and
        // quadrics.
        for (std::uint32_t t : list) {
            for (std::uint32_t x : tris_[t].v) {
                if (x != a) Push(a, x);
            }
        }
    }

    MeshData Output() const {
        MeshData out;
        out.joints = mesh_.joints;
        out.boundsMin = mesh_.boundsMin;
        out.boundsMax = mesh_.boundsMax;
        for (const Triangle& tri : tris_) {
            if (tri.dead) continue;
            glm::dvec3 p[3] = {pos_[tri.v[0]], pos_[tri.v[1]], pos_[tri.v[2]]};
            glm::dvec3 n = FaceNormal(p[0], p[1], p[2]);
            double len = glm::length(n);
            // Skipped because no normal can be derived, so the output may hold slightly fewer
            // faces than the live count.
            if (len < 1e-12) continue;
            glm::vec3 normal(n / len);
            for (int k = 0; k < 3; ++k) {
                MeshVertex v;
                v.position = glm::vec3(p[k]);
                v.normal = normal;
                v.color = tri.color;
                v.joint = tri.joint;
                // Every face gets three vertices of its own, undoing the weld, so each corner can
                // carry the face's normal.
                out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
                out.vertices.push_back(v);
            }
        }
        return out;
    }

    // A reference: the mesh must outlive the simplifier, because Output still copies its joints
    // and bounds.
    const MeshData& mesh_;
    Options options_;
    std::vector<glm::dvec3> pos_;
    std::vector<Quadric> quadric_;
    std::vector<std::uint32_t> stamp_;
    std::vector<bool> removed_;
    std::vector<bool> onRim_;
    std::vector<std::vector<std::uint32_t>> around_;
    std::vector<Triangle> tris_;
    std::size_t live_ = 0;
    std::vector<std::size_t> partLive_;
    std::vector<bool> partMayVanish_;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> heap_;
};

}  // namespace

MeshData Simplify(const MeshData& mesh, const Options& options) {
    // Good for a single Run, which uses up the welded points and the heap.
    Simplifier s(mesh, options);
    return s.Run();
}

namespace {

// Squared distance from p to triangle abc (Ericson, Real-Time Collision Detection 5.1.5).
float DistanceSquared(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    glm::vec3 q;
    if (d1 <= 0 && d2 <= 0) {
        q = a;
    } else {
        glm::vec3 bp = p - b;
        float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
        glm::vec3 cp = p - c;
        float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
        // The signs of these three tell which side of each edge the projected point lies on; va
        // belongs to the edge opposite a, vb and vc likewise.
        float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        if (d3 >= 0 && d4 <= d3) {
            q = b;
        } else if (vc <= 0 && d1 >= 0 && d3 <= 0) {
            // Nearest to the edge ab. For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,3), d1 is 4,
            // d3 is -12 and vc is -64, so q is a quarter along ab at (1,0,0) and the result is 1 +
            // 9 = 10.
            q = a + ab * (d1 / (d1 - d3));
        } else if (d6 >= 0 && d5 <= d6) {
            q = c;
        } else if (vb <= 0 && d2 >= 0 && d6 <= 0) {
            q = a + ac * (d2 / (d2 - d6));
        } else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
            q = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        } else {
            // The projection falls inside the face, and the three values divided by their sum are
            // the weights of its corners.
            float denom = 1.0f / (va + vb + vc);
            q = a + ab * (vb * denom) + ac * (vc * denom);
        }
    }
    glm::vec3 d = p - q;
    return glm::dot(d, d);
}

}  // namespace

// Returns the largest distance from sample points on the original to the nearest simplified face.
// It looks in that one direction, so a simplified face bulging away from the samples is not
// measured as such.
float Deviation(const MeshData& original, const MeshData& simplified) {
    // Corners, edge midpoints and centres of the original faces: a face that vanished between
    // corners that stayed (a crate's panel inside its frame) is caught by its centre.
    std::map<std::tuple<float, float, float>, bool> seen;
    std::vector<glm::vec3> points;
    auto add = [&](glm::vec3 p) {
        // Neighbouring faces repeat corners and midpoints, and each point is compared with many
        // faces, so exact duplicates are dropped.
        if (seen.emplace(std::make_tuple(p.x, p.y, p.z), true).second) points.push_back(p);
    };
    for (std::size_t i = 0; i + 2 < original.indices.size(); i += 3) {
        glm::vec3 a = original.vertices[original.indices[i]].position, b = original.vertices[original.indices[i + 1]].position,
                  c = original.vertices[original.indices[i + 2]].position;
        for (glm::vec3 p : {a, b, c, (a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f, (a + b + c) / 3.0f}) add(p);
    }
    // Nothing is left to measure against, so the diagonal of the whole mesh stands as the error.
    if (simplified.indices.empty()) {
        return glm::length(original.boundsMax - original.boundsMin);
    }
    float worst = 0;
    for (const glm::vec3& p : points) {
        float best = std::numeric_limits<float>::max();
        // Stops once this point is no further than the worst so far, as it can no longer raise the
        // result: with worst at 4, finding a face at 3 settles it.
        for (std::size_t i = 0; i + 2 < simplified.indices.size() && best > worst; i += 3) {
            best = std::min(best, DistanceSquared(p, simplified.vertices[simplified.indices[i]].position,
                                                  simplified.vertices[simplified.indices[i + 1]].position,
                                                  simplified.vertices[simplified.indices[i + 2]].position));
        }
        worst = std::max(worst, best);
    }
    // Distances stay squared during the search, so one root at the end is enough.
    return std::sqrt(worst);
}

}  // namespace tv::MeshSimplifier
