#pragma once
// Field tables: one line per designer field, inspected state or public operation, written next
// to the component class in its .cpp file:
//
//   TV_REGISTER_COMPONENT(StartScript) {
//       t.Field("DeveloperPanel", &StartScript::DeveloperPanel);
//       t.Operation("Play", &StartScript::Play);
//       t.Static("DeviceRam", &StartScript::DeviceRam);
//   }
//
// The class declares TV_COMPONENT(StartScript); in its body so the table may name private
// members. Scene files, instantiation, the automation interface and button bindings all use it.
// Values are JSON: numbers, booleans, strings, vectors as arrays, rotations as Euler angles,
// references as paths from the scene root (null when empty).
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

#define TV_COMPONENT(T) friend struct ::tv::TypeDescriber<T>

#define TV_CONCAT_INNER(a, b) a##b
#define TV_CONCAT(a, b) TV_CONCAT_INNER(a, b)
#define TV_REGISTER_COMPONENT(T)                                                                       \
    template <>                                                                                        \
    void tv::TypeDescriber<T>::Describe(tv::TypeBuilder<T>& t);                                        \
    [[maybe_unused]] static const bool TV_CONCAT(tvRegistered_, __LINE__) = tv::RegisterComponentType<T>(#T); \
    template <>                                                                                        \
    void tv::TypeDescriber<T>::Describe([[maybe_unused]] tv::TypeBuilder<T>& t)

namespace tv {

using Json = nlohmann::json;

/// A value that does not fit its field; the loader adds the file, object and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string JsonKind(const Json& j);

/// How a field type reads, writes and copies itself. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static Json Get(const bool& v, const RefContext&) { return v; }
    static void Set(bool& v, const Json& j, const RefContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Get(const T& v, const RefContext&) { return v; }
    static void Set(T& v, const Json& j, const RefContext&) {
        if (j.is_number_integer()) {
            v = j.get<T>();
        } else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
            v = static_cast<T>(j.get<double>());
        } else {
            throw FieldError("expected an integer, got " + JsonKind(j));
        }
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Get(const T& v, const RefContext&) { return v; }
    static void Set(T& v, const Json& j, const RefContext&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
        v = j.get<T>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json Get(const T& v, const RefContext&) { return static_cast<int>(v); }
    static void Set(T& v, const Json& j, const RefContext&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer, got " + JsonKind(j));
        v = static_cast<T>(j.get<int>());
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Get(const std::string& v, const RefContext&) { return v; }
    static void Set(std::string& v, const Json& j, const RefContext&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + JsonKind(j));
        v = j.get<std::string>();
    }
};

template <int N>
struct VectorCodec {
    template <class V>
    static Json Get(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    template <class V>
    static void Set(V& v, const Json& j) {
        if (!j.is_array() || j.size() != N) {
            throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + JsonKind(j));
        }
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) throw FieldError("expected numbers in the array, got " + JsonKind(j[i]));
            v[i] = j[i].template get<float>();
        }
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json Get(const V& v, const RefContext&) { return VectorCodec<N>::Get(v); }
    static void Set(V& v, const Json& j, const RefContext&) { VectorCodec<N>::Set(v, j); }
};

/// Rotations read and write as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static Json Get(const glm::quat& q, const RefContext&) { return VectorCodec<3>::Get(math::ToEuler(q)); }
    static void Set(glm::quat& q, const Json& j, const RefContext&) {
        glm::vec3 e;
        VectorCodec<3>::Set(e, j);
        q = math::Euler(e);
    }
};

Json ObjectRefToJson(const Object* o, const RefContext& ctx);
/// Resolves a reference: a path string, {"path": …, "component": …}, {"template": name} or null.
/// Throws FieldError for a dangling path. `component` receives the named component type, if any.
Object* ObjectRefFromJson(const Json& j, const RefContext& ctx, std::string* component = nullptr);

template <>
struct FieldCodec<Handle<Object>> {
    static Json Get(const Handle<Object>& h, const RefContext& ctx) { return ObjectRefToJson(h.get(), ctx); }
    static void Set(Handle<Object>& h, const Json& j, const RefContext& ctx) { h = ObjectRefFromJson(j, ctx); }
    static void Copy(Handle<Object>& dst, const Handle<Object>& src, const CloneMap& map) {
        dst = src.get() ? map.object(src.get()) : nullptr;
    }
};

Component* FindComponentForRef(Object& o, const std::string& typeName, const ComponentType& wanted);

template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static Json Get(const Handle<C>& h, const RefContext& ctx) {
        C* c = h.get();
        if (!c) return nullptr;
        Json j = ObjectRefToJson(&c->gameObject(), ctx);
        if (j.is_string()) return Json{{"path", j}, {"component", c->typeName()}};
        return j;
    }
    static void Set(Handle<C>& h, const Json& j, const RefContext& ctx) {
        std::string typeName;
        Object* o = ObjectRefFromJson(j, ctx, &typeName);
        if (!o) {
            h = nullptr;
            return;
        }
        Component* c = FindComponentForRef(*o, typeName, TypeOf<C>());
        C* typed = dynamic_cast<C*>(c);
        if (!typed) {
            throw FieldError("\"" + o->path() + "\" has no component " + (typeName.empty() ? TypeOf<C>().name : typeName) +
                             (typeName.empty() ? "" : " of type " + TypeOf<C>().name));
        }
        h = typed;
    }
    static void Copy(Handle<C>& dst, const Handle<C>& src, const CloneMap& map) {
        dst = src.get() ? dynamic_cast<C*>(map.component(src.get())) : nullptr;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static Json Get(const std::vector<E>& v, const RefContext& ctx) {
        Json a = Json::array();
        for (const E& e : v) a.push_back(FieldCodec<E>::Get(e, ctx));
        return a;
    }
    static void Set(std::vector<E>& v, const Json& j, const RefContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array, got " + JsonKind(j));
        std::vector<E> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<E>::Set(out[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v = std::move(out);
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
    }

private:
    template <class X>
    static auto CopyValue(X& d, const X& s, const CloneMap& map) -> decltype(FieldCodec<X>::Copy(d, s, map)) {
        FieldCodec<X>::Copy(d, s, map);
    }
    template <class X, class... Ignored>
    static void CopyValue(X& d, const X& s, const CloneMap&, Ignored...) {
        d = s;
    }
};

namespace detail {
template <class M>
auto CopyField(M& d, const M& s, const CloneMap& map, int) -> decltype(FieldCodec<M>::Copy(d, s, map)) {
    FieldCodec<M>::Copy(d, s, map);
}
template <class M>
void CopyField(M& d, const M& s, const CloneMap&, long) {
    d = s;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// A designer field: set from scene files and `set`, copied by Instantiate.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.get = [member](const Component& c, const RefContext& ctx) {
            return FieldCodec<M>::Get(static_cast<const T&>(c).*member, ctx);
        };
        f.set = [member](Component& c, const Json& j, const RefContext& ctx) {
            FieldCodec<M>::Set(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const CloneMap& map) {
            detail::CopyField(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map, 0);
        };
        Add(std::move(f));
        return *this;
    }
    /// Run-time state shown by `get` (and settable there for test set-ups), never copied.
    template <class C, class M>
    TypeBuilder& State(const char* name, M C::*member) {
        Field(name, member);
        type_.fields.back().designer = false;
        type_.fields.back().copy = nullptr;
        return *this;
    }
    /// A designer setting read and written through member functions (an alias that sets
    /// several fields at once). Not copied by Instantiate: the fields behind it are.
    template <class C, class V>
    TypeBuilder& Property(const char* name, V (C::*getter)() const, void (C::*setter)(const V&)) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.get = [getter](const Component& c, const RefContext& ctx) {
            return FieldCodec<V>::Get((static_cast<const T&>(c).*getter)(), ctx);
        };
        f.set = [setter](Component& c, const Json& j, const RefContext& ctx) {
            V v{};
            FieldCodec<V>::Set(v, j, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        Add(std::move(f));
        return *this;
    }
    /// Derived read-only state: `fn(const T&)` returns a value JSON can hold.
    template <class F>
    TypeBuilder& Computed(const char* name, F fn) {
        FieldInfo f;
        f.name = name;
        f.designer = false;
        f.get = [fn](const Component& c, const RefContext&) { return Json(fn(static_cast<const T&>(c))); };
        Add(std::move(f));
        return *this;
    }
    /// A public operation without arguments (buttons, `call`).
    template <class C>
    TypeBuilder& Operation(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    /// A class-level static, read and set as "Type.name".
    template <class V>
    TypeBuilder& Static(const char* name, V* ptr) {
        StaticInfo s;
        s.name = type_.name + "." + name;
        s.get = [ptr] { return FieldCodec<V>::Get(*ptr, NullRefs()); };
        s.set = [ptr](const Json& j) { FieldCodec<V>::Set(*ptr, j, NullRefs()); };
        registry::AddStatic(std::move(s));
        return *this;
    }
    /// Where this class's Start falls among the Starts of one pass: lower first, 0 by default.
    TypeBuilder& ExecutionOrder(int order) {
        type_.executionOrder = order;
        return *this;
    }
    /// Takes over the table of a base class (its fields and operations).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        ComponentType& base = TypeOf<B>();
        base.EnsureDescribed();
        for (const FieldInfo& f : base.fields) Add(f);
        for (const OperationInfo& o : base.operations) type_.operations.push_back(o);
        return *this;
    }

    static const RefContext& NullRefs();

private:
    void Add(FieldInfo f) {
        for (auto& existing : type_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        type_.fields.push_back(std::move(f));
    }
    ComponentType& type_;
};

const RefContext& NullRefContext();
template <class T>
const RefContext& TypeBuilder<T>::NullRefs() {
    return NullRefContext();
}

template <class T>
bool RegisterComponentType(const char* name) {
    ComponentType& t = TypeOf<T>();
    registry::Name(t, name);
    t.describe = [](ComponentType& type) {
        TypeBuilder<T> b(type);
        TypeDescriber<T>::Describe(b);
    };
    return true;
}

}  // namespace tv
