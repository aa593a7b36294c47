#include "game/record/SafeWords.h"

#include <chrono>
#include <random>

namespace dl::safe_detail {

// Salts need to differ, not to be secret from a determined attacker: a
// per-thread xorshift generator seeded once from the system's entropy is
// enough and costs a few cycles per assignment.
std::uint32_t NextSalt() {
    thread_local std::uint64_t state = [] {
        std::random_device rd;
        std::uint64_t s = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
        s ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return s == 0 ? 0x9E3779B97F4A7C15ull : s;
    }();
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

} // namespace dl::safe_detail
