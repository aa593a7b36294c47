#pragma once
// SafeWords — the two persisted 32-bit words of a SafeInt or SafeFloat, and
// the mix that hides a plain value behind its salt. See SafeInt.h for the encoding.
// Hand-written because the words in saves already on disk depend on this mix
// bit for bit; it is a hash finaliser of a few lines, not a codec to borrow.
#include <cstdint>

namespace dl {

namespace safe_detail {
std::uint32_t NextSalt();
constexpr std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}
constexpr std::uint32_t kIntTweak = 0x5AFE1A7Bu;
constexpr std::uint32_t kFloatTweak = 0xF10A7C0Du;
} // namespace safe_detail

struct SafeWords {
    std::int32_t value = 0;
    std::int32_t salt = 0;
    bool operator==(const SafeWords&) const = default;
};

} // namespace dl
