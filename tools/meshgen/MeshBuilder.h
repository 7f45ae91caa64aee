#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace tv::meshgen {

// Flat colour; faces get a small deterministic brightness wobble on top for the faceted look.
using Rgb = glm::vec3;
constexpr Rgb Hex(std::uint32_t rgb) {
    return Rgb(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f);
}

// Deterministic generator (fixed seeds) so every build writes byte-identical meshes.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    std::uint32_t next();
    float uniform(float lo, float hi);  // [lo, hi)

private:
    std::uint32_t state_;
};

// Places transforms: translate, then rotate (degrees about x, y, z in that order), then scale.
glm::mat4 Place(glm::vec3 at, glm::vec3 rotationDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

// Collects flat-shaded triangles. Every primitive is convex, so each face is turned to point
// away from the primitive's centre: mirrored or skewed placements can never turn one inside out.
class MeshBuilder {
public:
    explicit MeshBuilder(std::uint32_t seed, float wobble = 0.06f) : random_(seed), wobble_(wobble) {}

    void setJoint(std::uint8_t joint) { joint_ = joint; }
    std::uint8_t joint() const { return joint_; }

    // Centred box of the given full size.
    void box(const glm::mat4& at, glm::vec3 size, Rgb color);
    // Box standing on y = 0 whose footprint shrinks (or grows) from `bottom` to `top` (x, z
    // full sizes); `shift` moves the top face sideways, for leaning parts.
    void taperedBox(const glm::mat4& at, glm::vec2 bottom, glm::vec2 top, float height, Rgb color,
                    glm::vec2 shift = glm::vec2(0.0f));
    // N-sided prism standing on y = 0; radii may differ (a frustum). A zero radius makes a cone.
    void prism(const glm::mat4& at, int sides, float radiusBottom, float radiusTop, float height, Rgb color);
    void cone(const glm::mat4& at, int sides, float radius, float height, Rgb color) {
        prism(at, sides, radius, 0.0f, height, color);
    }
    // Prism between two model-space points (for limbs), its first side facing `facing`.
    void segment(glm::vec3 from, glm::vec3 to, int sides, float radiusFrom, float radiusTo, Rgb color,
                 glm::vec3 facing = glm::vec3(0.0f, 0.0f, 1.0f));
    // Level-1 icosphere (80 faces); `roughness` pushes corners in and out for rocks and leaves.
    void icosphere(const glm::mat4& at, float radius, Rgb color, float roughness = 0.0f);
    // Triangular prism (a pitched roof or a wedge): base full size x by z on y = 0, ridge along x at `height`.
    void wedge(const glm::mat4& at, glm::vec3 size, Rgb color);

    // One face of any convex polygon, wound so its normal agrees with `outward`.
    void polygon(const std::vector<glm::vec3>& corners, glm::vec3 outward, Rgb color);

    std::size_t triangleCount() const { return mesh_.indices.size() / 3; }
    MeshData finish(std::vector<MeshJoint> joints = {});

private:
    // Faces of a convex hull given as polygons; each is oriented away from the hull's centre.
    void convex(const glm::mat4& at, const std::vector<glm::vec3>& points, const std::vector<std::vector<int>>& faces,
                Rgb color);
    void emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::u8vec4 color);
    glm::u8vec4 shade(Rgb color);

    Random random_;
    float wobble_;
    std::uint8_t joint_ = 0;
    MeshData mesh_;
};

}  // namespace tv::meshgen
