#include "platform/render/UiRenderer.h"

namespace tv {

void UiRenderer::Draw() {}

}  // namespace tv
