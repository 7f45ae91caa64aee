#include "platform/mesh/Aabb.h"

#include <cmath>

namespace tv {

Aabb Aabb::Transformed(const glm::mat4& m) const {
    // Arvo's method: the new half-size is the absolute matrix times the old half-size.
    glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    glm::vec3 e = extents();
    glm::vec3 r(0.0f);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
    }
    return {c - r, c + r};
}

Frustum Frustum::FromMatrix(const glm::mat4& vp) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus another row.
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
    Frustum f;
    f.planes[0] = row[3] + row[0];
    f.planes[1] = row[3] - row[0];
    f.planes[2] = row[3] + row[1];
    f.planes[3] = row[3] - row[1];
    f.planes[4] = row[3] + row[2];
    f.planes[5] = row[3] - row[2];
    for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
}

bool Frustum::Intersects(const Aabb& b) const {
    glm::vec3 c = b.center(), e = b.extents();
    for (const glm::vec4& p : planes) {
        glm::vec3 n(p);
        float r = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (glm::dot(n, c) + p.w < -r) return false;
    }
    return true;
}

}  // namespace tv
