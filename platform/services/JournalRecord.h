#pragma once
// The pieces of a journal record that the stores' writer threads append beside progress.db:
// fixed-width fields copied in and out byte for byte, and a checksum that tells a whole record
// from one cut short by a power cut.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rs::journal {

inline std::uint32_t Checksum(const unsigned char* bytes, std::size_t n) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

template <class T>
void Put(unsigned char*& at, T value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <class T>
T Take(const unsigned char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

}  // namespace rs::journal
