/*
 * Builds flat-shaded triangle meshes from simple solids. The shapes all end in polygon(), which
 * picks the winding, takes one slightly varied colour for the whole face and passes triangles to
 * emit(), where vertices are stored with the current joint. Boxes, prisms and wedges get there
 * through convex(), which works out which way each face points, while the icosphere orients its
 * own faces. One random stream feeds both colours and roughness, so adding shapes in another order
 * changes the result for the same seed. finish() takes the geometry out and leaves the builder
 * empty.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace tv::meshgen {

// Zero maps to itself, so the state must be non-zero for the sequence to vary.
std::uint32_t Random::next() {
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// The top 24 bits fit a float exactly, so the fraction is at least 0 and below 1: a draw of
// 0x80000000 gives 0.5, the middle of the range. Equal bounds still use up a draw.
float Random::uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 8) / float(1u << 24); }

// Each step multiplies on the right, so a point is scaled first, then turned about z, y and x in
// that order, and moved last.
glm::mat4 Place(glm::vec3 at, glm::vec3 rotationDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(rotationDegrees.x), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(rotationDegrees.y), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(rotationDegrees.z), glm::vec3(0, 0, 1));
    return glm::scale(m, scale);
}

// Clamping before the conversion keeps a brightened colour from overflowing a byte, and the added
// 0.5 turns truncation into rounding: 0.5 becomes 127.5 + 0.5 = 128.
glm::u8vec4 MeshBuilder::shade(Rgb color) {
    const float k = 1.0f + random_.uniform(-wobble_, wobble_);
    const glm::vec3 c = glm::clamp(color * k, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {std::uint8_t(c.x), std::uint8_t(c.y), std::uint8_t(c.z), 255};
}

void MeshBuilder::emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::u8vec4 color) {
    // Outward normal of a counter-clockwise face in the left-handed world (see MeshData.h).
    const glm::vec3 n = glm::cross(c - a, b - a);
    const float length = glm::length(n);
    if (length < 1e-10f) return;  // degenerate sliver: nothing to see
    const glm::vec3 normal = n / length;
    // Vertices are not shared between triangles, because each carries its own face's normal; this
    // gives the hard edges.
    for (const glm::vec3& p : {a, b, c}) {
        mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.vertices.size()));
        mesh_.vertices.push_back(MeshVertex{p, normal, color, joint_});
    }
}

void MeshBuilder::polygon(const std::vector<glm::vec3>& corners, glm::vec3 outward, Rgb color) {
    if (corners.size() < 3) return;
    // Find the polygon's facing from its largest fan triangle (robust against tiny first edges).
    glm::vec3 n(0.0f);
    // The same cross product as in emit(), summed over the fan, so large triangles outweigh
    // slivers. The corners may run either way round; outward only has to point to the right side
    // and need not be unit length. The fan from corner 0 suits convex outlines.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        n += glm::cross(corners[i + 1] - corners[0], corners[i] - corners[0]);
    const bool flip = glm::dot(n, outward) < 0.0f;
    const glm::u8vec4 shaded = shade(color);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        if (flip)
            emit(corners[0], corners[i + 1], corners[i], shaded);
        else
            emit(corners[0], corners[i], corners[i + 1], shaded);
    }
}

// Faces may list their corners in either direction, since each is oriented away from the average
// of the points. That only holds for convex solids with at least one point. The test runs on
// transformed points, so a mirroring matrix still gives outward faces.
void MeshBuilder::convex(const glm::mat4& at, const std::vector<glm::vec3>& points,
                         const std::vector<std::vector<int>>& faces, Rgb color) {
    std::vector<glm::vec3> placed;
    placed.reserve(points.size());
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : points) {
        placed.push_back(glm::vec3(at * glm::vec4(p, 1.0f)));
        centre += placed.back();
    }
    centre /= float(placed.size());
    for (const std::vector<int>& face : faces) {
        std::vector<glm::vec3> corners;
        glm::vec3 middle(0.0f);
        for (int i : face) {
            corners.push_back(placed[i]);
            middle += placed[i];
        }
        middle /= float(face.size());
        polygon(corners, middle - centre, color);
    }
}

// taperedBox() has its origin at the bottom, so moving down by half the height in local space
// centres the box: height 2 spans -1 to 1.
void MeshBuilder::box(const glm::mat4& at, glm::vec3 size, Rgb color) {
    taperedBox(at * glm::translate(glm::mat4(1.0f), glm::vec3(0, -size.y / 2, 0)), {size.x, size.z}, {size.x, size.z},
               size.y, color);
}

// The base is centred on the origin and the top sits at y = height, moved sideways by shift. The
// second component of each vec2 is along z. Corner i + 4 lies above corner i, which the side faces
// rely on.
void MeshBuilder::taperedBox(const glm::mat4& at, glm::vec2 bottom, glm::vec2 top, float height, Rgb color,
                             glm::vec2 shift) {
    const glm::vec2 b = bottom * 0.5f;
    const glm::vec2 t = top * 0.5f;
    const std::vector<glm::vec3> p = {
        {-b.x, 0, -b.y}, {b.x, 0, -b.y}, {b.x, 0, b.y}, {-b.x, 0, b.y},
        {shift.x - t.x, height, shift.y - t.y}, {shift.x + t.x, height, shift.y - t.y},
        {shift.x + t.x, height, shift.y + t.y}, {shift.x - t.x, height, shift.y + t.y},
    };
    convex(at, p, {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, color);
}

// Points 0 to sides - 1 form the base ring. A top radius of zero or less gives a single tip at
// index sides instead of a second ring, so the cap is dropped and the sides become triangles.
void MeshBuilder::prism(const glm::mat4& at, int sides, float radiusBottom, float radiusTop, float height,
                        Rgb color) {
    std::vector<glm::vec3> p;
    std::vector<std::vector<int>> faces;
    const bool pointed = radiusTop <= 0.0f;
    // Half a step of turn puts a flat side, not an edge, towards +z.
    for (int i = 0; i < sides; ++i) {
        const float a = (float(i) + 0.5f) * 2.0f * 3.14159265f / float(sides);
        p.push_back({radiusBottom * std::sin(a), 0.0f, radiusBottom * std::cos(a)});
    }
    if (pointed) {
        p.push_back({0.0f, height, 0.0f});
    } else {
        for (int i = 0; i < sides; ++i) {
            const float a = (float(i) + 0.5f) * 2.0f * 3.14159265f / float(sides);
            p.push_back({radiusTop * std::sin(a), height, radiusTop * std::cos(a)});
        }
    }
    std::vector<int> base;
    for (int i = 0; i < sides; ++i) base.push_back(i);
    faces.push_back(base);
    if (!pointed) {
        std::vector<int> cap;
        for (int i = 0; i < sides; ++i) cap.push_back(sides + i);
        faces.push_back(cap);
    }
    for (int i = 0; i < sides; ++i) {
        // Wraps round to close the ring: with 6 sides, side 5 joins back to corner 0.
        const int j = (i + 1) % sides;
        if (pointed)
            faces.push_back({i, j, sides});
        else
            faces.push_back({i, j, sides + j, sides + i});
    }
    convex(at, p, faces, color);
}

void MeshBuilder::segment(glm::vec3 from, glm::vec3 to, int sides, float radiusFrom, float radiusTo, Rgb color,
                          glm::vec3 facing) {
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    if (length < 1e-6f) return;
    const glm::vec3 y = axis / length;
    // Builds axes with y along the segment. When facing is parallel to it the cross product
    // vanishes, so the x axis is used as the reference instead.
    glm::vec3 x = glm::cross(y, facing);
    if (glm::length(x) < 1e-4f) x = glm::cross(y, glm::vec3(1, 0, 0));
    x = glm::normalize(x);
    // This is the part of facing at right angles to the segment, so the prism's flat +z side turns
    // towards facing.
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4(from, 1);
    prism(m, sides, radiusFrom, radiusTo, length, color);
}

// A roof shape: a rectangular base at y = 0 and a ridge along x at y = size.y.
void MeshBuilder::wedge(const glm::mat4& at, glm::vec3 size, Rgb color) {
    const glm::vec3 h = size * 0.5f;
    const std::vector<glm::vec3> p = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z},
                                      {-h.x, 0, h.z},  {-h.x, size.y, 0}, {h.x, size.y, 0}};
    convex(at, p, {{0, 1, 2, 3}, {0, 1, 5, 4}, {3, 2, 5, 4}, {0, 3, 4}, {1, 2, 5}}, color);
}

// Splits each of the 20 faces of an icosahedron into four, giving 80 faces on 12 + 30 = 42 points.
void MeshBuilder::icosphere(const glm::mat4& at, float radius, Rgb color, float roughness) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> p = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const std::vector<std::array<int, 3>> base = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    std::map<std::pair<int, int>, int> midpoints;
    auto middle = [&](int a, int b) {
        // Neighbouring faces walk their shared edge in opposite directions, so the key is ordered
        // to find the same midpoint. With a separate copy per face, the random roughness below
        // would tear the surface open along the edges.
        const auto key = std::minmax(a, b);
        auto found = midpoints.find(key);
        if (found != midpoints.end()) return found->second;
        p.push_back((p[a] + p[b]) * 0.5f);
        midpoints[key] = int(p.size()) - 1;
        return int(p.size()) - 1;
    };
    std::vector<std::vector<int>> faces;
    for (const auto& f : base) {
        const int ab = middle(f[0], f[1]);
        const int bc = middle(f[1], f[2]);
        const int ca = middle(f[2], f[0]);
        faces.push_back({f[0], ab, ca});
        faces.push_back({f[1], bc, ab});
        faces.push_back({f[2], ca, bc});
        faces.push_back({ab, bc, ca});
    }
    // Pushes the points out to the sphere and moves each along its own radius; at roughness 0.1
    // they end up between 0.9 and 1.1 times the radius.
    for (glm::vec3& q : p) q = glm::normalize(q) * radius * (1.0f + random_.uniform(-roughness, roughness));
    // Each face is oriented against the sphere's own centre, which stays right even when rough.
    std::vector<glm::vec3> placed;
    for (const glm::vec3& q : p) placed.push_back(glm::vec3(at * glm::vec4(q, 1.0f)));
    const glm::vec3 centre(at * glm::vec4(0, 0, 0, 1));
    for (const auto& f : faces) {
        const glm::vec3 mid = (placed[f[0]] + placed[f[1]] + placed[f[2]]) / 3.0f;
        polygon({placed[f[0]], placed[f[1]], placed[f[2]]}, mid - centre, color);
    }
}

MeshData MeshBuilder::finish(std::vector<MeshJoint> joints) {
    MeshData out = std::move(mesh_);
    // Resets the moved-from mesh so that building can start again. The current joint and the
    // random stream carry on from where they were.
    mesh_ = MeshData{};
    out.joints = std::move(joints);
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it. An empty mesh keeps the bounds it already had.
    if (!out.vertices.empty()) {
        out.boundsMin = out.boundsMax = out.vertices.front().position;
        for (const MeshVertex& v : out.vertices) {
            out.boundsMin = glm::min(out.boundsMin, v.position);
            out.boundsMax = glm::max(out.boundsMax, v.position);
        }
    }
    return out;
}

}  // namespace tv::meshgen
