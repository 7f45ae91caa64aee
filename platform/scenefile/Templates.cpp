/*
 * Loads templates by name on first request and keeps them in a cache held by the engine. Building
 * a template may call Find again for templates nested in it, so loading can recurse.
 */
#include "platform/scenefile/Templates.h"

#include <filesystem>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/scenefile/SceneFile.h"

namespace tv {
namespace {

// Per engine, so a new engine (a new test) starts with no templates.
class TemplateCache : public EngineSystem {
public:
    std::unordered_map<std::string, Handle<Object>> byName;
    std::vector<std::string> loading;  // names being read, to catch a template that nests itself
};

}  // namespace

namespace Templates {

std::string TemplatePath(const std::string& name) { return Resources::AssetDir() + "/templates/" + name + ".json"; }

// A missing file gives null, whereas a file that exists but is faulty throws.
Object* Find(const std::string& name) {
    TemplateCache& cache = Engine::Current().GetSystem<TemplateCache>();
    if (auto it = cache.byName.find(name); it != cache.byName.end()) return it->second.get();
    std::string path = TemplatePath(name);
    if (!std::filesystem::exists(path)) return nullptr;
    // A name enters byName only once built, so if A holds B and B holds A, the second request for
    // A misses the cache and is caught here.
    for (const std::string& n : cache.loading) {
        if (n == name) throw SceneFileError(path + ": the template \"" + name + "\" contains itself");
    }
    cache.loading.push_back(name);
    try {
        Object& root = SceneFile::BuildTemplate(Resources::ReadText(path), path);
        cache.loading.pop_back();
        return &Register(name, root);
    } catch (...) {
        // Without this, a later retry would be mistaken for self-nesting.
        cache.loading.pop_back();
        throw;
    }
}

Object& Register(const std::string& name, Object& detachedRoot) {
    Engine& e = Engine::Current();
    e.AdoptTemplate(detachedRoot);
    e.GetSystem<TemplateCache>().byName[name] = detachedRoot.handle();
    return detachedRoot;
}

}  // namespace Templates
}  // namespace tv
