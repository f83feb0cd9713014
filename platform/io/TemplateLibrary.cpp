/*
 * Builds templates on demand and hands each to the scene's store. Get tries the cheap refusals and
 * the store before it reads a file, then runs a SceneFileReader that holds this same library, so
 * templates placed inside come back through Get. The reading_ stack mirrors that recursion, and
 * failed_ keeps a broken template from being read twice by one library. Parsed JSON outlives the
 * library in a static map.
 */
#include "platform/io/TemplateLibrary.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/Scene.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/SceneFileReader.h"

namespace rs {
namespace {

struct ParsedFile {
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
    std::shared_ptr<const nlohmann::json> doc;
};

// The parsed template files of this process, by path; a file read again is parsed again only
// when it has changed since.
std::shared_ptr<const nlohmann::json> ReadTemplateFile(const std::filesystem::path& file,
                                                       std::string& error) {
    static std::unordered_map<std::string, ParsedFile> parsed;
    std::error_code ec;
    // Time and size are taken before the read, so a file changed meanwhile is stored under its old
    // stamp and parsed again next time. If either query fails, the map is neither trusted nor
    // filled.
    const auto written = std::filesystem::last_write_time(file, ec);
    const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
    const std::string key = file.lexically_normal().string();
    auto it = parsed.find(key);
    if (!ec && it != parsed.end() && it->second.written == written && it->second.size == size)
        return it->second.doc;
    auto doc = std::make_shared<nlohmann::json>();
    if (!AssetFiles::ReadJson(file, *doc, error)) {
        if (it != parsed.end()) parsed.erase(it);
        return nullptr;
    }
    if (!ec) parsed[key] = ParsedFile{written, size, doc};
    return doc;
}

}  // namespace

ObjectTemplate* TemplateLibrary::Get(const std::string& name, ReadContext& asker) {
    if (!AssetPaths::IsPlainName(name)) {  // callers check too; a path never gets this far
        asker.Error("'" + name + "' is not a template name (letters, digits, '_' and '-' only)");
        return nullptr;
    }
    // This must precede the store lookup's miss, as a template enters the store only once fully
    // read. If "a" places "b" and "b" places "a", the message shows a -> b -> a.
    if (std::find(reading_.begin(), reading_.end(), name) != reading_.end()) {
        std::string cycle;
        for (auto it = std::find(reading_.begin(), reading_.end(), name); it != reading_.end(); ++it)
            cycle += *it + " -> ";
        asker.Error("template cycle: " + cycle + name);
        return nullptr;
    }
    if (ObjectTemplate* held = scene_.FindTemplate(name)) return held;
    // Tested after the store lookup, so a template already held can be placed at any depth. With
    // 32 names on the stack, a new one is refused as 33 deep.
    if (reading_.size() >= kMaxChainDepth) {
        asker.Error("template '" + name + "' is placed " + std::to_string(reading_.size() + 1) +
                    " templates deep (from '" + reading_.front() + "'); at most " +
                    std::to_string(kMaxChainDepth) + " are allowed");
        return nullptr;
    }
    // The first asker received the file's own lines; later ones get just this line, at their own
    // place.
    if (failed_.count(name)) {
        asker.Error("template '" + name + "' has faults (listed above)");
        return nullptr;
    }
    const std::filesystem::path file = paths_.TemplateFile(name);
    const std::string label = paths_.Label(file);
    std::string error;
    const std::shared_ptr<const nlohmann::json> doc = ReadTemplateFile(file, error);
    if (!doc) {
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
    Object* root = reader.ReadTemplateDocument(*doc);
    // Popped before the result is looked at, so a failed read does not make a later request look
    // like a cycle.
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
