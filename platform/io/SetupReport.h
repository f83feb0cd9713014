#pragma once
// Set-up faults of a level, one line each: "file: object path: component: field: message". A line
// already reported (a template's fault seen again from the next scene) is kept once.
// Component rules (TypeBuilder::Rule) report through it; the validator fills in the file, the
// object path and the component before each rule runs, so a rule names only the field:
//
//   type.Rule([](const ObjectPooler& p, SetupReport& r) {
//       r.RequireCount(p.pools.size(), 9, "pools");
//       r.Require(r.scene().FindObjectOfType<GameManager>(true) != nullptr, "", "the level has no
//       GameManager");
//   });
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rs {

class Object;
class Scene;

class SetupReport {
  public:
    // A fault at an explicit place (empty parts are left out).
    void Fault(std::string_view objectPath, std::string_view component, std::string_view field,
               std::string_view message);
    // A fault of the current object and component, in `field` ("" for the component as a whole).
    void Fault(std::string_view field, std::string_view message);
    // Reports when `ok` is false; returns `ok`.
    bool Require(bool ok, std::string_view field, std::string_view message);
    // "needs at least N entries, has M" when have < need.
    bool RequireCount(std::size_t have, std::size_t need, std::string_view field);
    // A line already placed (a loader error).
    void AddLine(std::string line);

    // What a rule may look at besides its own component. Valid while rules run.
    Scene& scene() const;
    const Object* object() const { return object_; }
    const std::string& objectPath() const { return objectPath_; }

    // Validator side.
    void SetFile(std::string file) { file_ = std::move(file); }
    void Enter(Scene* scene, const Object* object, std::string objectPath, std::string component);
    void Leave() { Enter(nullptr, nullptr, {}, {}); }

    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t FaultCount() const { return lines_.size(); }
    bool Clean() const { return lines_.empty(); }

    // "Level/Track/Door (2)": the names from the root down.
    static std::string PathOf(const Object& object);

  private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
    std::string file_;
    Scene* scene_ = nullptr;
    const Object* object_ = nullptr;
    std::string objectPath_;
    std::string component_;
};

}  // namespace rs
