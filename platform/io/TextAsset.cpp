/*
 * Loads a text asset by name: the name is checked, turned into a path and read under a size limit.
 * The output is written only on success and the error only on failure.
 */
#include "platform/io/TextAsset.h"

#include <filesystem>

#include "platform/io/AssetFiles.h"
#include "platform/io/AssetPaths.h"

namespace rs {

// Accepts 1 to 128 ASCII characters. With no dot or slash allowed, a name cannot point into
// another folder.
bool IsPlainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool LoadTextAsset(const std::string& name, TextAsset& out, std::string& error) {
    if (!IsPlainIdentifier(name)) {
        error = "text asset name '" + name + "' must be a plain name (letters, digits, _ and -)";
        return false;
    }
    const std::filesystem::path file = AssetPaths::FromEnvironment().TuningDocument(name);
    std::string text, why;
    if (!AssetFiles::Read(file, text, why, kMaxTextAssetBytes)) {
        // Depends on the exact wording AssetFiles gives; if that changed, a missing file would get
        // the general message.
        error = why == "no such file" ? "text asset '" + name + "' not found (" + file.string() + ")"
                                      : "text asset '" + name + "': " + why + " (" + file.string() + ")";
        return false;
    }
    out.name = name;
    out.text = std::move(text);
    return true;
}

}  // namespace rs
