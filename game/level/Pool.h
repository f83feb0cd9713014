#pragma once
#include <string>

#include "platform/core/Scene.h"

namespace rs {

// One pooled kind: its tag, the template copied to fill it and how many copies are made.
struct Pool {
    std::string tag;
    ObjectTemplate templateObject;  // "template" in scene files
    int poolSize = 0;
};

}  // namespace rs
