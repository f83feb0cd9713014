#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rs {

class Object;
class Transform;
class Component;
struct ObjectTemplate;
struct TypeInfo;

// Tells whether a component is of the type a reference field wants (a base class counts).
using ComponentFilter = bool (*)(const Component&);

// What a field reader needs while reading: where it is (for messages) and, in scene files, how to
// resolve references and templates. The plain-record reader uses the base, which has no objects.
class ReadContext {
  public:
    virtual ~ReadContext() = default;

    // Faults are collected with the place they were found: "file: object path: field: message".
    void Error(const std::string& message);
    // A line already placed (from another file read on this one's behalf).
    void AddLine(std::string line) { errors_.push_back(std::move(line)); }
    const std::vector<std::string>& Errors() const { return errors_; }
    bool Failed() const { return !errors_.empty(); }

    // The place prefix; readers push the field (or list index) they are in.
    void PushPath(const std::string& part) { path_.push_back(part); }
    void PopPath() { path_.pop_back(); }
    std::string Where() const;

    // References inside a scene file. The base knows no objects and reports an error.
    virtual Object* ResolveObject(const nlohmann::json& ref);
    // `wanted` names the type for messages (nullptr for an unregistered base class); `accepts`
    // picks the component on the referenced object.
    virtual Component* ResolveComponent(const nlohmann::json& ref, const TypeInfo* wanted,
                                        ComponentFilter accepts);
    virtual ObjectTemplate* ResolveTemplate(const std::string& name);

    // Scene files refuse fields a type does not have; plain records (tuning documents) ignore them.
    bool StrictFields() const { return strict_; }
    void SetStrictFields(bool strict) { strict_ = strict; }

  private:
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    bool strict_ = false;
};

class PathScope {
  public:
    PathScope(ReadContext& ctx, const std::string& part) : ctx_(ctx) { ctx_.PushPath(part); }
    ~PathScope() { ctx_.PopPath(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    ReadContext& ctx_;
};

}  // namespace rs
