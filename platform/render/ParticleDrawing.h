#pragma once
// The particles the renderer draws: those of every enabled ParticleSystem (platform/animation).
// Each frame their live particles are drawn as camera-facing soft discs after the opaque scene,
// blended by alpha, or added as light when the system's object has a ParticleRenderer with
// `additive` set (fire, flashes, glows).
#include <vector>

#include <glm/glm.hpp>

namespace tv {

class Camera;

struct ParticleQuad {
    glm::vec3 position{0.0f};  ///< world, metres
    float size = 0.1f;         ///< width of the disc, metres
    glm::vec4 color{1.0f};     ///< RGBA 0–1; alpha scales the disc
};

namespace ParticleDrawing {

/// The particles `camera` draws (its culling mask against each system's layer), split by blend;
/// the alpha-blended ones far to near.
void Collect(const Camera& camera, std::vector<ParticleQuad>& alpha, std::vector<ParticleQuad>& additive);

}  // namespace ParticleDrawing
}  // namespace tv
