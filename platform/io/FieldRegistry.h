#pragma once
// Registering designer fields: the builder deduces each field's kind from its member type and
// makes its copy, reference-remap and JSON-read functions. See platform/core/Fields.h.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/ReadContext.h"

namespace rs {

// Names of an enumeration's values in order (value i is named names[i]). Specialise per enum:
//   template <> struct EnumNames<DoorType> { static std::vector<std::string> Get() { return {...}; } };
template <class E>
struct EnumNames;

bool ReadRecordInto(const TypeInfo* type, void* record, const nlohmann::json& j, ReadContext& ctx);
std::string JsonTypeName(const nlohmann::json& j);

// How one member type is read from JSON and remapped when copied. The primary template handles
// registered plain records; other types have specialisations below or next to their own class.
template <class T, class Enable = void>
struct FieldCodec {
    static constexpr FieldKind kind = FieldKind::Record;
    static constexpr bool kHoldsRefs = true;
    static std::string KindName() {
        const TypeInfo* t = TypeRegistry::Of<T>();
        return t ? t->name : std::string("record");
    }
    static bool Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        return ReadRecordInto(TypeRegistry::Of<T>(), &v, j, ctx);
    }
    static void Remap(T& v, const RemapTable& table) {
        if (const TypeInfo* t = TypeRegistry::Of<T>()) TypeRegistry::RemapFields(*t, &v, table);
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return "bool"; }
    static bool Read(bool& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_boolean()) {
            v = j.get<bool>();
            return true;
        }
        if (j.is_number_integer()) {
            v = j.get<long long>() != 0;
            return true;
        }
        ctx.Error("expected a bool, found " + JsonTypeName(j));
        return false;
    }
    static void Remap(bool&, const RemapTable&) {}
};

template <>
struct FieldCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return "int"; }
    static bool Read(int& v, const nlohmann::json& j, ReadContext& ctx);
    static void Remap(int&, const RemapTable&) {}
};

template <>
struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return "float"; }
    static bool Read(float& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number()) {
            v = j.get<float>();
            return true;
        }
        ctx.Error("expected a number, found " + JsonTypeName(j));
        return false;
    }
    static void Remap(float&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return "string"; }
    static bool Read(std::string& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_string()) {
            v = j.get<std::string>();
            return true;
        }
        ctx.Error("expected a string, found " + JsonTypeName(j));
        return false;
    }
    static void Remap(std::string&, const RemapTable&) {}
};

bool ReadFloats(float* out, int n, const nlohmann::json& j, ReadContext& ctx, const char* what);

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr FieldKind kind =
        N == 2 ? FieldKind::Vector2 : (N == 3 ? FieldKind::Vector3 : FieldKind::Colour);
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return N == 2 ? "2D vector" : (N == 3 ? "3D vector" : "colour"); }
    static bool Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        float tmp[N];
        if (!ReadFloats(tmp, N, j, ctx, N == 4 ? "colour" : "vector")) return false;
        for (int i = 0; i < N; ++i) v[i] = tmp[i];
        return true;
    }
    static void Remap(V&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() {
        std::string s = "one of";
        for (const auto& n : EnumNames<E>::Get()) s += " " + n;
        return s;
    }
    static bool Read(E& v, const nlohmann::json& j, ReadContext& ctx) {
        const auto names = EnumNames<E>::Get();
        if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            if (n >= 0 && n < static_cast<long long>(names.size())) {
                v = static_cast<E>(n);
                return true;
            }
        } else if (j.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return true;
                }
        }
        ctx.Error("expected " + KindName() + ", found " + j.dump());
        return false;
    }
    static void Remap(E&, const RemapTable&) {}
};

// References to objects, transforms and components in the same file.
template <>
struct FieldCodec<Object*> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static constexpr bool kHoldsRefs = true;
    static std::string KindName() { return "object reference"; }
    static bool Read(Object*& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        v = ctx.ResolveObject(j);
        return v != nullptr;
    }
    static void Remap(Object*& v, const RemapTable& t) { v = t.Map(v); }
};

template <>
struct FieldCodec<Transform*> {
    static constexpr FieldKind kind = FieldKind::TransformRef;
    static constexpr bool kHoldsRefs = true;
    static std::string KindName() { return "transform reference"; }
    static bool Read(Transform*& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        Object* o = ctx.ResolveObject(j);
        v = o ? &o->transform() : nullptr;
        return o != nullptr;
    }
    static void Remap(Transform*& v, const RemapTable& t) { v = t.Map(v); }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static constexpr bool kHoldsRefs = true;
    static std::string KindName() {
        const TypeInfo* t = TypeRegistry::Of<T>();
        return (t ? t->name : std::string("component")) + " reference";
    }
    static bool Read(T*& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        Component* c = ctx.ResolveComponent(j, TypeRegistry::Of<T>(), [](const Component& k) {
            return dynamic_cast<const T*>(&k) != nullptr;
        });
        if (!c) return false;
        v = dynamic_cast<T*>(c);
        return v != nullptr;
    }
    static void Remap(T*& v, const RemapTable& t) {
        v = v ? dynamic_cast<T*>(t.Map(static_cast<Component*>(v))) : v;
    }
};

template <>
struct FieldCodec<ObjectTemplate> {
    static constexpr FieldKind kind = FieldKind::Template;
    static constexpr bool kHoldsRefs = false;
    static std::string KindName() { return "template name"; }
    static bool Read(ObjectTemplate& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = ObjectTemplate{};
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected a template name, found " + JsonTypeName(j));
            return false;
        }
        ObjectTemplate* t = ctx.ResolveTemplate(j.get<std::string>());
        if (!t) return false;
        v = *t;
        return true;
    }
    static void Remap(ObjectTemplate&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    using Elem = FieldCodec<T>;
    static constexpr FieldKind kind = Elem::kind == FieldKind::Int            ? FieldKind::IntList
                                      : Elem::kind == FieldKind::Float        ? FieldKind::FloatList
                                      : Elem::kind == FieldKind::String       ? FieldKind::StringList
                                      : Elem::kind == FieldKind::Vector3      ? FieldKind::Vector3List
                                      : Elem::kind == FieldKind::ObjectRef    ? FieldKind::ObjectRefList
                                      : Elem::kind == FieldKind::TransformRef ? FieldKind::TransformRefList
                                      : Elem::kind == FieldKind::ComponentRef ? FieldKind::ComponentRefList
                                      : Elem::kind == FieldKind::Template     ? FieldKind::TemplateList
                                      : Elem::kind == FieldKind::Record       ? FieldKind::RecordList
                                                                              : FieldKind::Custom;
    static constexpr bool kHoldsRefs = Elem::kHoldsRefs;
    static std::string KindName() { return "list of " + Elem::KindName(); }
    static bool Read(std::vector<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected a list, found " + JsonTypeName(j));
            return false;
        }
        std::vector<T> out(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, "[" + std::to_string(i) + "]");
            ok = Elem::Read(out[i], j[i], ctx) && ok;
        }
        if (ok) v = std::move(out);
        return ok;
    }
    static void Remap(std::vector<T>& v, const RemapTable& t) {
        for (auto& e : v) Elem::Remap(e, t);
    }
};

// The builder that registration code uses.
template <class Owner>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const std::string& name, M Owner::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<M>::kind;
        f.kindName = FieldCodec<M>::KindName();
        if constexpr (FieldCodec<M>::kind == FieldKind::Record) f.recordType = TypeRegistry::Of<M>();
        f.address = [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); };
        f.copy = [member](const void* from, void* to) {
            static_cast<Owner*>(to)->*member = static_cast<const Owner*>(from)->*member;
        };
        if constexpr (FieldCodec<M>::kHoldsRefs)
            f.remap = [](void* m, const RemapTable& t) { FieldCodec<M>::Remap(*static_cast<M*>(m), t); };
        f.read = [](void* m, const nlohmann::json& j, ReadContext& ctx) {
            return FieldCodec<M>::Read(*static_cast<M*>(m), j, ctx);
        };
        // A field registered again (a base class's field listed by a subclass) replaces the first.
        for (auto& existing : info_.fields)
            if (existing.name == name) {
                existing = std::move(f);
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A designer field kept behind a getter and a setter (a component that must act when it
    // changes, like a collider switched on or off). Loading and copying go through the setter.
    template <class V, class C>
    TypeBuilder& Property(const std::string& name, V (C::*get)() const, void (C::*set)(V)) {
        static_assert(std::is_base_of_v<C, Owner>, "the accessors belong to the registered type or a base");
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<V>::kind;
        f.kindName = FieldCodec<V>::KindName();
        f.address = [](void* owner) -> void* { return owner; };  // the reader gets the owner itself
        f.copy = [get, set](const void* from, void* to) {
            (static_cast<Owner*>(to)->*set)((static_cast<const Owner*>(from)->*get)());
        };
        f.read = [set](void* owner, const nlohmann::json& j, ReadContext& ctx) {
            V value{};
            if (!FieldCodec<V>::Read(value, j, ctx)) return false;
            (static_cast<Owner*>(owner)->*set)(value);
            return true;
        };
        for (auto& existing : info_.fields)
            if (existing.name == name) {
                existing = std::move(f);
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A set-up rule that `runshot validate` checks on every component of this type.
    TypeBuilder& Rule(std::function<void(const Owner&, SetupReport&)> rule) {
        info_.rules.push_back(
            [rule](const Component& c, SetupReport& r) { rule(static_cast<const Owner&>(c), r); });
        return *this;
    }

    TypeInfo& info() { return info_; }

  private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> RegisterComponentType(const std::string& name) {
    TypeInfo& info = TypeRegistry::Add(name, std::type_index(typeid(T)));
    info.isComponent = true;
    ComponentTypes::Describe<T>();  // components made from files are found by type id too
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.toOwner = [](Component& c) -> void* { return static_cast<T*>(&c); };
    return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> RegisterRecordType(const std::string& name) {
    TypeInfo& info = TypeRegistry::Add(name, std::type_index(typeid(T)));
    return TypeBuilder<T>(info);
}

}  // namespace rs

#define RS_REGISTRY_CAT2(a, b) a##b
#define RS_REGISTRY_CAT(a, b) RS_REGISTRY_CAT2(a, b)

// Registers a component type under its class name; the body fills `type` (a TypeBuilder).
#define RS_REGISTER_COMPONENT(T)                                              \
    static void RS_REGISTRY_CAT(RsRegister_, T)(::rs::TypeBuilder<T> & type); \
    namespace {                                                               \
    const bool RS_REGISTRY_CAT(rsRegistered_, T) = [] {                       \
        auto builder = ::rs::RegisterComponentType<T>(#T);                    \
        RS_REGISTRY_CAT(RsRegister_, T)(builder);                             \
        return true;                                                          \
    }();                                                                      \
    }                                                                         \
    static void RS_REGISTRY_CAT(RsRegister_, T)(::rs::TypeBuilder<T> & type)

// Registers a plain record type (list entries, tuning documents).
#define RS_REGISTER_RECORD(T)                                                 \
    static void RS_REGISTRY_CAT(RsRegister_, T)(::rs::TypeBuilder<T> & type); \
    namespace {                                                               \
    const bool RS_REGISTRY_CAT(rsRegistered_, T) = [] {                       \
        auto builder = ::rs::RegisterRecordType<T>(#T);                       \
        RS_REGISTRY_CAT(RsRegister_, T)(builder);                             \
        return true;                                                          \
    }();                                                                      \
    }                                                                         \
    static void RS_REGISTRY_CAT(RsRegister_, T)(::rs::TypeBuilder<T> & type)
