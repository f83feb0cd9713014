#pragma once
// Reads one scene or template file into objects. Two passes: first every object is made (parents
// first, in file order) with its transform and empty components, then the components' fields are
// read, so references may point forward in the file. On any fault Discard() takes back all of it.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/ReadContext.h"

namespace rs {

class Object;
class Transform;
class Component;
class TemplateLibrary;
struct TypeInfo;

class SceneFileReader : public ReadContext {
  public:
    static constexpr int kMaxDepth = 64;

    // A template file's objects go to the scene's template store; a scene file's into the scene.
    SceneFileReader(TemplateLibrary& library, std::string fileLabel, bool templateFile);

    // A scene document: {"objects": [...]}. False when any fault was found.
    bool ReadSceneDocument(const nlohmann::json& doc);
    // A template document: one root object. nullptr when any fault was found.
    Object* ReadTemplateDocument(const nlohmann::json& doc);
    // Removes every object this reader made (scene files only: template objects never wake).
    void Discard();
    const std::vector<Object*>& Roots() const { return roots_; }

    Object* ResolveObject(const nlohmann::json& ref) override;
    Component* ResolveComponent(const nlohmann::json& ref, const TypeInfo* wanted,
                                ComponentFilter accepts) override;
    ObjectTemplate* ResolveTemplate(const std::string& name) override;

  private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const nlohmann::json* fields;
        std::string objectPath;
        bool isOverride;
    };

    Object* ReadObject(const nlohmann::json& j, Transform* parent, const std::string& parentPath, int depth);
    Object* PlaceTemplate(const nlohmann::json& j, Transform* parent, const std::string& path, int depth);
    void ReadChildren(const nlohmann::json& j, Object& o, const std::string& path, int depth);
    void ReadCommon(const nlohmann::json& j, Object& o);
    void ReadTransform(const nlohmann::json& j, Object& o);
    void ReadComponents(const nlohmann::json& list, Object& o, const std::string& path);
    void ReadOverrides(const nlohmann::json& list, Object& root, const std::string& path);
    void RegisterId(const nlohmann::json& j, Object& o);
    void ReadPendingFields();
    void ReadFields(const PendingFields& p);

    Object& NewObject(const std::string& name, Transform* parent);
    static std::string BudgetFault();

    TemplateLibrary& library_;
    bool templateFile_;
    std::vector<Object*> roots_;
    std::unordered_map<std::string, Object*> ids_;
    std::vector<PendingFields> pending_;
};

}  // namespace rs
