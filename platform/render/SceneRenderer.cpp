#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include "platform/core/Screen.h"

namespace tv {

void SceneRenderer::Draw() {
    glViewport(0, 0, Screen::width, Screen::height);
    glClearColor(0.35f, 0.55f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace tv
