#pragma once
// GLSL 3.30 sources of the scene's programs (the subset OpenGL ES 3.0 also has). Lighting and
// fog are worked out per vertex: the meshes are flat-shaded, so a face's corners share a normal,
// and the fragment stage (the costly one on software rasterisers) only writes a colour.
namespace tv::shaders {

/// Meshes, static batches and figures: per-instance model matrix and tint; figures add skin
/// matrices per joint. Sun, ambient and linear fog by distance from the camera.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The gradient sky dome, drawn at infinite distance behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing or ground-lying soft discs: blob shadows and particles.
extern const char* const kDiscVertex;
extern const char* const kDiscFragment;

constexpr int kMaxJoints = 32;  ///< skin matrices a figure may have

}  // namespace tv::shaders
