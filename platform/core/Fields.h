#pragma once
// The field registry: every component type and plain record lists its designer fields once
// (name and member; the member's type says how it is read). The one list serves loading scene
// files, copying templates and checking a level's set-up. Registration sits next to each class,
// in its .cpp:
//
//   RS_REGISTER_COMPONENT(PlayerMovement) {
//       type.Field("forwardVector", &PlayerMovement::forwardVector)
//           .Field("_movementList", &PlayerMovement::_movementList);
//   }
//
// A type registered under a name another type has (or a type registered under two names) stops
// the program at start with a message naming both. A type takes the fields of a registered base
// with type.Base<Collider>() (see RS_REGISTER_BASE); fields are listed base first, in the order
// they were registered, which is the order scene files apply them.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rs {

class Object;
struct ObjectTemplate;
class ReadContext;  // platform/io: resolves references while reading
class SetupReport;  // platform/io: collects set-up faults

// Maps originals to their copies while a template tree is copied.
class RemapTable {
  public:
    // `pairs` (original, copy) are sorted here by original, in place, and read while the table
    // is used: a copy of a tree makes no map of its own.
    explicit RemapTable(std::vector<std::pair<const Object*, Object*>>& pairs);
    Object* Map(Object* o) const;
    Transform* Map(Transform* t) const;
    Component* Map(Component* c) const;

  private:
    Object* Find(const Object* original) const;  // the copy, or null
    const std::vector<std::pair<const Object*, Object*>>& objects_;
};

struct TypeInfo;

// The values a number field (or each number of a list) may take; a value outside is refused when a
// scene or template is read, like any other fault of the file.
struct FieldRange {
    double lowest = 0;
    double highest = 0;
};

struct FieldInfo {
    std::string name;
    // Whole numbers (an int or a list of them): counts, levels, indices. Each has a range, so no
    // count in a file can ask for more than the game can hold.
    bool wholeNumber = false;
    std::optional<FieldRange> range;
    std::function<void*(void* owner)> address;  // the member inside its owner
    std::function<void(const void* from, void* to)> copy;
    std::function<void(void* member, const RemapTable&)> remap;  // empty when it holds no reference
    std::function<bool(void* member, const nlohmann::json&, ReadContext&)> read;
    // Reports designer strings of the member that are not in their name set (NameSet), at `at`;
    // empty when the member holds no such strings.
    std::function<void(const void* member, const std::string& at, SetupReport&)> checkNames;
};

using SetupRule = std::function<void(const Component&, SetupReport&)>;

// A base type whose fields (and set-up rules) a registered type takes.
struct BaseLink {
    std::type_index type = typeid(void);
    std::function<void*(void* owner)> upcast;  // from the registered type to the base
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  // components that scene files may name
    std::function<void*(Component&)> toOwner;            // components only
    std::vector<FieldInfo> fields;
    std::vector<SetupRule> rules;
    std::vector<BaseLink> bases;  // their fields are put first when the type is first looked up
    bool basesTaken = false;

    const FieldInfo* FindField(std::string_view field) const;
};

class TypeRegistry {
  public:
    // A new type; stops the program when the name or the type is registered already.
    static TypeInfo& Add(std::string name, std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(std::type_index type);
    // Every registered type, by name.
    static std::vector<const TypeInfo*> All();
    template <class T>
    static const TypeInfo* Of() {
        return Of(std::type_index(typeid(T)));
    }

    // A fresh component of the same type with every registered field copied; nullptr (and a log
    // line) for a type that was never registered.
    static std::unique_ptr<Component> CloneComponent(const Component& source);
    static void RemapComponent(Component& copy, const RemapTable& table);
    static void CopyFields(const TypeInfo& type, const void* from, void* to);
    static void RemapFields(const TypeInfo& type, void* owner, const RemapTable& table);
};

}  // namespace rs
