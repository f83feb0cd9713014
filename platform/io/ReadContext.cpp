/*
 * Collects faults, each prefixed with the current path, and refuses references and templates by
 * recording an error and returning nullptr.
 */
#include "platform/io/ReadContext.h"

namespace rs {

void ReadContext::Error(const std::string& message) {
    const std::string where = Where();
    errors_.push_back(where.empty() ? message : where + ": " + message);
}

std::string ReadContext::Where() const {
    std::string out;
    for (const auto& p : path_) {
        if (p.empty()) continue;
        // A list index joins its field directly: "Gate", "items", "[2]" gives "Gate: items[2]".
        // Empty parts are skipped.
        if (!out.empty() && p.front() != '[') out += ": ";
        out += p;
    }
    return out;
}

Object* ReadContext::ResolveObject(const nlohmann::json&) {
    Error("references to objects are not allowed here");
    return nullptr;
}

Component* ReadContext::ResolveComponent(const nlohmann::json&, const TypeInfo*, ComponentFilter) {
    Error("references to components are not allowed here");
    return nullptr;
}

ObjectTemplate* ReadContext::ResolveTemplate(const std::string&) {
    Error("templates are not allowed here");
    return nullptr;
}

}  // namespace rs
