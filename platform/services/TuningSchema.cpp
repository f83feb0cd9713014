#include "platform/services/TuningSchema.h"

#include <functional>
#include <map>

namespace rs {
namespace {

std::map<std::string, TuningDeclaration, std::less<>>& Table() {
    static std::map<std::string, TuningDeclaration, std::less<>> table;
    return table;
}

}  // namespace

void TuningSchema::Declare(std::string_view key, TuningDeclaration declaration) {
    Table()[std::string(key)] = declaration;
}

std::optional<TuningDeclaration> TuningSchema::Find(std::string_view key) {
    const auto it = Table().find(key);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

bool TuningSchema::IsDocument(std::string_view key) {
    const std::optional<TuningDeclaration> d = Find(key);
    return d && d->kind == TuningKind::Document;
}

std::vector<std::string> TuningSchema::Keys() {
    std::vector<std::string> keys;
    keys.reserve(Table().size());
    for (const auto& entry : Table()) keys.push_back(entry.first);
    return keys;
}

}  // namespace rs
