#pragma once
// References by path into the live scene (inactive objects included): used by the automation
// interface and by statics, which have no file of their own.
#include "platform/core/ComponentType.h"

namespace tv {

/// Finds an object by path from a list of roots: the first segment names a root, the rest
/// direct children; inactive objects count.
Object* FindByPath(const std::vector<Object*>& roots, const std::string& path);

class SceneRefs : public RefContext {
public:
    Object* Resolve(const std::string& path) const override;
    std::string PathOf(const Object& object) const override;
    Object* Template(const std::string& name) const override;
};

}  // namespace tv
