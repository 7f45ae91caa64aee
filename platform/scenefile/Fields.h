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
// Operations may take parameters and return a value (`call` passes and answers them as JSON);
// buttons bind only those without parameters. A static's value when its table is first filled
// (when the first engine starts, before any scene) is its start value: registry::ResetStatics
// puts it back, so a class needs no reset code of its own.
// Values are JSON: numbers, booleans, strings, vectors as arrays, rotations as Euler angles,
// references as paths from the scene root (null when empty).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Watched.h"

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

/// A short excerpt of a value for messages (at most 40 characters): only as much of the value
/// is read as the excerpt shows, so a huge or deeply nested value costs no more than a small one.
std::string JsonKind(const Json& j);

/// How deeply the JSON of scene files and automation commands may nest.
inline constexpr int kMaxJsonDepth = 256;
/// The byte offset of the first bracket in `text` that nests deeper than kMaxJsonDepth, or
/// npos. Brackets inside strings do not count. Checked before parsing.
std::size_t FindTooDeepJson(std::string_view text);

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

namespace detail {
[[noreturn]] void ThrowIntegerOutOfRange(const std::string& min, const std::string& max, const Json& j);
[[noreturn]] void ThrowNumberOutOfRange(const Json& j);
}  // namespace detail

/// Integers: a JSON integer, or a whole number written with a fraction or an exponent (2.0,
/// 1e3), inside the type's range; a value out of range is refused, never wrapped.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Get(const T& v, const RefContext&) { return v; }
    static void Set(T& v, const Json& j, const RefContext&) {
        using L = std::numeric_limits<T>;
        const auto outOfRange = [&] {
            detail::ThrowIntegerOutOfRange(std::to_string(L::min()), std::to_string(L::max()), j);
        };
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(L::max())) outOfRange();
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (i < 0 ? !L::is_signed || i < static_cast<std::int64_t>(L::min())
                      : static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) {
                outOfRange();
            }
            v = static_cast<T>(i);
        } else if (j.is_number_float()) {
            const double d = j.get<double>();
            if (d != std::floor(d)) throw FieldError("expected an integer, got " + JsonKind(j));
            // max + 1 is a power of two, exact in a double, unlike a 64-bit max itself.
            if (!(d >= static_cast<double>(L::min()) && d < static_cast<double>(L::max()) + 1.0)) outOfRange();
            v = static_cast<T>(d);
        } else {
            throw FieldError("expected an integer, got " + JsonKind(j));
        }
    }
};

/// A JSON number as a float or double; one beyond the type's range is refused.
template <class T>
T NumberFromJson(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + JsonKind(j));
    const double d = j.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) detail::ThrowNumberOutOfRange(j);
    return static_cast<T>(d);
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Get(const T& v, const RefContext&) { return v; }
    static void Set(T& v, const Json& j, const RefContext&) { v = NumberFromJson<T>(j); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json Get(const T& v, const RefContext&) { return static_cast<int>(v); }
    static void Set(T& v, const Json& j, const RefContext& ctx) {
        if (!j.is_number_integer()) throw FieldError("expected an integer, got " + JsonKind(j));
        int i = 0;
        FieldCodec<int>::Set(i, j, ctx);
        v = static_cast<T>(i);
    }
};

/// A watched field reads and writes as its value.
template <class T>
struct FieldCodec<Watched<T>> {
    static Json Get(const Watched<T>& v, const RefContext& ctx) { return FieldCodec<T>::Get(v.get(), ctx); }
    static void Set(Watched<T>& v, const Json& j, const RefContext& ctx) {
        T value = v.get();
        FieldCodec<T>::Set(value, j, ctx);
        v = value;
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
            v[i] = NumberFromJson<float>(j[i]);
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

/// Resolves paths against the live scene (the automation, statics, button calls).
const RefContext& NullRefContext();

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

/// What a value of type V is written as, for messages about operation arguments.
template <class V>
std::string KindOf() {
    if constexpr (std::is_same_v<V, bool>) {
        return "true or false";
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return "an integer";
    } else if constexpr (std::is_floating_point_v<V>) {
        return "a number";
    } else if constexpr (std::is_same_v<V, std::string>) {
        return "a string";
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        return "Euler angles [x, y, z]";
    } else if constexpr (requires { V::length(); }) {
        return "an array of " + std::to_string(V::length()) + " numbers";
    } else if constexpr (std::is_same_v<V, Handle<Object>>) {
        return "a reference to an object or null";
    } else if constexpr (requires(const V& v) { v.begin(); }) {
        return "an array";
    } else {
        return "a value";
    }
}

namespace detail {

template <class P>
using Pointee = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P>>>;
/// Parameters that name an object or a component: Object*, Object&, Player*, Player& …
template <class P>
constexpr bool kIsReferenceParameter =
    (std::is_pointer_v<std::remove_reference_t<P>> || std::is_reference_v<P>) &&
    (std::is_same_v<Pointee<P>, Object> || std::is_base_of_v<Component, Pointee<P>>);

/// Reads one operation argument from JSON through the field codec of its type.
template <class P, class Enable = void>
struct OperationArg {
    using Stored = std::remove_cvref_t<P>;
    static std::string Kind() { return KindOf<Stored>(); }
    static Stored Read(const Json& j, const RefContext& ctx) {
        Stored v{};
        FieldCodec<Stored>::Set(v, j, ctx);
        return v;
    }
    static P Pass(Stored& v) { return static_cast<P>(v); }
};

/// An object or component parameter: a path (or {"path", "component"}); null only for pointers.
template <class P>
struct OperationArg<P, std::enable_if_t<kIsReferenceParameter<P>>> {
    using Target = Pointee<P>;
    using Stored = Target*;
    static std::string Kind() {
        std::string what = "an object";
        if constexpr (!std::is_same_v<Target, Object>) what = "a " + TypeOf<Target>().name;
        return "a reference to " + what + (std::is_pointer_v<std::remove_reference_t<P>> ? " or null" : "");
    }
    static Stored Read(const Json& j, const RefContext& ctx) {
        Handle<Target> h;
        FieldCodec<Handle<Target>>::Set(h, j, ctx);
        if constexpr (std::is_reference_v<P>) {
            if (!h.get()) throw FieldError("expected " + Kind() + ", got null");
        }
        return h.get();
    }
    static P Pass(Stored& v) {
        if constexpr (std::is_reference_v<P>) {
            return *v;
        } else {
            return v;
        }
    }
};

/// A transform parameter (the blast that shoves a zombie): the path of the object it belongs to.
template <class P>
struct OperationArg<P, std::enable_if_t<std::is_reference_v<P> && std::is_same_v<Pointee<P>, Transform>>> {
    using Stored = Transform*;
    static std::string Kind() { return "a reference to an object (its transform)"; }
    static Stored Read(const Json& j, const RefContext& ctx) {
        Handle<Object> h;
        FieldCodec<Handle<Object>>::Set(h, j, ctx);
        if (!h.get()) throw FieldError("expected " + Kind() + ", got null");
        return &h.get()->transform();
    }
    static P Pass(Stored& v) { return *v; }
};

template <class R>
Json ReturnToJson(R&& value, const RefContext& ctx) {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<V>) {
        using Target = std::remove_cv_t<std::remove_pointer_t<V>>;
        return FieldCodec<Handle<Target>>::Get(Handle<Target>(const_cast<Target*>(value)), ctx);
    } else {
        return FieldCodec<V>::Get(value, ctx);
    }
}

std::string ArgumentCountError(std::size_t expected, const std::vector<std::string>& kinds, std::size_t got);

/// Fills an OperationInfo for a member function of T taking Args and returning R.
template <class T, class R, class... Args, class F>
OperationInfo MakeOperation(const char* name, F call) {
    OperationInfo op;
    op.name = name;
    op.parameters = {OperationArg<Args>::Kind()...};
    op.returnsValue = !std::is_void_v<R>;
    op.bind = [call, kinds = op.parameters](Component& c, const std::vector<Json>& args,
                                            const RefContext& ctx) -> std::function<Json()> {
        if (args.size() != sizeof...(Args)) throw FieldError(ArgumentCountError(sizeof...(Args), kinds, args.size()));
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> std::function<Json()> {
            [[maybe_unused]] auto read = [&]<std::size_t K, class P>() {
                try {
                    return OperationArg<P>::Read(args[K], ctx);
                } catch (const FieldError& e) {
                    throw FieldError("argument " + std::to_string(K + 1) + ": " + e.what());
                }
            };
            // A braced list converts the arguments in order, so the first bad one is reported.
            std::tuple<typename OperationArg<Args>::Stored...> values{read.template operator()<I, Args>()...};
            Handle<Component> target = &c;
            return [call, target, values]() mutable -> Json {
                Component* live = target.get();
                if (!live) throw MissingReferenceError("the component of the operation is gone");
                T& self = static_cast<T&>(*live);
                if constexpr (std::is_void_v<R>) {
                    call(self, OperationArg<Args>::Pass(std::get<I>(values))...);
                    return nullptr;
                } else {
                    return ReturnToJson(call(self, OperationArg<Args>::Pass(std::get<I>(values))...), NullRefContext());
                }
            };
        }(std::index_sequence_for<Args...>{});
    };
    return op;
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
    /// A public operation (`call`; buttons call those without parameters). Its parameters may be
    /// any field type (bool, integers, float, std::string, vectors …) by value or const
    /// reference, or an object or component by pointer (null allowed) or reference; a returned
    /// value is answered as JSON.
    template <class C, class R, class... Args>
    TypeBuilder& Operation(const char* name, R (C::*fn)(Args...)) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back(detail::MakeOperation<T, R, Args...>(
            name, [fn](T& self, Args... args) -> R { return (self.*fn)(std::forward<Args>(args)...); }));
        return *this;
    }
    template <class C, class R, class... Args>
    TypeBuilder& Operation(const char* name, R (C::*fn)(Args...) const) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back(detail::MakeOperation<T, R, Args...>(
            name, [fn](T& self, Args... args) -> R { return (self.*fn)(std::forward<Args>(args)...); }));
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
