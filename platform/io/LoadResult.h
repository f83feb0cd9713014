#pragma once
#include <string>
#include <vector>

namespace rs {

class Object;

// The outcome of loading one scene file: either every object of the file is in the scene, or
// none is and `errors` says why, one "file: object path: component: field: message" line each.
struct LoadResult {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<Object*> roots;  // the file's top-level objects, in file order (empty on failure)
    explicit operator bool() const { return ok; }
};

}  // namespace rs
