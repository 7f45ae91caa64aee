/*
 * Keeps one ComponentType per C++ class, an index of the classes that were given a name, and the
 * registered statics with their start values, all in a single Registry. TypeFor makes the entry on
 * first request under its demangled name; Name replaces that name and makes the class findable by
 * it. Field tables are filled later, by EnsureDescribed, and ResetStatics fills the named ones
 * before it writes the start values back.
 */
#include "platform/core/ComponentType.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

#include <cxxabi.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tv {

const FieldInfo* ComponentType::FindField(const std::string& n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(const std::string& n) const {
    for (const auto& o : operations) {
        if (o.name == n) return &o;
    }
    return nullptr;
}

void ComponentType::EnsureDescribed() {
    if (described) return;
    // Set before the call, so a describe that comes back to this type returns at once instead of
    // recursing.
    described = true;
    if (describe) describe(*this);
}

namespace registry {
namespace {

struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
    std::map<std::string, ComponentType*> byName;
    struct Static {
        StaticInfo info;
        nlohmann::json start;
    };
    std::map<std::string, Static> statics;
};

// Built on first use, so registrations during static initialisation find it whatever order the
// files start in.
Registry& Get() {
    static Registry r;
    return r;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    return out;
}

}  // namespace

ComponentType& TypeFor(std::type_index type, const char* fallbackName) {
    auto& slot = Get().byType[type];
    if (!slot) {
        // Held by pointer, so the reference that TypeOf caches stays valid when the map rehashes.
        slot = std::make_unique<ComponentType>();
        slot->type = type;
        slot->name = Demangle(fallbackName);
    }
    return *slot;
}

const ComponentType* Find(const std::string& name) {
    auto it = Get().byName.find(name);
    return it == Get().byName.end() ? nullptr : it->second;
}

void Name(ComponentType& type, const std::string& name) {
    type.name = name;
    type.registered = true;
    Get().byName[name] = &type;
}

std::vector<const ComponentType*> All() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : Get().byName) out.push_back(t);
    return out;
}

void DescribeAll() {
    for (auto& [n, t] : Get().byName) t->EnsureDescribed();
}

void AddStatic(StaticInfo info) {
    // Copied out now because info is moved from below.
    std::string key = info.name;
    // Registration may run during static initialisation: a value that cannot be read then is
    // reported when the statics are reset, never thrown from here.
    nlohmann::json start(nlohmann::json::value_t::discarded);
    try {
        start = info.get();
    } catch (const std::exception&) {
    }
    Get().statics[key] = {std::move(info), std::move(start)};
}

const StaticInfo* FindStatic(const std::string& qualifiedName) {
    auto it = Get().statics.find(qualifiedName);
    return it == Get().statics.end() ? nullptr : &it->second.info;
}

void ResetStatics() {
    // Describing may register more statics, so it comes before the loop.
    DescribeAll();
    for (auto& [name, s] : Get().statics) {
        // Each static has its own try, so one failure is logged and the rest are still reset.
        try {
            if (s.start.is_discarded()) throw std::runtime_error("its value could not be read when it was registered");
            s.info.set(s.start);
        } catch (const std::exception& e) {
            Log::Error("static " + name + " cannot go back to its start value: " + e.what());
        }
    }
}

}  // namespace registry
}  // namespace tv
