#include "platform/render/SkyDome.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tv::SkyDome {

Geometry Build(int segments) {
    // Elevations in degrees, bottom to top. Below the lowest ring the sky is the fog colour the
    // camera clears to, so the dome stops there and costs nothing under the horizon.
    static constexpr float kRings[] = {-4, -1, 1, 3, 5, 8, 11, 16, 23, 32, 44, 58, 74, 90};
    constexpr int kRingCount = static_cast<int>(std::size(kRings));
    Geometry g;
    for (float elevation : kRings) {
        float e = glm::radians(elevation);
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            g.directions.emplace_back(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        }
    }
    auto at = [segments](int ring, int s) { return static_cast<std::uint32_t>(ring * (segments + 1) + s); };
    for (int r = 0; r + 1 < kRingCount; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
        }
    }
    return g;
}

}  // namespace tv::SkyDome
