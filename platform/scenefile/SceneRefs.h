#pragma once
// References by path into the live scene (inactive objects included): used by the automation
// interface and by statics, which have no file of their own.
#include "platform/core/ComponentType.h"

namespace tv {

/// Finds an object by path from a list of roots: the first segment names a root, the rest
/// direct children; inactive objects count. A segment "Name[N]" that names no object as written
/// picks the Nth (from 1) of the siblings called Name: copies of a template share their names.
Object* FindByPath(const std::vector<Object*>& roots, const std::string& path);
/// The path that FindByPath takes back to this very object: a segment gets "[N]" where an
/// earlier sibling has the same name.
std::string UniquePath(const std::vector<Object*>& roots, const Object& object);

class SceneRefs : public RefContext {
public:
    Object* Resolve(const std::string& path) const override;
    std::string PathOf(const Object& object) const override;
    Object* Template(const std::string& name) const override;
};

}  // namespace tv
