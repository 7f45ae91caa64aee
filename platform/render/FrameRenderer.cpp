#include "platform/render/FrameRenderer.h"

#include "platform/core/Stats.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"

namespace tv {

void FrameRenderer::Draw() {
    // Each renderer adds its own figures for this frame.
    Stats::drawCalls = 0;
    Stats::triangles = 0;
    SceneRenderer::Draw();
    UiRenderer::Draw();
}

}  // namespace tv
