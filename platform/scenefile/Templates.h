#pragma once
// Loaded templates by name. A template is read from assets/templates/<name>.json on first use
// and kept, outside every scene, for the engine's life.
#include <string>

namespace tv {

class Object;

namespace Templates {
/// The template's root object, loading it on first use; null when no such file exists.
/// Throws SceneFileError for a malformed file.
Object* Find(const std::string& name);
/// Makes a detached tree available as a template (tests build templates in code).
Object& Register(const std::string& name, Object& detachedRoot);
std::string TemplatePath(const std::string& name);
}  // namespace Templates

}  // namespace tv
