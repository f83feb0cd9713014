#pragma once
#include <vector>

namespace rs {

// The barrel powers document: entry i is the power of every barrel in finale row i.
struct FinalBarrelPowers {
    std::vector<int> barrelPowers;
};

}  // namespace rs
