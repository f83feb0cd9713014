#include "platform/io/TemplateLibrary.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/io/JsonFile.h"
#include "platform/io/SceneFileReader.h"

namespace rs {

ObjectTemplate* TemplateLibrary::Get(const std::string& name, ReadContext& asker) {
    if (!AssetPaths::IsPlainName(name)) {  // callers check too; a path never gets this far
        asker.Error("'" + name + "' is not a template name (letters, digits, '_' and '-' only)");
        return nullptr;
    }
    if (std::find(reading_.begin(), reading_.end(), name) != reading_.end()) {
        std::string cycle;
        for (auto it = std::find(reading_.begin(), reading_.end(), name); it != reading_.end(); ++it)
            cycle += *it + " -> ";
        asker.Error("template cycle: " + cycle + name);
        return nullptr;
    }
    if (ObjectTemplate* held = scene_.FindTemplate(name)) return held;
    if (reading_.size() >= kMaxChainDepth) {
        asker.Error("template '" + name + "' is placed " + std::to_string(reading_.size() + 1) +
                    " templates deep (from '" + reading_.front() + "'); at most " +
                    std::to_string(kMaxChainDepth) + " are allowed");
        return nullptr;
    }
    if (failed_.count(name)) {
        asker.Error("template '" + name + "' has faults (listed above)");
        return nullptr;
    }
    const std::filesystem::path file = paths_.TemplateFile(name);
    const std::string label = paths_.Label(file);
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Read(file, doc, error)) {
        failed_.insert(name);
        if (error == "no such file") {
            asker.Error("no template '" + name + "' (looked for " + label + ")");
        } else {
            asker.AddLine(label + ": " + error);
            asker.Error("template '" + name + "' cannot be read");
        }
        return nullptr;
    }
    reading_.push_back(name);
    SceneFileReader reader(*this, label, /*templateFile=*/true);
    Object* root = reader.ReadTemplateDocument(doc);
    reading_.pop_back();
    if (!root) {
        failed_.insert(name);
        for (const auto& line : reader.Errors()) asker.AddLine(line);
        asker.Error("template '" + name + "' has faults (listed above)");
        return nullptr;
    }
    return &scene_.AddTemplate(name, *root);
}

}  // namespace rs
