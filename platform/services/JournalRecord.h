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

// Every record starts with a 4-byte magic and its 8-byte number, and ends with the checksum of
// everything before it.
constexpr std::size_t kSequenceAt = 4;

inline std::uint64_t SequenceOf(const unsigned char* record) {
    const unsigned char* at = record + kSequenceAt;
    return Take<std::uint64_t>(at);
}

// Writes the number and the checksum of a record of `size` bytes.
inline void Seal(unsigned char* record, std::size_t size, std::uint64_t seq) {
    unsigned char* at = record + kSequenceAt;
    Put(at, seq);
    at = record + size - 4;
    Put(at, Checksum(record, size - 4));
}

}  // namespace rs::journal
