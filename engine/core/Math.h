#pragma once
// Math — vectors, rotations and the small helpers the game's movement code uses.
//
//   eng::Vec3 p = eng::MoveTowards(p, target, speed * dt);     // never overshoots
//   eng::Quat r = eng::RotateTowards(r, goal, 90.0f * dt);     // degrees per call
//   float v = 0; x = eng::SmoothDamp(x, goal, v, 0.3f, dt);    // critically damped follow
//   eng::Quat q = eng::Euler({0, 90, 0});                       // degrees, Z then X then Y
//   long long shown = eng::RoundHalfEven(12.5);                 // 12: halves go to the even neighbour
//
// GLM supplies the vector and quaternion types; the helpers here follow the
// conventions of the usual component engines so game code reads the same:
// angles in degrees, left-handed-looking Y-up world with +Z as "forward",
// Euler angles applied about Z, then X, then Y. Everything is header-only
// except the Euler conversions, Color parsing and the rotation helpers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat; // glm::quat(w, x, y, z); identity is Quat(1, 0, 0, 0)
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Axis constants in the engine's convention.
inline constexpr Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kVec3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVec3Down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kVec3Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kVec3Back{0.0f, 0.0f, -1.0f};
inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// ---- scalars -------------------------------------------------------------

template <class T>
constexpr T Clamp(T value, T lo, T hi) { return value < lo ? lo : (value > hi ? hi : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Moves current toward target by at most maxDelta; lands exactly on target.
// A negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps t into [0, length) (so Repeat(-1, 3) == 2). length must be > 0.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Goes 0 → length → 0 as t grows, period 2·length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Sign as game engines define it: 1 for zero and positive values, -1 otherwise.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
}

// Rounds to the nearest whole number with halves to the even neighbour
// (12.5 → 12, 37.5 → 38, -0.5 → 0): the rounding every displayed number uses.
// NaN gives 0; values beyond the range of long long saturate.
long long RoundHalfEven(double value);
inline int RoundToInt(float value) { return static_cast<int>(RoundHalfEven(value)); }
inline int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

// Critically damped spring toward target (Game Programming Gems 4, ch. 1.10).
// velocity is the caller's state between calls; smoothTime is roughly the time
// to reach the target; maxSpeed caps the speed. Never overshoots the target.
// dt <= 0 returns current unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);

// ---- vectors -------------------------------------------------------------

inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }
// Unit vector or zero for (near) zero input.
inline Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}
// Angle between two directions in degrees, 0..180.
float Angle(const Vec3& from, const Vec3& to);

// Moves current toward target along the straight line by at most maxDelta.
// Inline: every moving object calls it each physics step.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 to = target - current;
    const float d2 = glm::dot(to, to);
    if (d2 == 0.0f || (maxDelta >= 0.0f && d2 <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(d2) * maxDelta;
}
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta);
// The vector form of SmoothDamp; maxSpeed caps the length of the step.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kInfinity);

// ---- rotations -----------------------------------------------------------

// Rotation from Euler angles in degrees: about Z, then X, then Y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Back to Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +Z looks along forward with +Y as close to up as possible;
// identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVec3Up);
// Angle in degrees between two rotations, 0..180.
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);          // t clamped to 0..1
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
// Turns from toward to by at most maxDegrees; lands exactly on to.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// ---- colour --------------------------------------------------------------

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    // From 0..255 components.
    static constexpr Color FromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color& o) const = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Component-wise blend, t clamped to 0..1.
constexpr Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" and the names red, green, blue, white,
// black, yellow, cyan, magenta, gray, grey, clear. False (out untouched) otherwise.
bool ParseHtmlColor(std::string_view text, Color& out);

} // namespace eng
