/*
 * Lets scene files set the additive flag of a ParticleRenderer.
 */
#include "platform/render/ParticleRenderer.h"

#include "platform/scenefile/Fields.h"

namespace tv {

TV_REGISTER_COMPONENT(ParticleRenderer) { t.Field("additive", &ParticleRenderer::additive); }

}  // namespace tv
