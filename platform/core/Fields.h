#pragma once
// The field registry: every component type and plain record lists its designer fields once
// (name, member, kind). The one list serves loading scene files, copying templates and checking
// a level's set-up. Registration sits next to each class, in its .cpp:
//
//   RS_REGISTER_COMPONENT(PlayerMovement) {
//       type.Field("forwardVector", &PlayerMovement::forwardVector)
//           .Field("_movementList", &PlayerMovement::_movementList);
//   }
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
    explicit RemapTable(const std::vector<std::pair<const Object*, Object*>>& pairs);
    Object* Map(Object* o) const;
    Transform* Map(Transform* t) const;
    Component* Map(Component* c) const;

  private:
    std::unordered_map<const Object*, Object*> objects_;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Colour,
    Enum,
    IntList,
    FloatList,
    StringList,
    Vector3List,
    ObjectRef,
    TransformRef,
    ComponentRef,
    ObjectRefList,
    TransformRefList,
    ComponentRefList,
    Template,
    TemplateList,
    Record,
    RecordList,
    Custom
};

struct TypeInfo;

struct FieldInfo {
    std::string name;
    std::string kindName;  // for messages: "float", "list of int", "BulletCase"
    FieldKind kind = FieldKind::Custom;
    const TypeInfo* recordType = nullptr;       // for Record and RecordList
    std::function<void*(void* owner)> address;  // the member inside its owner
    std::function<void(const void* from, void* to)> copy;
    std::function<void(void* member, const RemapTable&)> remap;  // empty when it holds no reference
    std::function<bool(void* member, const nlohmann::json&, ReadContext&)> read;
    // Reports designer strings of the member that are not in their name set (NameSet), at `at`;
    // empty when the member holds no such strings.
    std::function<void(const void* member, const std::string& at, SetupReport&)> checkNames;
};

using SetupRule = std::function<void(const Component&, SetupReport&)>;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::function<void*(Component&)> toOwner;            // components only
    std::vector<FieldInfo> fields;
    std::vector<SetupRule> rules;

    const FieldInfo* FindField(std::string_view field) const;
};

class TypeRegistry {
  public:
    static TypeInfo& Add(std::string name, std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(std::type_index type);
    template <class T>
    static const TypeInfo* Of() {
        return Of(std::type_index(typeid(T)));
    }
    static std::vector<const TypeInfo*> All();

    // A fresh component of the same type with every registered field copied; nullptr (and a log
    // line) for a type that was never registered.
    static std::unique_ptr<Component> CloneComponent(const Component& source);
    static void RemapComponent(Component& copy, const RemapTable& table);
    static void CopyFields(const TypeInfo& type, const void* from, void* to);
    static void RemapFields(const TypeInfo& type, void* owner, const RemapTable& table);
};

}  // namespace rs
