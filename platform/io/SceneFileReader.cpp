/*
 * Builds objects from parsed scene or template JSON in two passes. The first (ReadObject and what
 * it calls) makes the objects and components, registers ids and queues each component's field
 * values in pending_; the second (ReadPendingFields) fills the fields, when every id is known, so
 * a reference may point to an object further down the file. Faults are collected instead of
 * stopping at the first, and the second pass runs only if the first found none. Queued entries
 * point into the JSON document, which must outlive the read. After a failed scene read the objects
 * made so far stay until Discard is called.
 */
#include "platform/io/SceneFileReader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/TemplateLibrary.h"

namespace rs {
namespace {

// The keys accepted in the three places that describe an object. Another key is an error, so a
// misspelt one is not silently ignored; a key newly read by the code must be added here as well.
constexpr std::array<std::string_view, 7> kObjectKeys = {"id",        "name",     "tag",       "active",
                                                         "transform", "children", "components"};
constexpr std::array<std::string_view, 9> kPlacementKeys = {
    "template", "id", "name", "tag", "active", "transform", "children", "components", "overrides"};
constexpr std::array<std::string_view, 7> kOverrideKeys = {"path",   "type", "index",    "fields",
                                                           "active", "tag",  "transform"};

template <std::size_t N>
bool Allowed(const std::array<std::string_view, N>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <std::size_t N>
std::string KeyList(const std::array<std::string_view, N>& keys) {
    std::string out;
    for (auto k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The child of that name (first one), or nullptr.
Object* ChildNamed(Object& o, std::string_view name) {
    for (Transform* t : o.transform().Children())
        if (t->object().name() == name) return &t->object();
    return nullptr;
}

// Follows "A/B/C" down from `from`; sets `missing` to the first name not found.
Object* FollowPath(Object& from, std::string_view path, std::string& missing) {
    Object* at = &from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // An empty part or "." stays where it is: an empty path gives `from` itself, and "A//B/"
        // leads to the same object as "A/B". There is no step upwards; ".." is looked up as a
        // child's name.
        if (part.empty() || part == ".") continue;
        Object* next = ChildNamed(*at, part);
        if (!next) {
            missing = std::string(part);
            return nullptr;
        }
        at = next;
    }
    return at;
}

}  // namespace

SceneFileReader::SceneFileReader(TemplateLibrary& library, std::string fileLabel, bool templateFile)
    : library_(library), templateFile_(templateFile) {
    // Strict fields make a misspelt field name an error in scene and template files.
    SetStrictFields(true);
    // The label is never popped here, so it stays the first part of the place in each message.
    PushPath(std::move(fileLabel));
}

bool SceneFileReader::ReadSceneDocument(const nlohmann::json& doc) {
    if (!doc.is_object()) {
        Error("a scene file is an object {\"objects\": [...]}, found " + JsonTypeName(doc));
        return false;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
        std::string keys;
        for (auto it = doc.begin(); it != doc.end(); ++it) keys += (keys.empty() ? "" : ", ") + it.key();
        Error("a scene file is {\"objects\": [...]}, found " +
              (keys.empty() ? std::string("no keys") : "keys " + keys) +
              (doc.contains("name") || doc.contains("components") ? " (a template file?)" : ""));
        return false;
    }
    // An unknown key fails the load but does not end it; the objects are still read so that their
    // faults show up in the same run.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
            Error("unknown key '" + it.key() + "' (a scene file has only \"objects\")");
    if (!objects->is_array()) {
        Error("\"objects\" must be a list, found " + JsonTypeName(*objects));
        return false;
    }
    for (const auto& j : *objects)
        if (Object* o = ReadObject(j, nullptr, "", 1)) roots_.push_back(o);
    // Skipped after a fault: an object that was not made would cause further complaints about each
    // reference to it.
    if (!Failed()) ReadPendingFields();
    return !Failed();
}

// The document itself is the root object, without an "objects" list around it. The result is null
// on any fault, even when a root was made.
Object* SceneFileReader::ReadTemplateDocument(const nlohmann::json& doc) {
    Object* root = ReadObject(doc, nullptr, "", 1);
    if (root) roots_.push_back(root);
    if (!Failed()) ReadPendingFields();
    return Failed() ? nullptr : root;
}

void SceneFileReader::Discard() {
    // Objects of a template file are not in the scene's own tree of objects made by CreateObject,
    // and they are left alone here.
    if (templateFile_) return;
    Scene& scene = library_.scene();
    // Every object this reader made hangs below one of its roots.
    for (Object* o : roots_) scene.Destroy(*o);
    // The ids and queued entries hold raw pointers to the objects being destroyed, so all three
    // lists are emptied before the sweep.
    roots_.clear();
    ids_.clear();
    pending_.clear();
    scene.Sweep();
}

std::string SceneFileReader::BudgetFault() {
    return "the scene would hold more than " + std::to_string(Scene::kObjectBudget) +
           " objects (templates placed inside templates multiply)";
}

Object& SceneFileReader::NewObject(const std::string& name, Transform* parent) {
    Scene& scene = library_.scene();
    // Template files make template objects, scene files live ones; PlaceTemplate passes the same
    // choice on to CopyTree.
    return templateFile_ ? scene.CreateTemplateObject(name, parent) : scene.CreateObject(name, parent);
}

Object* SceneFileReader::ReadObject(const nlohmann::json& j, Transform* parent, const std::string& parentPath,
                                    int depth) {
    if (!j.is_object()) {
        PathScope where(*this, parentPath);
        Error("expected an object, found " + JsonTypeName(j));
        return nullptr;
    }
    // Roots have depth 1 and children one more than their parent, so this bounds the recursion
    // through ReadChildren.
    if (depth > kMaxDepth) {
        PathScope where(*this, parentPath);
        Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // The name is settled before anything is made, because the path in the messages needs it. A
    // given "name" wins, then the template's name, then "Object": {"template": "Gun"} below "Ship"
    // is reported as "Ship/Gun".
    std::string name = "Object";
    if (auto n = j.find("name"); n != j.end()) {
        if (n->is_string()) {
            name = n->get<std::string>();
        } else {
            PathScope where(*this, Join(parentPath, name));
            Error("name: expected a string, found " + JsonTypeName(*n));
        }
    } else if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        name = t->get<std::string>();
    }
    const std::string path = Join(parentPath, name);
    // Placements leave before the budget and key checks below: CopyTree answers for the size of
    // the whole copy, and a placement has its own list of keys.
    if (j.contains("template")) return PlaceTemplate(j, parent, path, depth);
    if (!library_.scene().CanHold(1)) {
        PathScope where(*this, path);
        Error(BudgetFault());
        return nullptr;
    }

    Object& o = NewObject(name, parent);
    {
        PathScope where(*this, path);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Allowed(kObjectKeys, it.key()))
                Error("unknown key '" + it.key() + "' (an object has " + KeyList(kObjectKeys) + ")");
        ReadCommon(j, o);
        if (auto c = j.find("components"); c != j.end()) ReadComponents(*c, o, path);
    }
    // Read after the block above has ended, because a child pushes its whole path; with this
    // object's path still pushed, the parent would appear twice in the message.
    ReadChildren(j, o, path, depth);
    return &o;
}

// Copies the template's tree, then lays the placement's own values over the copy. The order
// counts: components are added before the overrides, so an override can address them and its index
// counts them; children come after, so an override's path reaches the template's own objects but
// not the children added here.
Object* SceneFileReader::PlaceTemplate(const nlohmann::json& j, Transform* parent, const std::string& path,
                                       int depth) {
    PathScope where(*this, path);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Allowed(kPlacementKeys, it.key()))
            Error("unknown key '" + it.key() + "' (a template placement has " + KeyList(kPlacementKeys) +
                  ")");
    // The key must be present, since the const operator[] of the JSON library does not allow a
    // missing one; ReadObject calls here only after finding it.
    const nlohmann::json& name = j["template"];
    if (!name.is_string()) {
        Error("template: expected a template name, found " + JsonTypeName(name));
        return nullptr;
    }
    ObjectTemplate* t = ResolveTemplate(name.get<std::string>());
    if (!t) return nullptr;
    Object* root = library_.scene().CopyTree(*t->root, parent, /*asTemplate=*/templateFile_);
    // Nothing was added for this placement, so null can be returned; once the copy exists the
    // function returns it whatever faults follow.
    if (!root) {
        Error(BudgetFault());
        return nullptr;
    }
    // Without a "name" the copy is not renamed. A name of the wrong type was already reported by
    // ReadObject and is passed over here.
    if (j.contains("name") && j["name"].is_string()) root->SetName(j["name"].get<std::string>());
    ReadCommon(j, *root);
    if (auto c = j.find("components"); c != j.end()) ReadComponents(*c, *root, path);
    if (auto ov = j.find("overrides"); ov != j.end()) ReadOverrides(*ov, *root, path);
    ReadChildren(j, *root, path, depth);
    return root;
}

void SceneFileReader::ReadChildren(const nlohmann::json& j, Object& o, const std::string& path, int depth) {
    auto children = j.find("children");
    if (children == j.end()) return;
    if (!children->is_array()) {
        PathScope where(*this, path);
        Error("children: expected a list, found " + JsonTypeName(*children));
        return;
    }
    // The result is not needed: a child that was made hangs below its parent and goes with it, and
    // one that was not has left an error.
    for (const auto& child : *children) ReadObject(child, &o.transform(), path, depth + 1);
}

// Shared by plain objects, placements and overrides. Keys that are absent change nothing, so a
// placed copy keeps the template's tag, active state and transform unless the text gives others.
void SceneFileReader::ReadCommon(const nlohmann::json& j, Object& o) {
    RegisterId(j, o);
    if (auto t = j.find("tag"); t != j.end()) {
        if (t->is_string())
            o.SetTag(t->get<std::string>());
        else
            Error("tag: expected a string, found " + JsonTypeName(*t));
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean())
            o.SetActive(a->get<bool>());
        else
            Error("active: expected a bool, found " + JsonTypeName(*a));
    }
    if (auto t = j.find("transform"); t != j.end()) ReadTransform(*t, o);
}

void SceneFileReader::RegisterId(const nlohmann::json& j, Object& o) {
    auto id = j.find("id");
    if (id == j.end()) return;
    // The type is tested first because get_ref throws on a value that is not a string. The
    // permitted characters leave out '/', which lets ResolveObject cut a reference at its first
    // slash.
    if (!id->is_string() || !AssetPaths::IsPlainName(id->get_ref<const std::string&>())) {
        Error("id: expected a name of letters, digits, '_' and '-', found " + id->dump());
        return;
    }
    // emplace keeps the first object under a repeated id, and the error fails the load, so no
    // reference is resolved to the wrong one.
    if (!ids_.emplace(id->get<std::string>(), &o).second)
        Error("id: '" + id->get<std::string>() + "' is used twice in this file");
}

void SceneFileReader::ReadTransform(const nlohmann::json& j, Object& o) {
    PathScope where(*this, "transform");
    if (!j.is_object()) {
        Error("expected {\"position\", \"rotation\", \"scale\"}, found " + JsonTypeName(j));
        return;
    }
    Transform& t = o.transform();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        PathScope field(*this, key);
        // Holds no values until ReadFloats succeeds, hence the `continue` when it fails.
        float v[3];
        // Scale alone may be a single number, used for all three axes: 2 gives (2, 2, 2). A single
        // number for position or rotation goes to ReadFloats, which wants three.
        if (key == "scale" && it->is_number()) {
            float s = 1;
            if (!ReadFloatValue(*it, s)) {
                Error("number out of range: " + it->dump());
                continue;
            }
            t.SetLocalScale({s, s, s});
        } else if (key == "position" || key == "rotation" || key == "scale") {
            if (!ReadFloats(v, 3, *it, *this, "vector")) continue;
            const Vec3 value(v[0], v[1], v[2]);
            if (key == "position")
                t.SetLocalPosition(value);
            else if (key == "rotation")
                t.SetLocalEulerAngles(value);
            else
                t.SetLocalScale(value);
        } else {
            Error("unknown key (a transform has position, rotation and scale)");
        }
    }
}

void SceneFileReader::ReadComponents(const nlohmann::json& list, Object& o, const std::string& path) {
    if (!list.is_array()) {
        Error("components: expected a list, found " + JsonTypeName(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& c = list[i];
        // For an entry that is not an object this is just a placeholder; the test below checks
        // is_object first and never reads it.
        const auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
            PathScope where(*this, "components[" + std::to_string(i) + "]");
            Error("expected {\"type\": \"ComponentName\", ...}, found " +
                  (c.is_object() ? std::string("no type") : JsonTypeName(c)));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        PathScope where(*this, typeName);
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) {
            Error("unknown component type");
            continue;
        }
        if (!info->isComponent) {
            Error("'" + typeName + "' is a record type, not a component");
            continue;
        }
        // A type without a create function cannot be made by itself, though it is registered and
        // counts as a component.
        if (!info->create) {
            Error("'" + typeName + "' is a base type that only lends its fields; name one of its kinds");
            continue;
        }
        // The component is attached with its starting values now, so that a reference from any
        // other object can find it in the second pass.
        Component& made = o.AddComponent(info->create());
        // Keeps the address of the JSON entry, not a copy; the whole entry serves as the field
        // list, its "type" key included.
        pending_.push_back(PendingFields{&made, info, &c, path, false});
    }
}

void SceneFileReader::ReadOverrides(const nlohmann::json& list, Object& root, const std::string& path) {
    if (!list.is_array()) {
        Error("overrides: expected a list, found " + JsonTypeName(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        PathScope where(*this, "overrides[" + std::to_string(i) + "]");
        const nlohmann::json& ov = list[i];
        if (!ov.is_object()) {
            Error("expected {\"path\", \"type\", \"fields\"}, found " + JsonTypeName(ov));
            continue;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it)
            if (!Allowed(kOverrideKeys, it.key()))
                Error("unknown key '" + it.key() + "' (an override has " + KeyList(kOverrideKeys) + ")");
        std::string subPath;
        if (auto p = ov.find("path"); p != ov.end()) {
            if (!p->is_string()) {
                Error("path: expected a string like \"Barrel/Tip\", found " + JsonTypeName(*p));
                continue;
            }
            subPath = p->get<std::string>();
        }
        std::string missing;
        // Without a "path" the target is the root of the placed copy.
        Object* target = FollowPath(root, subPath, missing);
        if (!target) {
            Error("path: the template has no object '" + missing + "' on the way to '" + subPath + "'");
            continue;
        }
        // Tag, active and transform are applied in this pass; component fields wait for the
        // second. ReadCommon would take an "id" too, but kOverrideKeys has none, so such an
        // override has already failed the load.
        ReadCommon(ov, *target);
        auto fields = ov.find("fields");
        auto type = ov.find("type");
        // An override without a type is complete when it changes just the object itself.
        if (type == ov.end()) {
            if (fields != ov.end()) Error("fields: an override of fields needs the component \"type\"");
            continue;
        }
        if (!type->is_string()) {
            Error("type: expected a component type name, found " + JsonTypeName(*type));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info || !info->isComponent) {
            Error("type: unknown component type '" + typeName + "'");
            continue;
        }
        long long index = 0;
        if (auto ix = ov.find("index"); ix != ov.end()) {
            // The parser stores whole numbers from 0 as unsigned, so -1, 1.5 and 2.0 are refused
            // here. The upper limit keeps the value well within long long.
            if (!ix->is_number_unsigned() || ix->get<std::uint64_t>() > 1000000) {
                Error("index: expected a whole number from 0, found " + ix->dump());
                continue;
            }
            index = static_cast<long long>(ix->get<std::uint64_t>());
        }
        Component* found = nullptr;
        for (const auto& c : target->Components()) {
            const Component& component = *c;
            // The exact type is compared, so a derived component is not counted. With index 1 and
            // the components Gun, Sound, Gun, the first Gun lowers the index to 0, Sound is passed
            // over and the second Gun is taken.
            if (std::type_index(typeid(component)) != info->type) continue;
            if (index-- == 0) {
                found = c.get();
                break;
            }
        }
        if (!found) {
            Error("type: '" + Join(path, subPath) + "' has no " + typeName +
                  (ov.contains("index") ? " of that index" : ""));
            continue;
        }
        // A type without fields still had to name an existing component, but leaves nothing to
        // queue.
        if (fields == ov.end()) continue;
        if (!fields->is_object()) {
            Error("fields: expected an object of field values, found " + JsonTypeName(*fields));
            continue;
        }
        pending_.push_back(PendingFields{found, info, &*fields, Join(path, subPath), true});
    }
}

void SceneFileReader::ReadPendingFields() {
    // Runs in the order of queueing: a component's own entry comes before an override of it, and
    // of two overrides of one field the later in the list is read last.
    for (std::size_t i = 0; i < pending_.size(); ++i) ReadFields(pending_[i]);
}

// Fills one component from its queued JSON in three steps: report names the type does not have,
// set a behaviour's "enabled", then read the registered fields. An unknown name does not keep the
// known ones from being read, so one run reports the faults of both kinds.
void SceneFileReader::ReadFields(const PendingFields& p) {
    PathScope object(*this, p.objectPath);
    PathScope component(*this, p.type->name);
    // The field addresses are worked out from the owner pointer, not from the Component pointer,
    // so this conversion has to come first.
    void* owner = p.type->toOwner(*p.component);
    // A behaviour's own "enabled" (unless the type registers a field of that name).
    const bool behaviourEnabled = p.component->IsBehaviour() && !p.type->FindField("enabled");
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const std::string& key = it.key();
        // In a component entry "type" stands among the fields and is skipped; in an override it
        // stands outside "fields", so inside them it is judged like any other name.
        if ((!p.isOverride && key == "type") || (behaviourEnabled && key == "enabled")) continue;
        if (!p.type->FindField(key)) {
            PathScope field(*this, key);
            Error("unknown field");
        }
    }
    if (auto it = p.fields->find("enabled"); behaviourEnabled && it != p.fields->end()) {
        PathScope field(*this, "enabled");
        if (it->is_boolean())
            static_cast<Behaviour*>(p.component)->SetEnabled(it->get<bool>());
        else
            Error("expected a bool, found " + JsonTypeName(*it));
    }
    // The fields in the order the type lists them, whatever the order of the text.
    for (const FieldInfo& f : p.type->fields) {
        auto it = p.fields->find(f.name);
        // A field absent from the text keeps what it has: the type's starting value, or in an
        // override the value copied from the template.
        if (it == p.fields->end()) continue;
        PathScope field(*this, f.name);
        f.read(f.address(owner), *it, *this);
    }
}

Object* SceneFileReader::ResolveObject(const nlohmann::json& ref) {
    // The size test also keeps the look at the first character in bounds, and refuses a bare "@",
    // which names no id.
    if (!ref.is_string() || ref.get_ref<const std::string&>().size() < 2 ||
        ref.get_ref<const std::string&>()[0] != '@') {
        Error("expected a reference like \"@door1\" or \"@door1/Child\", found " + ref.dump());
        return nullptr;
    }
    const std::string_view text = std::string_view(ref.get_ref<const std::string&>()).substr(1);
    // "@door1/Child" becomes "door1/Child" with the slash at 5: id "door1", then the path "Child".
    // Without a slash the id is the whole text and its object is returned directly.
    const std::size_t slash = text.find('/');
    const std::string id(text.substr(0, slash));
    // Complete only after the first pass, which is why fields are read in the second.
    auto it = ids_.find(id);
    if (it == ids_.end()) {
        Error("no object with id '" + id + "' in this file");
        return nullptr;
    }
    if (slash == std::string_view::npos) return it->second;
    std::string missing;
    Object* o = FollowPath(*it->second, text.substr(slash + 1), missing);
    if (!o) Error("object '" + id + "' has no child '" + missing + "' on the way to " + ref.dump());
    return o;
}

Component* SceneFileReader::ResolveComponent(const nlohmann::json& ref, const TypeInfo* wanted,
                                             ComponentFilter accepts) {
    Object* o = ResolveObject(ref);
    if (!o) return nullptr;
    // The first component in the object's order that fits is taken. Unlike an override's type,
    // `accepts` lets a derived component stand for its base; removed ones are passed over.
    for (const auto& c : o->Components())
        if (!c->IsRemoved() && accepts(*c)) return c.get();
    Error("object " + ref.dump() + " has no " +
          (wanted ? wanted->name : std::string("component of the wanted type")));
    return nullptr;
}

ObjectTemplate* SceneFileReader::ResolveTemplate(const std::string& name) {
    // Checked before the library is asked, so that a name with a slash or dots never gets as far
    // as a file lookup.
    if (!AssetPaths::IsPlainName(name)) {
        Error("'" + name + "' is not a template name (letters, digits, '_' and '-' only)");
        return nullptr;
    }
    return library_.Get(name, *this);
}

}  // namespace rs
