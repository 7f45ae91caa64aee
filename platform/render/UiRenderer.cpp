/*
 * Draws the interface in two ways: canvases placed in the world, once per camera during the scene,
 * and the screen's own interface over the whole window. Both lay out through UiSystem, turn the
 * result into one vertex list with batches, bring the glyph and image atlas up to date, and draw
 * batch by batch. They share one vertex array and buffer, the atlas and a cache of standalone
 * textures, all dropped when the window's context changes. Colours are premultiplied by alpha
 * throughout, which is why blending uses GL_ONE for the source.
 */
#include "platform/render/UiRenderer.h"

#include <map>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Stats.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace tv {
namespace {

// Maps pixels to clip space with the origin at the bottom left: on an 800 by 600 screen, (0, 0)
// becomes (-1, -1) and (400, 300) the centre. The vertex colour is multiplied by its alpha here,
// to match the premultiplied textures.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A world canvas: its units laid along the camera's right and up axes from its object.
const char* kWorldVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uOrigin;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = uViewProj * vec4(uOrigin + uRight * aPosition.x + uUp * aPosition.y, 1.0);
}
)";

// Textures hold premultiplied alpha, so tinted edges blend without dark fringes.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Creates an RGBA texture from tightly packed rows and leaves it bound. It has one level and no
// mipmaps, so the minifying filter must be set: the default one expects mipmaps and the texture
// would count as incomplete.
GLuint MakeTexture(int w, int h, const void* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

// GL objects of the current context. A new context (another window) starts them afresh; the
// old ones went with their context.
struct Gpu {
    std::uint64_t context = 0;
    std::unique_ptr<GlProgram> program, world;
    GLuint vao = 0, vbo = 0, atlas = 0;
    std::uint32_t atlasGeneration = 0;
    // A texture made from a sprite's own image, with the image revision it was made from.
    struct Own {
        GLuint texture = 0;
        std::uint32_t revision = 0;
    };
    std::map<std::string, Own> textures;

    void Create() {
        program = std::make_unique<GlProgram>("ui", kVertexShader, kFragmentShader);
        program->Use();
        // Texture unit 0, the one both draw functions make active. The program remembers it, so it
        // is set just once.
        program->Set("uTexture", 0);
        world = std::make_unique<GlProgram>("ui-world", kWorldVertexShader, kFragmentShader);
        world->Use();
        world->Set("uTexture", 0);
        // One vertex array serves both programs, because their shaders put position, uv and colour
        // at the same locations 0, 1 and 2.
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);
    }
};

struct State {
    UiDrawList list;
    Gpu gpu;
};

State& Get() {
    static State s;
    return s;
}

// Returns the GL objects for the window's current context. On a new serial everything is replaced
// by an empty Gpu, whose zero atlas and empty texture map force fresh uploads instead of using
// names from the old context.
Gpu& CurrentGpu(State& st) {
    if (st.gpu.context != Window::contextSerial()) {
        st.gpu = Gpu{};
        st.gpu.context = Window::contextSerial();
        st.gpu.Create();
    }
    return st.gpu;
}

void UploadAtlas(Gpu& gpu, UiAtlas& atlas) {
    int first = 0, count = 0;
    bool dirty = atlas.TakeDirtyRows(&first, &count);
    // A missing texture or a new atlas generation calls for every pixel; otherwise only the
    // changed rows are sent.
    if (!gpu.atlas || gpu.atlasGeneration != atlas.generation()) {
        if (!gpu.atlas) gpu.atlas = MakeTexture(atlas.size(), atlas.size(), atlas.pixels());
        glBindTexture(GL_TEXTURE_2D, gpu.atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.size(), atlas.size(), GL_RGBA, GL_UNSIGNED_BYTE, atlas.pixels());
        gpu.atlasGeneration = atlas.generation();
        return;
    }
    if (!dirty) return;
    glBindTexture(GL_TEXTURE_2D, gpu.atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sends whole rows, so the source needs just a starting offset of 4 bytes per pixel: row 10 of
    // a 512-wide atlas starts at byte 20,480.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.size(), count, GL_RGBA, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<std::size_t>(first) * atlas.size() * 4);
}

// Finds the texture for a batch that does not use the atlas. A render texture is looked up by name
// each time and gives 0 if not found; a sprite image is uploaded once and again when its revision
// changes.
GLuint OwnTexture(Gpu& gpu, const UiTextureRef& ref) {
    if (!ref.renderTexture.empty()) {
        std::shared_ptr<RenderTexture> rt = RenderTexture::Find(ref.renderTexture);
        return rt ? static_cast<GLuint>(rt->textureId()) : 0;
    }
    // A name seen for the first time gets an empty entry here, and its texture 0 leads on to the
    // upload.
    Gpu::Own& own = gpu.textures[ref.name];
    if (own.texture && own.revision == ref.revision) return own.texture;
    if (own.texture) glDeleteTextures(1, &own.texture);
    const SpriteImage& s = *ref.image;
    std::vector<std::uint8_t> premultiplied(s.rgba.size());
    for (std::size_t i = 0; i < s.rgba.size(); i += 4) {
        unsigned a = s.rgba[i + 3];
        // Adding 127 rounds to the nearest value: 150 at alpha 200 is (30,000 + 127) / 255 = 118,
        // where plain division would give 117.
        for (int c = 0; c < 3; ++c) premultiplied[i + c] = static_cast<std::uint8_t>((s.rgba[i + c] * a + 127) / 255);
        premultiplied[i + 3] = static_cast<std::uint8_t>(a);
    }
    own.texture = MakeTexture(s.width, s.height, premultiplied.data());
    own.revision = ref.revision;
    return own.texture;
}

// Draws batches first up to but not including end. The caller must have set the program, vertex
// array, blending and active texture unit.
void DrawBatches(Gpu& gpu, const UiDrawData& data, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const UiBatch& b = data.batches[i];
        // Texture number 0 is the atlas and n is entry n - 1 of the texture list, so 1 means the
        // first entry.
        const GLuint texture = b.texture == 0 ? gpu.atlas : OwnTexture(gpu, data.textures[static_cast<std::size_t>(b.texture - 1)]);
        if (texture == 0) continue;  // a render texture no camera has drawn into yet
        // Bound after the lookup, since OwnTexture may have created and bound another texture on
        // the way.
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    Stats::drawCalls += static_cast<std::uint32_t>(end - first);
}

}  // namespace

// DrawCamera calls this last for each camera, so canvases blend over its opaque meshes, sky and
// particles. The early returns come before any GL state is changed.
void UiRenderer::DrawWorld(const Camera& camera) {
    if (!Engine::Exists() || !Window::Current()) return;
    UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    if (!ui) return;
    const UiFrame& frame = ui->LayoutWorld();
    if (frame.canvases.empty()) return;
    State& st = Get();
    const UiDrawData& data = st.list.Build(frame, true);
    if (data.vertices.empty()) return;
    Gpu& gpu = CurrentGpu(st);
    UploadAtlas(gpu, st.list.atlas());

    glEnable(GL_DEPTH_TEST);
    // Canvases are hidden by nearer opaque geometry but write no depth, so their transparent parts
    // do not block one another.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gpu.world->Use();
    gpu.world->Set("uViewProj", camera.viewProjectionMatrix());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // Uploads the vertices of all canvases at once; the loop below draws each canvas's share of
    // them with its own origin and axes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(UiVertex)),
                 data.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Facing the camera: the canvas's x along the camera's right, y along its up.
    const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
    for (std::size_t c = 0; c < frame.canvases.size(); ++c) {
        const Canvas& canvas = *frame.canvases[c].canvas;
        const Object& o = canvas.gameObject();
        // Layer n is bit n of the mask, so an object on layer 3 is drawn when bit value 8 is set.
        if (!(camera.cullingMask & (1 << o.layer))) continue;
        // Converts canvas units to metres: with an object scale of 2 and 0.01 metres per unit, x =
        // 100 lies 2 metres along the camera's right.
        const glm::vec3 scale = o.transform().lossyScale() * canvas.metresPerUnit;
        gpu.world->Set("uOrigin", o.transform().position());
        gpu.world->Set("uRight", right * scale.x);
        gpu.world->Set("uUp", up * scale.y);
        // A canvas's batches end where the next one's begin, and the last runs to the end of the
        // list. With starts 0, 2, 5 and 7 batches, the second canvas draws 2 to 4 and the third 5
        // and 6.
        const std::size_t end =
            c + 1 < data.canvasBatches.size() ? data.canvasBatches[c + 1] : data.batches.size();
        DrawBatches(gpu, data, data.canvasBatches[c], end);
    }
    Stats::triangles += static_cast<std::uint32_t>(data.vertices.size() / 3);
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth writes are turned back on because a later depth clear would have no effect without
    // them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the screen interface over what is already in the bound framebuffer, ignoring depth.
void UiRenderer::Draw() {
    if (!Engine::Exists() || !Window::Current()) return;
    UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
    if (!ui) return;
    State& st = Get();
    const UiDrawData& data = st.list.Build(ui->Layout());
    if (data.vertices.empty()) return;

    Gpu& gpu = CurrentGpu(st);
    UploadAtlas(gpu, st.list.atlas());

    // Remembers which of the four switches were on, so they can be put back at the end. The
    // viewport and blend function are not restored.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND),
              scissor = glIsEnabled(GL_SCISSOR_TEST);
    glViewport(0, 0, Screen::width, Screen::height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    gpu.program->Use();
    // The same size as the viewport, so one interface unit covers one pixel.
    gpu.program->Set("uScreen", glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(UiVertex)), data.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(gpu, data, 0, data.batches.size());
    Stats::triangles += static_cast<std::uint32_t>(data.vertices.size() / 3);

    glBindVertexArray(0);
    glUseProgram(0);
    // The three switches turned off above are turned on again if they were on; blending was turned
    // on, so it is turned off if it had been off.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace tv
