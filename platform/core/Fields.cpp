/*
 * Holds the registry of types and their fields, and uses it to copy components and redirect their
 * references. Add files a new TypeInfo under its name and its C++ type; the first lookup of a type
 * merges in the fields and rules of its bases, so bases may be registered in any order as long as
 * it is before that lookup. CloneComponent makes a component and copies its fields; RemapComponent
 * then swaps references to originals for their copies, found through a RemapTable. Mistakes in
 * registration end the program.
 */
#include "platform/core/Fields.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace rs {

RemapTable::RemapTable(std::vector<std::pair<const Object*, Object*>>& pairs) : objects_(pairs) {
    // Sorts the caller's vector itself; the binary search in Find needs this order. std::less is
    // used because plain < on unrelated pointers gives no dependable order.
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
}

Object* RemapTable::Find(const Object* original) const {
    const auto it =
        std::lower_bound(objects_.begin(), objects_.end(), original,
                         [](const auto& pair, const Object* o) { return std::less<>()(pair.first, o); });
    return it != objects_.end() && it->first == original ? it->second : nullptr;
}

// An object outside the table has no copy, so a reference to it stays as it is.
Object* RemapTable::Map(Object* o) const {
    if (!o) return o;
    Object* copy = Find(o);
    return copy ? copy : o;
}

Transform* RemapTable::Map(Transform* t) const {
    if (!t) return t;
    Object* copy = Find(&t->object());
    return copy ? &copy->transform() : t;
}

Component* RemapTable::Map(Component* c) const {
    if (!c) return c;
    Object* copy = Find(&c->object());
    if (!copy) return c;
    // Same position among the components of the same type on the copy.
    const Object& from = c->object();
    const std::type_index type(typeid(*c));
    // Counts the components of exactly this type before `c`. If there are two, nth is 2, and the
    // loop below passes two on the copy (at 2, then 1) and returns the third, reached at 0.
    std::size_t nth = 0;
    for (const auto& k : from.Components()) {
        if (k.get() == c) break;
        const Component& other = *k;
        if (std::type_index(typeid(other)) == type) ++nth;
    }
    for (const auto& k : copy->Components()) {
        const Component& other = *k;
        if (std::type_index(typeid(other)) != type) continue;
        if (nth-- == 0) return k.get();
    }
    // The copy has fewer of this type: the answer is null, not the original's component.
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

namespace {
// byName owns the entries and byType points at the same ones; the unique_ptr keeps their addresses
// fixed as the maps grow.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Registry& R() {
    static Registry r;
    return r;
}

std::string Readable(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates its result with malloc, so it is freed here; null is fine.
    std::free(name);
    return out;
}

[[noreturn]] void Refuse(const std::string& message) {
    std::fprintf(stderr, "runshot: field registry: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// Puts the fields of the type's bases before its own (a field it registers again itself stays
// in its own place) and takes their set-up rules.
void TakeBases(TypeInfo& info) {
    if (info.basesTaken) return;
    // A second pass would insert the inherited fields again.
    info.basesTaken = true;
    std::vector<FieldInfo> inherited;
    std::vector<SetupRule> rules;
    for (const BaseLink& link : info.bases) {
        auto it = R().byType.find(link.type);
        if (it == R().byType.end())
            Refuse("'" + info.name + "' takes the fields of " + Readable(link.type) +
                   ", which is not registered");
        TypeInfo& base = *it->second;
        // The base takes its own bases first, so its list is complete when it is read below.
        TakeBases(base);
        for (const FieldInfo& f : base.fields) {
            // With base fields a and b and own fields b and c, only a is inherited, giving a, b,
            // c.
            if (info.FindField(f.name)) continue;
            FieldInfo g = f;
            // A base's accessors expect a pointer to the base part, which may lie at another
            // address than the owner, so both are wrapped to convert first. remap needs no
            // wrapping, as it is given the address already worked out.
            g.address = [up = link.upcast, address = f.address](void* owner) { return address(up(owner)); };
            g.copy = [up = link.upcast, copy = f.copy](const void* from, void* to) {
                copy(up(const_cast<void*>(from)), up(to));
            };
            inherited.push_back(std::move(g));
        }
        rules.insert(rules.end(), base.rules.begin(), base.rules.end());
    }
    info.fields.insert(info.fields.begin(), std::make_move_iterator(inherited.begin()),
                       std::make_move_iterator(inherited.end()));
    info.rules.insert(info.rules.begin(), rules.begin(), rules.end());
}

TypeInfo* Taken(TypeInfo* info) {
    if (info && !info->basesTaken) TakeBases(*info);
    return info;
}

}  // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto& r = R();
    if (auto it = r.byName.find(name); it != r.byName.end())
        Refuse(it->second->type == type ? "'" + name + "' (" + Readable(type) + ") is registered twice"
                                        : "two types are registered as '" + name +
                                              "': " + Readable(it->second->type) + " and " + Readable(type));
    if (auto it = r.byType.find(type); it != r.byType.end())
        Refuse(Readable(type) + " is registered under two names: '" + it->second->name + "' and '" + name +
               "'");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    r.byType[type] = &ref;
    r.byName.emplace(std::move(name), std::move(info));
    return ref;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : R().byName) out.push_back(Taken(info.get()));
    return out;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return Taken(it == r.byName.end() ? nullptr : it->second.get());
}

const TypeInfo* TypeRegistry::Of(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return Taken(it == r.byType.end() ? nullptr : it->second);
}

void TypeRegistry::CopyFields(const TypeInfo& type, const void* from, void* to) {
    for (const FieldInfo& f : type.fields) f.copy(from, to);
}

void TypeRegistry::RemapFields(const TypeInfo& type, void* owner, const RemapTable& table) {
    for (const FieldInfo& f : type.fields)
        if (f.remap) f.remap(f.address(owner), table);
}

std::unique_ptr<Component> TypeRegistry::CloneComponent(const Component& source) {
    // typeid gives the actual class, so an unregistered class derived from a registered one is
    // refused rather than copied in part.
    const TypeInfo* type = Of(std::type_index(typeid(source)));
    if (!type || !type->create) {
        Log::Printf("cannot copy a component of unregistered type %s on '%s'", typeid(source).name(),
                    source.object().name().c_str());
        return nullptr;
    }
    std::unique_ptr<Component> copy = type->create();
    auto& src = const_cast<Component&>(source);
    // Pointers copied here can still lead to the originals until RemapComponent has run on the
    // copy.
    CopyFields(*type, type->toOwner(src), type->toOwner(*copy));
    return copy;
}

void TypeRegistry::RemapComponent(Component& copy, const RemapTable& table) {
    const TypeInfo* type = Of(std::type_index(typeid(copy)));
    if (type) RemapFields(*type, type->toOwner(copy), table);
}

}  // namespace rs
