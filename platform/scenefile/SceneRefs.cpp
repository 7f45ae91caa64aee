#include "platform/scenefile/SceneRefs.h"

#include "platform/core/Engine.h"
#include "platform/scenefile/Templates.h"

namespace tv {

Object* FindByPath(const std::vector<Object*>& roots, const std::string& path) {
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* r : roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

Object* SceneRefs::Resolve(const std::string& path) const { return FindByPath(Engine::Current().roots(), path); }

std::string SceneRefs::PathOf(const Object& object) const { return object.path(); }

Object* SceneRefs::Template(const std::string& name) const { return Templates::Find(name); }

}  // namespace tv
