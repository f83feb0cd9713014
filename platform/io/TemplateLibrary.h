#pragma once
// The templates one load may use: each is built from assets/templates/NAME.json once per scene
// and kept in the scene's template store. Tracks the templates being read to refuse cycles. The
// parsed text of each file is kept for the process and parsed again only when the file changes
// (its size or modification time), so loading the next scene does not parse the same templates.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/io/AssetPaths.h"

namespace rs {

class Scene;
class ReadContext;
struct ObjectTemplate;

class TemplateLibrary {
  public:
    // Templates placed inside templates, counted from the scene file: deeper chains are refused
    // (each level is a file read inside the one that places it).
    static constexpr std::size_t kMaxChainDepth = 32;

    TemplateLibrary(Scene& scene, const AssetPaths& paths) : scene_(scene), paths_(paths) {}

    // The template of that name, read now if the scene does not hold it yet. Faults go to `asker`
    // at its current place (with the template file's own lines before them); nullptr then.
    ObjectTemplate* Get(const std::string& name, ReadContext& asker);

    Scene& scene() const { return scene_; }
    const AssetPaths& paths() const { return paths_; }

  private:
    Scene& scene_;
    const AssetPaths& paths_;
    std::vector<std::string> reading_;        // templates being read, outermost first
    std::unordered_set<std::string> failed_;  // read once already, with faults
};

}  // namespace rs
