#pragma once
// Scene and template files (assets/scenes/<Scene>.json, assets/templates/<Name>.json; the
// format is described in assets/README.md). Loading checks everything before a single object
// joins the scene: unknown components, unknown fields, wrong types and dangling references are
// rejected with a SceneFileError naming the file, the object path and the field.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace tv {

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SceneFile {
/// Parses a scene and builds its objects detached; `label` names it in errors. The returned
/// roots join the scene with Engine::AddToScene.
std::vector<Object*> BuildDetached(const std::string& jsonText, const std::string& label,
                                   std::string* sceneName = nullptr);
/// Builds a template's tree detached (the file holds {"template": name, "root": {…}}).
Object& BuildTemplate(const std::string& jsonText, const std::string& label);
/// Replaces the current scene with the one described by `jsonText` (tests, tools).
void LoadFromText(const std::string& jsonText, const std::string& label = "<inline scene>");
/// Object-level shorthand: {"rect": {...}} on an object means a component of `componentType`.
void AddShorthand(const std::string& key, const std::string& componentType);
/// Refuses (SceneFileError) a scene name that holds a folder separator or "..", or is empty: a
/// scene name is a name, never a path.
void CheckSceneName(const std::string& sceneName);
/// assets/scenes/<sceneName>.json, after CheckSceneName.
std::string ScenePath(const std::string& sceneName);
}  // namespace SceneFile

/// Reads scenes from assets/scenes; installed by the game at start-up.
class FileSceneSource : public SceneSource {
public:
    std::function<void()> Prepare(const std::string& sceneName) override;
};

}  // namespace tv
