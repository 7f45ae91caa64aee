#pragma once
// How UI field types read and write in scene files and through `get` / `set`: alignments and
// fill methods by name ("MiddleCenter", "Horizontal"), button bindings as
// "Path:Type.Operation" (or a list of them, or null). Include this instead of Fields.h in a
// .cpp whose field table has one of these types.
#include <array>
#include <string_view>
#include <utility>

#include "platform/scenefile/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace tv {

/// Enums written as names: `kNames` lists them in the enum's order.
template <class E, std::size_t N>
struct NamedEnumCodec {
    static Json Get(const E& v, const std::array<const char*, N>& names) {
        auto i = static_cast<std::size_t>(v);
        return i < N ? Json(names[i]) : Json(static_cast<int>(i));
    }
    static void Set(E& v, const Json& j, const std::array<const char*, N>& names) {
        if (j.is_string()) {
            for (std::size_t i = 0; i < N; ++i) {
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
            }
        }
        std::string list;
        for (std::size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
        throw FieldError("expected one of " + list + ", got " + JsonKind(j));
    }
};

inline constexpr std::array<const char*, 9> kTextAnchorNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
inline constexpr std::array<const char*, 2> kFillMethodNames = {"Horizontal", "Vertical"};
inline constexpr std::array<const char*, 2> kCanvasRenderModeNames = {"overlay", "world"};

template <>
struct FieldCodec<TextAnchor> {
    static Json Get(const TextAnchor& v, const RefContext&) { return NamedEnumCodec<TextAnchor, 9>::Get(v, kTextAnchorNames); }
    static void Set(TextAnchor& v, const Json& j, const RefContext&) { NamedEnumCodec<TextAnchor, 9>::Set(v, j, kTextAnchorNames); }
};

template <>
struct FieldCodec<FillMethod> {
    static Json Get(const FillMethod& v, const RefContext&) { return NamedEnumCodec<FillMethod, 2>::Get(v, kFillMethodNames); }
    static void Set(FillMethod& v, const Json& j, const RefContext&) { NamedEnumCodec<FillMethod, 2>::Set(v, j, kFillMethodNames); }
};

template <>
struct FieldCodec<CanvasRenderMode> {
    static Json Get(const CanvasRenderMode& v, const RefContext&) {
        return NamedEnumCodec<CanvasRenderMode, 2>::Get(v, kCanvasRenderModeNames);
    }
    static void Set(CanvasRenderMode& v, const Json& j, const RefContext&) {
        NamedEnumCodec<CanvasRenderMode, 2>::Set(v, j, kCanvasRenderModeNames);
    }
};

/// Resolves "Path:Type.Operation" against the file being loaded (or the live scene); throws
/// FieldError naming what is missing.
OperationBinding ParseOperationBinding(const std::string& text, const RefContext& ctx);
Json OperationBindingToJson(const OperationBinding& b, const RefContext& ctx);

template <>
struct FieldCodec<UiEvent> {
    static Json Get(const UiEvent& e, const RefContext& ctx) {
        if (e.bindings.empty()) return nullptr;
        if (e.bindings.size() == 1) return OperationBindingToJson(e.bindings[0], ctx);
        Json a = Json::array();
        for (const auto& b : e.bindings) a.push_back(OperationBindingToJson(b, ctx));
        return a;
    }
    static void Set(UiEvent& e, const Json& j, const RefContext& ctx) {
        std::vector<OperationBinding> out;
        if (j.is_string()) {
            if (!j.get<std::string>().empty()) out.push_back(ParseOperationBinding(j.get<std::string>(), ctx));
        } else if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_string()) throw FieldError("[" + std::to_string(i) + "]: expected \"Path:Type.Operation\", got " + JsonKind(j[i]));
                out.push_back(ParseOperationBinding(j[i].get<std::string>(), ctx));
            }
        } else if (!j.is_null()) {
            throw FieldError("expected \"Path:Type.Operation\", a list of them or null, got " + JsonKind(j));
        }
        e.bindings = std::move(out);
    }
    /// Bindings to components inside a copied tree follow the copy; listeners stay behind.
    static void Copy(UiEvent& dst, const UiEvent& src, const CloneMap& map) {
        dst.bindings = src.bindings;
        for (auto& b : dst.bindings) {
            if (Component* c = b.target.get()) b.target = map.component(c);
        }
    }
};

}  // namespace tv
