#pragma once
#include <array>

namespace rs {

// Which stat of the gun an upgrade door changes. Scene files name it or give its number.
enum class DoorType : int { FireRate = 0, FireRange = 1, FirePower = 2, SpreadShot = 3 };

inline constexpr std::array<const char*, 4> kDoorTypeNames = {"FireRate", "FireRange", "FirePower",
                                                              "SpreadShot"};

// "FireRate", "FireRange", "FirePower" or "SpreadShot" ("unknown" for a value out of range).
inline const char* DoorTypeName(DoorType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(kDoorTypeNames.size())) return "unknown";
    return kDoorTypeNames[static_cast<std::size_t>(i)];
}

}  // namespace rs
