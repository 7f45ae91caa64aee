#pragma once
// Where the game's files are: source assets (scenes, templates, animators) and the build's
// generated assets (sounds, meshes). Both can be moved with TARNVALE_ASSETS and
// TARNVALE_GENERATED.
#include <string>

namespace tv::Resources {

const std::string& AssetDir();
const std::string& GeneratedDir();
void SetAssetDir(std::string dir);
void SetGeneratedDir(std::string dir);
/// Whole file as bytes; throws std::runtime_error naming the path when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace tv::Resources
