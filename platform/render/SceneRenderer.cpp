/*
 * Draws one frame by walking the cameras and running each through the same passes over shared
 * state. GPU objects are built on first use and rebuilt when the context generation changes. For
 * each camera the queue is refilled, its instances are packed into one stream buffer, and opaque
 * meshes, sky, blob shadows, particles and world canvases are drawn in that order. The later
 * passes test against the depth the opaque pass wrote, so it has to come first. Mesh instances and
 * discs take turns in the same stream buffer, so each upload must be followed by its draws before
 * the next one.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Stats.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuContext.h"
#include "platform/render/ParticleDrawing.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkyDome.h"
#include "platform/render/StaticBatching.h"
#include "platform/render/UiRenderer.h"

namespace tv {
namespace {

/// A disc's per-instance data, as kDiscVertex reads it.
struct DiscInstance {
    // The centre in xyz and the full width in w, not the radius: a blob of radius 0.5 is stored
    // with w = 1.
    glm::vec4 centerSize;
    glm::vec4 color;
};

constexpr float kBlobSoftness = 0.75f;
constexpr float kParticleSoftness = 0.6f;

/// Everything the renderer keeps on the GPU, for one context.
struct Gpu {
    // Declared first, so it is set before any program is built. EnsureGpu and the destructor
    // compare it with the current generation to tell whether the GL names below still belong to
    // the live context.
    std::uint32_t generation = GpuContext::generation();
    // A program that fails to build throws from these initialisers, before the constructor body
    // has created any raw GL name. The destructor does not run in that case, and there is nothing
    // for it to delete.
    GlProgram mesh{"mesh", shaders::kMeshVertex, shaders::kMeshFragment};
    GlProgram sky{"sky", shaders::kSkyVertex, shaders::kSkyFragment};
    GlProgram disc{"disc", shaders::kDiscVertex, shaders::kDiscFragment};
    GlMeshCache meshes;
    // Its name stays the same for the life of the context while Stream replaces its storage, so
    // the pointers recorded in discVao remain valid.
    GLuint instances = 0;  // stream buffer of per-instance data
    GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
    GLsizei skyIndexCount = 0;
    std::uint32_t skyTriangles = 0;
    GLuint discVao = 0, discCorners = 0;

    Gpu() {
        glGenBuffers(1, &instances);
        SkyDome::Geometry dome = SkyDome::Build();
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glGenBuffers(1, &skyIbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.directions.size() * sizeof(glm::vec3)),
                     dome.directions.data(), GL_STATIC_DRAW);
        // The index buffer binding is part of the vertex array's state, so it must be made while
        // skyVao is bound; DrawSky then needs to bind only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.indices.size() * sizeof(std::uint32_t)),
                     dome.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        skyIndexCount = static_cast<GLsizei>(dome.indices.size());
        skyTriangles = static_cast<std::uint32_t>(dome.indices.size() / 3);

        // Two counter-clockwise triangles covering the square from -1 to 1, drawn without an index
        // buffer.
        static const glm::vec2 kCorners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        glGenVertexArrays(1, &discVao);
        glGenBuffers(1, &discCorners);
        glBindVertexArray(discVao);
        glBindBuffer(GL_ARRAY_BUFFER, discCorners);
        glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
        // glVertexAttribPointer records whichever buffer is bound at the time of the call.
        // Switching here makes attributes 1 and 2 read the instance stream while attribute 0 keeps
        // reading the corners.
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DiscInstance), reinterpret_cast<const void*>(offsetof(DiscInstance, centerSize)));
        // A divisor of 1 advances the attribute once per disc instead of once per corner, so all
        // six corners share one centre and size.
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DiscInstance), reinterpret_cast<const void*>(offsetof(DiscInstance, color)));
        glVertexAttribDivisor(2, 1);
        // The vertex array is released first, so later buffer bindings cannot alter it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~Gpu() {
        // After a context change these numbers may name objects of the new context, and deleting
        // them would destroy those instead.
        if (generation != GpuContext::generation()) return;
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &skyVao);
        glDeleteBuffers(1, &skyVbo);
        glDeleteBuffers(1, &skyIbo);
        glDeleteVertexArrays(1, &discVao);
        glDeleteBuffers(1, &discCorners);
    }
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;
};

// State kept between frames. The vectors are cleared and refilled rather than recreated, so their
// capacity is reused.
struct RendererState {
    std::unique_ptr<Gpu> gpu;
    // The initial 0 matches no real context, because EnsureGpu has already returned for generation
    // 0 before comparing.
    std::uint32_t failedGeneration = 0;  // programs did not build in this context (logged)
    std::uint64_t frame = 0;
    RenderQueue queue;
    std::vector<MeshInstance> instanceData;
    std::vector<DiscInstance> discData;
    std::vector<ParticleQuad> alphaParticles, additiveParticles;
    std::vector<glm::mat4> skin;
};

RendererState& State() {
    static RendererState state;
    return state;
}

// Returns the GPU objects for the current context, or null when there is none or its programs have
// already failed to build. A failure is remembered per generation, so it is logged once and tried
// again only when a new context appears.
Gpu* EnsureGpu() {
    RendererState& s = State();
    std::uint32_t gen = GpuContext::generation();
    if (gen == 0 || s.failedGeneration == gen) return nullptr;
    if (!s.gpu || s.gpu->generation != gen) {
        // Released before the replacement is built, because make_unique would otherwise construct
        // the new objects while the old ones still exist. When the generation has moved from 1 to
        // 2, the old destructor sees the mismatch and deletes nothing.
        s.gpu.reset();
        try {
            s.gpu = std::make_unique<Gpu>();
        } catch (const std::exception& e) {
            s.gpu.reset();
            s.failedGeneration = gen;
            Log::Error(std::string("the scene cannot be drawn: ") + e.what());
            return nullptr;
        }
    }
    return s.gpu.get();
}

void Count(std::uint64_t triangles) {
    ++Stats::drawCalls;
    // Clamps one draw's count before narrowing it, so a count above 0xffffffff adds 0xffffffff and
    // not just its low 32 bits.
    Stats::triangles += static_cast<std::uint32_t>(std::min<std::uint64_t>(triangles, 0xffffffffu));
}

// Replaces the buffer's whole contents and leaves it bound to GL_ARRAY_BUFFER. The elements are
// copied as raw bytes, so T must match the layout the vertex attributes expect.
template <class T>
void Stream(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphaning: the driver hands out fresh storage instead of waiting for earlier draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
}

// The camera values that several passes need, worked out once per camera in DrawCamera. Right and
// up are the axes particles are spread along to face the viewer.
struct View {
    glm::mat4 viewProj;
    glm::vec3 eye, right, up;
    glm::vec2 fogRange;  // (0, 0): no fog
};

void SetLighting(GlProgram& p, const View& v, const SkyMaterial& sky) {
    p.Set("uViewProj", v.viewProj);
    p.Set("uCameraPos", v.eye);
    p.Set("uSunDir", sky.sunDirection);
    p.Set("uSunColor", sky.sunColor);
    p.Set("uAmbient", sky.ambient);
    p.Set("uFogColor", sky.fog);
    p.Set("uFogRange", v.fogRange);
}

void DrawOpaque(Gpu& gpu, RendererState& s, const View& v, const SkyMaterial& sky) {
    const RenderQueue& q = s.queue;
    // One upload for every instance of the camera: groups, then figures, then the identity
    // instance the world-space batches use.
    s.instanceData.clear();
    // Offsets count instances, not bytes. With groups of 3 and 2 instances and one figure, the
    // groups start at 0 and 3, the figure is at 5 and the identity instance at 6.
    std::vector<std::size_t> groupOffsets;
    groupOffsets.reserve(q.groups.size());
    for (const InstanceGroup& g : q.groups) {
        groupOffsets.push_back(s.instanceData.size());
        s.instanceData.insert(s.instanceData.end(), g.instances.begin(), g.instances.end());
    }
    std::size_t figureOffset = s.instanceData.size();
    for (const PosedFigure& f : q.figures) s.instanceData.push_back(f.instance);
    std::size_t identityOffset = s.instanceData.size();
    s.instanceData.push_back(MeshInstance{});
    Stream(gpu.instances, s.instanceData);

    // Every state is set outright, since the previous camera's passes may have left depth writes
    // off, culling off or blending on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    GlProgram& p = gpu.mesh;
    p.Use();
    SetLighting(p, v, sky);
    p.Set("uSkinned", 0);
    // Draws count instances starting at instanceIndex. glDrawElementsInstanced takes no first
    // instance, so the instance attributes are pointed at the right byte offset instead, after the
    // mesh's vertex array is bound because that is where the pointers are stored. The triangle
    // total passed in must already cover all instances.
    auto draw = [&](const GlMesh& m, std::size_t instanceIndex, GLsizei count, std::uint64_t triangles) {
        glBindVertexArray(m.vao);
        GlMeshCache::BindInstances(gpu.instances, instanceIndex * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
        Count(triangles);
    };
    // Near figures first, then the instanced groups (small meshes first), then the cells: what
    // is drawn first hides the pixels of what comes after it.
    if (!q.figures.empty()) {
        p.Set("uSkinned", 1);
        GLint skinLocation = p.Location("uSkin");
        for (std::size_t i = 0; i < q.figures.size(); ++i) {
            const PosedFigure& f = q.figures[i];
            // Joints the animator has no matrix for stay in their rest pose.
            s.skin.assign(shaders::kMaxJoints, glm::mat4(1.0f));
            // A skin with more matrices than the shader has room for is cut at kMaxJoints; a
            // shorter one leaves the remaining identities in place.
            std::size_t n = std::min<std::size_t>(f.skin->size(), shaders::kMaxJoints);
            std::copy_n(f.skin->begin(), n, s.skin.begin());
            // The whole array is sent for each figure, so no joint keeps a matrix from the figure
            // drawn before it.
            glUniformMatrix4fv(skinLocation, shaders::kMaxJoints, GL_FALSE, &s.skin[0][0][0]);
            draw(gpu.meshes.For(*f.mesh, s.frame), figureOffset + i, 1, f.mesh->triangles);
        }
        // Groups and batches use the same program, and would be bent by the last figure's joints
        // if this stayed on.
        p.Set("uSkinned", 0);
    }
    for (std::size_t i = 0; i < q.groups.size(); ++i) {
        const InstanceGroup& g = q.groups[i];
        auto n = static_cast<GLsizei>(g.instances.size());
        // Widened to 64 bits before multiplying: 10,000 triangles in 500,000 instances make
        // 5,000,000,000, which 32 bits cannot hold.
        draw(gpu.meshes.For(*g.mesh, s.frame), groupOffsets[i], n, static_cast<std::uint64_t>(g.mesh->triangles) * g.instances.size());
    }
    for (const BatchDraw& b : q.batches) {
        // The queue refers to batches as const, while the cache takes a mutable one: a level's
        // vertices are emptied after upload and may have to be baked again.
        auto& batch = const_cast<StaticBatch&>(*b.batch);
        draw(gpu.meshes.For(batch, b.level, s.frame), identityOffset, 1, batch.levels[static_cast<std::size_t>(b.level)].triangles);
    }
    glBindVertexArray(0);
}

void DrawSky(Gpu& gpu, const Camera& camera, const SkyMaterial& sky) {
    // Going through a 3x3 matrix drops the camera's translation, so the dome stays centred on the
    // eye and moving never brings the sky closer.
    glm::mat4 rotation = glm::mat4(glm::mat3(camera.worldToCameraMatrix()));
    glEnable(GL_DEPTH_TEST);
    // GL_LEQUAL accepts a fragment exactly at the cleared far depth, which GL_LESS would reject.
    // Depth writes are off so the sky cannot hide the transparent passes that follow.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The camera looks at the dome from inside, so culling is off and the winding of its triangles
    // does not matter.
    glDisable(GL_CULL_FACE);
    GlProgram& p = gpu.sky;
    p.Use();
    p.Set("uViewProjRotation", camera.projectionMatrix() * rotation);
    p.Set("uZenith", sky.zenith);
    p.Set("uHorizon", sky.horizon);
    p.Set("uFogColor", sky.fog);
    p.Set("uSunDir", sky.sunDirection);
    p.Set("uSunColor", sky.sunColor);
    glBindVertexArray(gpu.skyVao);
    glDrawElements(GL_TRIANGLES, gpu.skyIndexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    Count(gpu.skyTriangles);
}

// Draws whatever s.discData holds as flat squares spread along the two given world axes. Blending
// and depth state are the caller's to set. The fog mode is 0 for blobs, 1 for alpha particles and
// 2 for additive ones.
void DrawDiscs(Gpu& gpu, RendererState& s, const View& v, const SkyMaterial& sky, glm::vec3 axisX, glm::vec3 axisY,
               int fogMode, float softness) {
    if (s.discData.empty()) return;
    // Overwrites the mesh instances DrawOpaque uploaded, which is fine because the draws that read
    // them have already been issued.
    Stream(gpu.instances, s.discData);
    GlProgram& p = gpu.disc;
    p.Use();
    p.Set("uViewProj", v.viewProj);
    p.Set("uAxisX", axisX);
    p.Set("uAxisY", axisY);
    p.Set("uCameraPos", v.eye);
    p.Set("uFogColor", sky.fog);
    p.Set("uFogRange", v.fogRange);
    p.Set("uFogMode", fogMode);
    p.Set("uSoftness", softness);
    glBindVertexArray(gpu.discVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(s.discData.size()));
    glBindVertexArray(0);
    // Two triangles per disc, so 10 discs count as 20 triangles in one draw call.
    Count(2 * s.discData.size());
}

void DrawBlobs(Gpu& gpu, RendererState& s, const View& v, const SkyMaterial& sky) {
    s.discData.clear();
    // Black with the strength as alpha, so a strength of 0.4 leaves 60% of the ground's colour at
    // full coverage.
    for (const BlobShadow& b : s.queue.blobs) s.discData.push_back({glm::vec4(b.center, 2 * b.radius), {0, 0, 0, b.strength}});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // A blob lies in nearly the same plane as the ground under it. The negative offset pulls its
    // depth towards the viewer, so the two do not flicker against each other.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    // The world x and z axes lay the disc flat on the ground whatever way the camera faces.
    DrawDiscs(gpu, s, v, sky, {1, 0, 0}, {0, 0, 1}, 0, kBlobSoftness);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void DrawParticles(Gpu& gpu, RendererState& s, const Camera& camera, const View& v, const SkyMaterial& sky) {
    ParticleDrawing::Collect(camera, s.alphaParticles, s.additiveParticles);
    if (s.alphaParticles.empty() && s.additiveParticles.empty()) return;
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Alpha particles go first and additive ones on top, with the disc list and the stream buffer
    // refilled for each kind.
    for (bool additive : {false, true}) {
        const std::vector<ParticleQuad>& particles = additive ? s.additiveParticles : s.alphaParticles;
        if (particles.empty()) continue;
        // Both scale the source by its alpha; additive keeps the background whole. A colour of 0.5
        // with alpha 0.4 over 0.3 gives 0.2 + 0.3 = 0.5 when added, but 0.2 + 0.18 = 0.38 when
        // blended.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        s.discData.clear();
        for (const ParticleQuad& q : particles) s.discData.push_back({glm::vec4(q.position, q.size), q.color});
        // Alpha ones fade towards the fog colour; added light just fades out.
        DrawDiscs(gpu, s, v, sky, v.right, v.up, additive ? 2 : 1, kParticleSoftness);
    }
}

void DrawCamera(Gpu& gpu, RendererState& s, Camera& camera) {
    if (camera.targetTexture) {
        // A target that cannot be bound skips the whole camera, otherwise its picture would land
        // in whichever framebuffer was bound before.
        if (!camera.targetTexture->BindForDrawing()) return;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    int tw = camera.targetWidth(), th = camera.targetHeight();
    // The rectangle is in fractions of the target. On an 800 by 600 target, (0.5, 0, 0.5, 1)
    // becomes x 400, y 0, width 400, height 600. Width and height are kept to at least 1 pixel.
    glm::vec4 r = glm::clamp(camera.rect, 0.0f, 1.0f);
    int x = static_cast<int>(r.x * static_cast<float>(tw)), y = static_cast<int>(r.y * static_cast<float>(th));
    int w = std::max(1, static_cast<int>(r.z * static_cast<float>(tw))), h = std::max(1, static_cast<int>(r.w * static_cast<float>(th)));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this is what confines the clear to
    // the camera's own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);

    const SkyMaterial& sky = RenderSettings::sky();
    // glClear leaves depth untouched while depth writes are off, so they have to be on before the
    // switch.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // An orthographic camera skips DrawSky below, so this fog colour is its entire
            // background.
            glClearColor(sky.fog.x, sky.fog.y, sky.fog.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z, camera.backgroundColor.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already there and resets only depth, so this camera draws over the
        // earlier picture without being hidden by it.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    ViewDistances distances = ViewDistances::For(camera, sky, RenderSettings::fog);
    s.queue.Collect(camera, distances);
    View v;
    v.viewProj = camera.viewProjectionMatrix();
    v.eye = camera.transform().position();
    v.right = camera.transform().right();
    v.up = camera.transform().up();
    // A fog end that is not beyond its start becomes (0, 0), the value that means no fog: 40 and
    // 120 pass through, 50 and 50 do not.
    v.fogRange = distances.fogEnd > distances.fogStart ? glm::vec2(distances.fogStart, distances.fogEnd) : glm::vec2(0.0f);

    DrawOpaque(gpu, s, v, sky);
    if (camera.clearFlags == CameraClearFlags::Skybox && !camera.orthographic) DrawSky(gpu, camera, sky);
    DrawBlobs(gpu, s, v, sky);
    DrawParticles(gpu, s, camera, v, sky);
    UiRenderer::DrawWorld(camera);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void SceneRenderer::Draw() {
    // Reset before the context check, so a run without a GPU reports zero and not the last drawn
    // frame's numbers.
    Stats::drawCalls = 0;
    Stats::triangles = 0;
    Gpu* gpu = EnsureGpu();
    if (!gpu) return;
    RendererState& s = State();
    ++s.frame;
    // Must run before any camera fills the queue: it may erase batches that queue entries would
    // point to, and the renderers it releases can then be collected on their own.
    StaticBatching::Update();

    // Whatever no camera covers is black, as in conventional engines.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width, Screen::height);
    // A scissor left on would limit the clear to part of the window.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (Camera* camera : Camera::allCameras()) DrawCamera(*gpu, s, *camera);

    // The last camera may have drawn into a texture or a small rectangle, so the screen and its
    // full viewport are selected again for what is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width, Screen::height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Comes after the last draw, with the same frame number every mesh lookup of this frame was
    // given.
    gpu->meshes.Collect(s.frame);
    // Drops the queue's pointers to meshes and batches, which may be gone by the next frame.
    s.queue.Clear();
}

}  // namespace tv
