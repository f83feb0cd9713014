/*
 * Gives Material its look-up of named floats by key and its reading from JSON. The registration at
 * the end ties JSON fields to members, and the specialisations above it supply the shading names
 * and turn JSON into the float list. Floats stay in a plain list in the order they were added and
 * are found by a linear search, so the first match wins.
 */
#include "platform/render/Material.h"

#include "platform/io/FieldRegistry.h"

namespace rs {

template <>
struct EnumNames<Shading> {
    // In the order of Shading's enumerators; keep the two lists in step.
    static std::vector<std::string> Get() { return {"Lit", "Unlit", "Sky"}; }
};

// Named floats read from a JSON object ({"_Health": 0.5}) or a list of [name, value] pairs.
template <>
struct FieldCodec<RecycledVector<std::pair<RecycledString, float>>> {
    using V = RecycledVector<std::pair<RecycledString, float>>;
    static constexpr bool kHoldsRefs = false;
    static bool Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        // Filled apart and moved into v only at the end, so a bad entry leaves the floats already
        // in v untouched.
        V out;
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                float value = 0;
                if (!ReadFloatValue(it.value(), value)) {
                    ctx.Error("float '" + it.key() + "' is not a number within range: " + it.value().dump());
                    return false;
                }
                out.emplace_back(RecycledString(it.key()), value);
            }
        } else if (j.is_array()) {
            for (const auto& e : j) {
                float value = 0;
                // The tests run left to right, so e[0] and e[1] are reached only once e is known
                // to be an array of two. A name listed twice is kept twice, and GetFloat and
                // SetFloat then reach only the first.
                if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !ReadFloatValue(e[1], value)) {
                    ctx.Error("expected [name, number], found " + e.dump());
                    return false;
                }
                out.emplace_back(RecycledString(e[0].get_ref<const std::string&>()), value);
            }
        } else {
            ctx.Error("expected an object of named floats, found " + JsonTypeName(j));
            return false;
        }
        v = std::move(out);
        return true;
    }
    static void Remap(V&, const RemapTable&) {}
};

// A missing float and one stored as 0 give the same answer; HasFloat tells them apart.
float Material::GetFloat(std::string_view key) const {
    for (const auto& [k, v] : floats)
        if (k == key) return v;
    return 0.0f;
}

bool Material::HasFloat(std::string_view key) const {
    for (const auto& f : floats)
        if (f.first == key) return true;
    return false;
}

void Material::SetFloat(std::string_view key, float value) {
    for (auto& [k, v] : floats)
        if (k == key) {
            v = value;
            return;
        }
    floats.emplace_back(RecycledString(key), value);
}

RS_REGISTER_RECORD(Material) {
    type.Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("topColor", &Material::topColor)
        .Field("shading", &Material::shading)
        .Field("mainTexture", &Material::mainTexture, TextureNames())
        .Field("tiling", &Material::tiling)
        .Field("offset", &Material::offset)
        .Field("floats", &Material::floats);
}

}  // namespace rs
