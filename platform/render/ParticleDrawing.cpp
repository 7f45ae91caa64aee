/*
 * Gathers the particles one camera can see into two lists, clearing what the caller's vectors held
 * before. Only the alpha list is sorted, since adding light gives the same sum in any order.
 */
#include "platform/render/ParticleDrawing.h"

#include <algorithm>

#include "platform/animation/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleRenderer.h"

namespace tv::ParticleDrawing {

void Collect(const Camera& camera, std::vector<ParticleQuad>& alpha, std::vector<ParticleQuad>& additive) {
    alpha.clear();
    additive.clear();
    for (const Handle<ParticleSystem>& h : ParticleSystem::Enabled()) {
        ParticleSystem* s = h.get();
        if (!s || !s->isActiveAndEnabled() || s->particles().empty()) continue;
        int layer = s->gameObject().layer;
        // The range test comes first because shifting by 32 or more is undefined. A mask of 5
        // (binary 101) passes layers 0 and 2.
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u)) continue;
        const ParticleRenderer* look = s->GetComponent<ParticleRenderer>();
        // A missing or disabled ParticleRenderer means alpha blending.
        auto& out = look && look->isActiveAndEnabled() && look->additive ? additive : alpha;
        for (const ParticleSystem::Particle& p : s->particles()) out.push_back({p.position, p.size, p.color});
    }
    // Far ones first, so nearer ones blend over them.
    glm::vec3 eye = camera.transform().position();
    std::sort(alpha.begin(), alpha.end(), [&](const ParticleQuad& a, const ParticleQuad& b) {
        // Squared distances sort the same way and save the square roots.
        return glm::dot(a.position - eye, a.position - eye) > glm::dot(b.position - eye, b.position - eye);
    });
}

}  // namespace tv::ParticleDrawing
