#pragma once
// How particles reach the renderer. A particle component derives from ParticleSource as well as
// Component, calls ParticleSource::Register(*this) in OnEnable and Unregister(*this) in
// OnDisable; every drawn frame the renderer asks each registered source for its live particles
// and draws them as camera-facing soft discs after the opaque scene, alpha-blended or additive.
#include <vector>

#include <glm/glm.hpp>

namespace tv {

class Component;

struct ParticleQuad {
    glm::vec3 position{0.0f};  ///< world, metres
    float size = 0.1f;         ///< width of the quad, metres
    glm::vec4 color{1.0f};     ///< RGBA 0–1; alpha scales the disc
};

enum class ParticleBlend { Alpha, Additive };

class ParticleSource {
public:
    virtual ~ParticleSource() = default;
    virtual ParticleBlend particleBlend() const { return ParticleBlend::Alpha; }
    /// Appends the particles to draw this frame.
    virtual void CollectParticles(std::vector<ParticleQuad>& out) const = 0;
    /// `owner` must derive from ParticleSource.
    static void Register(Component& owner);
    static void Unregister(Component& owner);
    /// Sources on active objects with enabled owners, with their objects' layers (for cameras'
    /// culling masks) when asked.
    static std::vector<const ParticleSource*> Active(std::vector<int>* layers = nullptr);
};

}  // namespace tv
