#pragma once
// Registering designer fields: the builder takes each field's reader from its member type (a
// FieldCodec) and makes its copy, reference-remap, JSON-read and name-check functions. See
// platform/core/Fields.h.
//
// The registry reads bool, int, float, std::string (and RecycledString), Vec2, Vec3, Color,
// enumerations (with EnumNames), Object*, Transform*, pointers to components, ObjectTemplate,
// registered plain records, std::vector (and RecycledVector) of any of these, and types with a
// FieldCodec of their own (TextAsset, AnimationCurve, MeshId...). Any other member type is a
// compile error.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/NameSet.h"
#include "platform/core/Object.h"
#include "platform/core/RecycledBlocks.h"
#include "platform/core/Scene.h"
#include "platform/io/ReadContext.h"

namespace rs {

// Names of an enumeration's values in order (value i is named names[i]). Specialise per enum:
//   template <> struct EnumNames<DoorType> { static std::vector<std::string> Get() { return {...}; } };
template <class E>
struct EnumNames;

bool ReadRecordInto(const TypeInfo* type, void* record, const nlohmann::json& j, ReadContext& ctx);
std::string JsonTypeName(const nlohmann::json& j);
// A number that fits a float (1e300 does not: it would become infinity); false otherwise.
bool ReadFloatValue(const nlohmann::json& j, float& out);
// False, with the fault said at the field, when `value` lies outside `range`.
bool InFieldRange(double value, const FieldRange& range, ReadContext& ctx);
// Reads `n` floats (a vector or colour, as a list or an object of x y z w / r g b a).
bool ReadFloats(float* out, int n, const nlohmann::json& j, ReadContext& ctx, const char* what);

// Reports every designer string among the fields of `owner` (of `type`) that its name set does not
// hold, one fault each at "field" (or "prefix: field", "list[2]: field" inside records).
void CheckFieldNames(const TypeInfo& type, const void* owner, const std::string& prefix, SetupReport& report);
void ReportUnknownName(SetupReport& report, const std::string& at, const std::string& message);

// How one member type is read from JSON and remapped when copied. The primary template handles
// registered plain records; other types have specialisations below or next to their own class.
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T> && std::is_aggregate_v<T>,
                  "the field registry cannot read members of this type: it reads bool, int, float, "
                  "std::string, Vec2, Vec3, Color, enumerations, Object*, Transform*, component pointers, "
                  "ObjectTemplate, registered records (plain structs) and std::vector of these; give the "
                  "type a FieldCodec of its own, or use one of those types");
    static constexpr bool kIsRecord = true;
    static constexpr bool kHoldsRefs = true;
    static bool Read(T& v, const nlohmann::json& j, ReadContext& ctx) {
        return ReadRecordInto(TypeRegistry::Of<T>(), &v, j, ctx);
    }
    static void Remap(T& v, const RemapTable& table) {
        if (const TypeInfo* t = TypeRegistry::Of<T>()) TypeRegistry::RemapFields(*t, &v, table);
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr bool kHoldsRefs = false;
    static bool Read(bool& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_boolean()) {
            v = j.get<bool>();
            return true;
        }
        if (j.is_number_unsigned()) {
            v = j.get<std::uint64_t>() != 0;
            return true;
        }
        if (j.is_number_integer()) {
            v = j.get<std::int64_t>() != 0;
            return true;
        }
        ctx.Error("expected a bool, found " + JsonTypeName(j));
        return false;
    }
    static void Remap(bool&, const RemapTable&) {}
};

template <>
struct FieldCodec<int> {
    static constexpr bool kHoldsRefs = false;
    static bool Read(int& v, const nlohmann::json& j, ReadContext& ctx);
    static void Remap(int&, const RemapTable&) {}
};

template <>
struct FieldCodec<float> {
    static constexpr bool kHoldsRefs = false;
    static bool Read(float& v, const nlohmann::json& j, ReadContext& ctx);
    static void Remap(float&, const RemapTable&) {}
};

// std::string, and strings over another allocator (RecycledString).
template <class A>
struct FieldCodec<std::basic_string<char, std::char_traits<char>, A>> {
    using S = std::basic_string<char, std::char_traits<char>, A>;
    static constexpr bool kHoldsRefs = false;
    static bool Read(S& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_string()) {
            const std::string& text = j.get_ref<const std::string&>();
            v.assign(text.data(), text.size());
            return true;
        }
        ctx.Error("expected a string, found " + JsonTypeName(j));
        return false;
    }
    static void Remap(S&, const RemapTable&) {}
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr bool kHoldsRefs = false;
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
    static constexpr bool kHoldsRefs = false;
    static bool Read(E& v, const nlohmann::json& j, ReadContext& ctx) {
        const auto names = EnumNames<E>::Get();
        if (j.is_number_unsigned()) {
            const std::uint64_t n = j.get<std::uint64_t>();
            if (n < names.size()) {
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
        std::string expected = "one of";
        for (const auto& n : names) expected += " " + n;
        ctx.Error("expected " + expected + ", found " + j.dump());
        return false;
    }
    static void Remap(E&, const RemapTable&) {}
};

// References to objects, transforms and components in the same file.
template <>
struct FieldCodec<Object*> {
    static constexpr bool kHoldsRefs = true;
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
    static constexpr bool kHoldsRefs = true;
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
    static constexpr bool kHoldsRefs = true;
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
    static constexpr bool kHoldsRefs = false;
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

// std::vector, and lists over another allocator (RecycledVector).
template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    using Elem = FieldCodec<T>;
    static constexpr bool kIsList = true;
    static constexpr bool kHoldsRefs = Elem::kHoldsRefs;
    static bool Read(std::vector<T, A>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected a list, found " + JsonTypeName(j));
            return false;
        }
        std::vector<T, A> out(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, "[" + std::to_string(i) + "]");
            ok = Elem::Read(out[i], j[i], ctx) && ok;
        }
        if (ok) v = std::move(out);
        return ok;
    }
    static void Remap(std::vector<T, A>& v, const RemapTable& t) {
        for (auto& e : v) Elem::Remap(e, t);
    }
};

// Walks a member for designer strings to check against a name set: strings themselves, lists of
// them and the fields of records.
template <class M>
struct NameWalk {
    static constexpr bool kWalks = requires { FieldCodec<M>::kIsRecord; };
    static void Walk(const M& v, const NameSet*, const std::string& at, SetupReport& r) {
        if constexpr (kWalks)
            if (const TypeInfo* t = TypeRegistry::Of<M>()) CheckFieldNames(*t, &v, at, r);
    }
};
template <class A>
struct NameWalk<std::basic_string<char, std::char_traits<char>, A>> {
    static constexpr bool kWalks = true;
    static void Walk(const std::basic_string<char, std::char_traits<char>, A>& v, const NameSet* names,
                     const std::string& at, SetupReport& r) {
        const std::string_view text(v);
        if (names && !names->Contains(text)) ReportUnknownName(r, at, names->Unknown(text));
    }
};
template <class T, class A>
struct NameWalk<std::vector<T, A>> {
    // Only the lists the generic list reader reads (not a list with a reader of its own).
    static constexpr bool kWalks = [] {
        if constexpr (requires { FieldCodec<std::vector<T, A>>::kIsList; })
            return NameWalk<T>::kWalks;
        else
            return false;
    }();
    static void Walk(const std::vector<T, A>& v, const NameSet* names, const std::string& at,
                     SetupReport& r) {
        for (std::size_t i = 0; i < v.size(); ++i)
            NameWalk<T>::Walk(v[i], names, at + "[" + std::to_string(i) + "]", r);
    }
};

// The builder that registration code uses.
template <class Owner>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A member of the registered type (or of one of its bases).
    template <class M, class C>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        return AddField(name, member, nullptr);
    }
    // A member of a part the type holds (a member object, such as a gun's stats): scene files name
    // it as a field of the type itself, so splitting a class into parts leaves its files alone.
    //   type.Field("fireRate", &Gun::stats, &GunStats::fireRate);
    template <class M, class P, class C>
    TypeBuilder& Field(const std::string& name, P C::*part, M P::*member) {
        static_assert(std::is_base_of_v<C, Owner>, "the part belongs to the registered type or a base");
        return AddFieldAt<M>(
            name, [part, member](auto& owner) -> decltype(auto) { return ((owner.*part).*member); }, nullptr);
    }
    // A string field (or list of strings) whose values come from `names`: textures, tags...
    template <class M, class C>
    TypeBuilder& Field(const std::string& name, M C::*member, const NameSet& names) {
        static_assert(std::is_same_v<M, std::string> || std::is_same_v<M, std::vector<std::string>> ||
                          std::is_same_v<M, RecycledString> ||
                          std::is_same_v<M, RecycledVector<RecycledString>>,
                      "a name set belongs to a string field or a list of strings");
        return AddField(name, member, &names);
    }

    // A number field (int or float, or a list of them) whose values must lie in `range`.
    template <class M, class C>
    TypeBuilder& Field(const std::string& name, M C::*member, FieldRange range) {
        static_assert(kRangedNumber<M>, "a range belongs to an int or float field, or a list of them");
        AddField(name, member, nullptr);
        FieldInfo& f = Named(name);
        f.range = range;
        f.read = [range](void* m, const nlohmann::json& j, ReadContext& ctx) {
            M value{};  // a value out of range leaves the field as it was
            if (!FieldCodec<M>::Read(value, j, ctx) || !InRange(value, range, ctx)) return false;
            *static_cast<M*>(m) = std::move(value);
            return true;
        };
        return *this;
    }

    // A designer field kept behind a getter and a setter (a component that must act when it
    // changes, like a collider switched on or off). Loading and copying go through the setter.
    template <class V, class C>
    TypeBuilder& Property(const std::string& name, V (C::*get)() const, void (C::*set)(V)) {
        static_assert(std::is_base_of_v<C, Owner>, "the accessors belong to the registered type or a base");
        FieldInfo f;
        f.name = name;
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
        return Put(std::move(f));
    }

    // Takes the fields and set-up rules of a registered base type (RS_REGISTER_BASE), listed
    // before this type's own; a field this type registers under the same name replaces the base's.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, Owner> && !std::is_same_v<B, Owner>,
                      "Base<B>() takes the fields of a base class of the registered type");
        info_.bases.push_back(BaseLink{std::type_index(typeid(B)), [](void* owner) -> void* {
                                           return static_cast<B*>(static_cast<Owner*>(owner));
                                       }});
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
    template <class M>
    static constexpr bool kWholeNumber = std::is_same_v<M, int> || std::is_same_v<M, std::vector<int>> ||
                                         std::is_same_v<M, RecycledVector<int>>;
    template <class M>
    static constexpr bool kRangedNumber =
        kWholeNumber<M> || std::is_same_v<M, float> || std::is_same_v<M, std::vector<float>>;

    template <class M>
    static bool InRange(const M& value, const FieldRange& range, ReadContext& ctx) {
        if constexpr (std::is_arithmetic_v<M>) {
            return InFieldRange(static_cast<double>(value), range, ctx);
        } else {
            bool ok = true;
            for (std::size_t i = 0; i < value.size(); ++i) {
                PathScope scope(ctx, "[" + std::to_string(i) + "]");
                ok = InFieldRange(static_cast<double>(value[i]), range, ctx) && ok;
            }
            return ok;
        }
    }

    FieldInfo& Named(const std::string& name) {
        for (FieldInfo& f : info_.fields)
            if (f.name == name) return f;
        return info_.fields.back();  // not reached: the field was just put
    }

    template <class M, class C>
    TypeBuilder& AddField(const std::string& name, M C::*member, const NameSet* names) {
        static_assert(std::is_base_of_v<C, Owner>, "the member belongs to the registered type or a base");
        return AddFieldAt<M>(
            name, [member](auto& owner) -> decltype(auto) { return (owner.*member); }, names);
    }

    // A field of type M that `locate` finds inside an owner (const or not).
    template <class M, class Locate>
    TypeBuilder& AddFieldAt(const std::string& name, Locate locate, const NameSet* names) {
        FieldInfo f;
        f.name = name;
        f.wholeNumber = kWholeNumber<M>;
        f.address = [locate](void* owner) -> void* { return &locate(*static_cast<Owner*>(owner)); };
        f.copy = [locate](const void* from, void* to) {
            locate(*static_cast<Owner*>(to)) = locate(*static_cast<const Owner*>(from));
        };
        if constexpr (FieldCodec<M>::kHoldsRefs)
            f.remap = [](void* m, const RemapTable& t) { FieldCodec<M>::Remap(*static_cast<M*>(m), t); };
        f.read = [](void* m, const nlohmann::json& j, ReadContext& ctx) {
            return FieldCodec<M>::Read(*static_cast<M*>(m), j, ctx);
        };
        if constexpr (NameWalk<M>::kWalks)
            f.checkNames = [names](const void* m, const std::string& at, SetupReport& r) {
                NameWalk<M>::Walk(*static_cast<const M*>(m), names, at, r);
            };
        return Put(std::move(f));
    }

    // A field registered again under a name replaces the first, in its place.
    TypeBuilder& Put(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }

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

// A base class that only lends its fields to the types that take them (Base<T>()); scene files
// name its subclasses, never the base itself.
template <class T>
TypeBuilder<T> RegisterBaseType(const std::string& name) {
    TypeInfo& info = TypeRegistry::Add(name, std::type_index(typeid(T)));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        info.toOwner = [](Component& c) -> void* { return static_cast<T*>(&c); };
    }
    return TypeBuilder<T>(info);
}

}  // namespace rs

#define RS_REGISTRY_CAT2(a, b) a##b
#define RS_REGISTRY_CAT(a, b) RS_REGISTRY_CAT2(a, b)

#define RS_REGISTRY_DEFINE(T, Register, name)                                 \
    static void RS_REGISTRY_CAT(RsRegister_, T)(::rs::TypeBuilder<T> & type); \
    namespace {                                                               \
    const bool RS_REGISTRY_CAT(rsRegistered_, T) = [] {                       \
        auto builder = ::rs::Register<T>(name);                               \
        RS_REGISTRY_CAT(RsRegister_, T)(builder);                             \
        return true;                                                          \
    }();                                                                      \
    }                                                                         \
    static void RS_REGISTRY_CAT(RsRegister_, T)(::rs::TypeBuilder<T> & type)

// Registers a component type under its class name; the body fills `type` (a TypeBuilder).
#define RS_REGISTER_COMPONENT(T) RS_REGISTRY_DEFINE(T, RegisterComponentType, #T)
// The same, under the name scene files give the type where it differs from the class's (files
// keep the names they have: `RS_REGISTER_COMPONENT_AS(DecisionGate, "DesicionGate")`).
#define RS_REGISTER_COMPONENT_AS(T, name) RS_REGISTRY_DEFINE(T, RegisterComponentType, name)
// Registers a plain record type (list entries, tuning documents).
#define RS_REGISTER_RECORD(T) RS_REGISTRY_DEFINE(T, RegisterRecordType, #T)
// The same, under the name that messages about its documents give the record.
#define RS_REGISTER_RECORD_AS(T, name) RS_REGISTRY_DEFINE(T, RegisterRecordType, name)
// Registers a base class's fields for the types that take them with type.Base<T>().
#define RS_REGISTER_BASE(T) RS_REGISTRY_DEFINE(T, RegisterBaseType, #T)
