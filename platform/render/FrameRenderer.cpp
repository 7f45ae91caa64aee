#include "platform/render/FrameRenderer.h"

#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"

namespace tv {

void FrameRenderer::Draw() {
    SceneRenderer::Draw();
    UiRenderer::Draw();
}

}  // namespace tv
