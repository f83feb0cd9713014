#pragma once
// A text file that designers attach to a component (the shipped copy of a tuning document, say).
// In scene files it is the file's plain name under assets/tuning/, e.g. "GameSpecs"; its text is
// read when the scene loads.
#include <cstdint>
#include <string>

#include "platform/io/FieldRegistry.h"

namespace rs {

struct TextAsset {
    std::string name;
    std::string text;
    bool empty() const { return text.empty(); }
};

// Reads assets/tuning/NAME.json. The name must be a plain identifier; anything else is refused
// without opening a file. Answers false (and the reason in `error`) when it cannot be read.
// Only a regular file of at most kMaxTextAssetBytes is read (a pipe or a device is refused).
inline constexpr std::uintmax_t kMaxTextAssetBytes = 4u << 20;
bool LoadTextAsset(const std::string& name, TextAsset& out, std::string& error);
bool IsPlainIdentifier(const std::string& name);

template <>
struct FieldCodec<TextAsset> {
    static constexpr bool kHoldsRefs = false;
    static bool Read(TextAsset& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected a text asset name, found " + JsonTypeName(j));
            return false;
        }
        std::string error;
        if (!LoadTextAsset(j.get<std::string>(), v, error)) {
            ctx.Error(error);
            return false;
        }
        return true;
    }
    static void Remap(TextAsset&, const RemapTable&) {}
};

}  // namespace rs
