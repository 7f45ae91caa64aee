#pragma once
// Small meshes built in code for the renderer's tests, wound as the mesh files are (front face
// counter-clockwise, outward normal = normalize(cross(c - a, b - a))).
#include <string>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshLibrary.h"

namespace tvtest {

/// Adds triangle a, b, c facing away from `inside`.
inline void AddTriangle(tv::MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::u8vec4 color, std::uint8_t joint,
                        glm::vec3 inside) {
    glm::vec3 n = glm::cross(c - a, b - a);
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    n = glm::normalize(n);
    for (glm::vec3 p : {a, b, c}) {
        tv::MeshVertex v;
        v.position = p;
        v.normal = n;
        v.color = color;
        v.joint = joint;
        m.indices.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        m.vertices.push_back(v);
    }
}

inline void FitBounds(tv::MeshData& m) {
    m.boundsMin = m.boundsMax = m.vertices.empty() ? glm::vec3(0.0f) : m.vertices[0].position;
    for (const auto& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

/// A box from `lo` to `hi`, all its faces one colour and joint.
inline void AddBox(tv::MeshData& m, glm::vec3 lo, glm::vec3 hi, glm::u8vec4 color, std::uint8_t joint = 0) {
    glm::vec3 c = (lo + hi) * 0.5f;
    auto corner = [&](int i) { return glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        AddTriangle(m, corner(f[0]), corner(f[1]), corner(f[2]), color, joint, c);
        AddTriangle(m, corner(f[0]), corner(f[2]), corner(f[3]), color, joint, c);
    }
    FitBounds(m);
}

/// A one-metre cube standing on the origin, registered under `name`.
inline void RegisterCube(const std::string& name, glm::u8vec4 color = {255, 255, 255, 255}) {
    tv::MeshData m;
    AddBox(m, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, color);
    tv::MeshLibrary::Add(name, std::move(m));
}

/// A flat grid of size × size metres in cells of one metre, facing up, centred on the origin.
inline tv::MeshData Grid(int size, glm::u8vec4 color = {90, 140, 60, 255}) {
    tv::MeshData m;
    float h = size * 0.5f;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            glm::vec3 a(i - h, 0, j - h), b(i + 1 - h, 0, j - h), c(i + 1 - h, 0, j + 1 - h), d(i - h, 0, j + 1 - h);
            AddTriangle(m, a, b, c, color, 0, {0, -1, 0});
            AddTriangle(m, a, c, d, color, 0, {0, -1, 0});
        }
    }
    FitBounds(m);
    return m;
}

}  // namespace tvtest
