/*
 * Produces reproducible random values from four 64-bit state words. Seed spreads one number over
 * the state, and NextU64 advances it and returns 64 bits. The other methods shape those bits into
 * ranges, fractions and points, so every draw moves the shared sequence on.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x); // never all zero: splitmix has no zero run of four
}

std::uint64_t Random::NextU64() {
    // xoshiro256** (Blackman & Vigna): fast, 256 bits of state, passes BigCrush.
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: no modulo bias.
    std::uint64_t x = NextU64() >> 32;
    std::uint64_t m = x * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    // Computing the threshold costs a modulo, and it is less than span, so a low word of at least
    // span is accepted without it. For Range(0, 5) the threshold is 2^32 mod 5 = 1: only a low
    // word of 0 is redrawn.
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            x = NextU64() >> 32;
            m = x * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) return min;
    const float v = min + (max - min) * Value();
    // Rounding in the sum can land just above max.
    return v > max ? max : v;
}

double Random::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

Vec2 Random::InsideUnitCircle() {
    // Draws from the enclosing square until a point falls in the circle, so the number of values
    // consumed varies.
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float l2 = glm::dot(p, p);
        // Points within 0.001 of the centre are redrawn, as dividing by so small a length is
        // imprecise or, at zero, undefined.
        if (l2 > 1e-6f) return p / std::sqrt(l2);
    }
}

} // namespace eng
