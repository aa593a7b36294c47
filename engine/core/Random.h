#pragma once
// Random — a seeded, reproducible generator (xoshiro256**, seeded through splitmix64).
//
//   eng::Random rng(42);
//   int lane = rng.Range(0, 5);            // 0..4: whole-number ranges exclude the upper bound
//   float x  = rng.Range(-1.5f, 1.5f);     // real ranges include both ends
//   if (rng.Value() < 0.24f) { ... }       // 0..1, both ends included
//
// The same seed gives the same sequence on every machine and build: nothing
// here depends on the standard library's distributions, whose output is
// implementation-defined. Each World owns one (world.random()); tests and the
// automation driver seed it with --seed.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    // Restarts the sequence from seed.
    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // A whole number in [min, max); min when max <= min. Unbiased.
    int Range(int min, int max);
    // A real number in [min, max], both ends reachable; min when max <= min.
    float Range(float min, float max);
    // A real number in [0, 1], both ends reachable.
    float Value();
    // A double in [0, 1).
    double NextDouble();
    // 64 raw bits.
    std::uint64_t NextU64();
    bool Bool() { return (NextU64() >> 63) != 0; }

    // A point inside (or on) the unit circle / sphere; a direction of length 1.
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

} // namespace eng
