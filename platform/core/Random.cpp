/*
 * All draws advance one process-wide state of four 32-bit words, without locking. Seeding spreads
 * a 64-bit seed over them through a separate mixer; with no seeding, each run starts from the same
 * fixed words.
 */
#include "platform/core/Random.h"

namespace rs {
namespace {

struct State {
    std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};
State& S() {
    static State state;
    return state;
}
inline std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
std::uint32_t Next() {
    auto& s = S().s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x), b = SplitMix(x);
    auto& s = S().s;
    s[0] = static_cast<std::uint32_t>(a);
    s[1] = static_cast<std::uint32_t>(a >> 32);
    s[2] = static_cast<std::uint32_t>(b);
    s[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero for good, since Next only shifts, rotates and xors it.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps the draw exactly uniform.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 10 the limit is 4294967290, so the six highest draws are thrown away and each
    // remainder comes up equally often.
    std::uint64_t v;
    do {
        v = Next();
    } while (v >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(v % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace rs
