/*
 * Keeps one process-wide table of key declarations and one optional document check, and compares
 * sets of tuning values against them. Declarations must come before the reads and checks that
 * depend on them: Typos says nothing while the table is empty, and it skips the members of
 * documents while no check is set. Nothing here takes a lock.
 */
#include "platform/services/TuningSchema.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/ClosestName.h"
#include "platform/io/JsonFile.h"

namespace rs {
namespace {

// Built on the first call, so a declaration made during static initialisation finds it ready. The
// transparent std::less<> lets Find look up a string_view without making a string.
std::map<std::string, TuningDeclaration, std::less<>>& Table() {
    static std::map<std::string, TuningDeclaration, std::less<>> table;
    return table;
}

TuningSchema::DocumentCheck gDocumentCheck = nullptr;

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

void TuningSchema::SetDocumentCheck(DocumentCheck check) {
    gDocumentCheck = check;
}

// A key nobody declared gets one line and its value is not looked into. For a declared document,
// each line from the game's check is prefixed with the document's key.
std::vector<std::string> TuningSchema::Typos(const nlohmann::json& values) {
    std::vector<std::string> lines;
    if (Table().empty() || !values.is_object()) return lines;
    const std::vector<std::string> known = Keys();
    for (const auto& [key, value] : values.items()) {
        const std::optional<TuningDeclaration> declared = Find(key);
        if (!declared) {
            lines.push_back(key + ": not a tuning key" + DidYouMean(key, known));
            continue;
        }
        if (declared->kind != TuningKind::Document || !gDocumentCheck) continue;
        nlohmann::json document = value;
        std::string error;
        // Text that does not parse is passed over and `error` is dropped, as only misspellings are
        // gathered here.
        if (value.is_string() && !JsonFile::Parse(value.get_ref<const std::string&>(), document, error))
            continue;
        if (!document.is_object()) continue;  // a document that is no object is said where it is read
        for (std::string& line : gDocumentCheck(key, document)) lines.push_back(key + ": " + line);
    }
    return lines;
}

}  // namespace rs
