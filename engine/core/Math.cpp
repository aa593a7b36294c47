/*
 * Implements half-to-even rounding, damped following, Euler and look rotations, quaternion turning
 * and colour parsing. Nothing is remembered between calls: a damped follow's velocity belongs to
 * the caller, who passes the same variable back each step. Angles enter and leave in degrees and
 * are radians only around the trigonometric calls. Zero-length directions take early returns
 * instead of reaching a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

long long RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 9.2233720368547748e18; // just below 2^63
    if (value >= kMax) return std::numeric_limits<long long>::max();
    if (value <= -kMax) return std::numeric_limits<long long>::min();
    double floor = std::floor(value);
    double frac = value - floor;
    long long r = static_cast<long long>(floor);
    if (frac > 0.5) return r + 1;
    if (frac < 0.5) return r;
    return (r % 2 == 0) ? r : r + 1; // exactly half: to the even neighbour
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Padé-style approximation of exp(-x) from the Gems article; accurate for the
    // x values a frame produces and cheap.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    // The speed cap is applied as a distance: with maxSpeed 10 and smoothTime 0.3, a gap of 8 is
    // cut to 3 and this step chases a point 3 units away.
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot: stop on the target with no speed left.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - targetIn;
    const Vec3 originalTo = targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float len2 = glm::dot(change, change);
    // Shortens the whole vector rather than each axis, so the direction to the target is kept.
    if (len2 > maxChange * maxChange) change = change / std::sqrt(len2) * maxChange;
    const Vec3 target = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;
    // A positive dot product means output lies beyond the target as seen from current.
    if (glm::dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = Vec3(0.0f);
    }
    return output;
}

float Angle(const Vec3& from, const Vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    const float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
    const Vec2 to = target - current;
    const float d2 = glm::dot(to, to);
    // Squaring hides the sign of maxDelta, so without the >= 0 test a step of -2 could land on the
    // target instead of moving away.
    if (d2 == 0.0f || (maxDelta >= 0.0f && d2 <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(d2) * maxDelta;
}

Quat Euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, kVec3Right);
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, kVec3Up);
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, kVec3Forward);
    return glm::normalize(qy * qx * qz); // Z first, then X, then Y
}

// Recovers the rotation, not the original angles: x comes from asin and stays within 90 degrees of
// level, so Euler(100, 0, 0) comes back as about (80, 180, 180).
Vec3 ToEuler(const Quat& q) {
    // For R = Ry · Rx · Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    const float m12 = m[2][1];
    float x, y, z;
    const float sx = Clamp(-m12, -1.0f, 1.0f);
    // Within about 0.26 degrees of vertical cos x is nearly zero, and the atan2 arguments below,
    // which carry it as a factor, would be mostly rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float r = Repeat(deg, 360.0f);
        // A tiny negative angle wraps to just under 360, or to 360 itself after rounding; both
        // become 0.
        return r >= 359.9999f ? 0.0f : r;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = Normalized(axis);
    if (glm::dot(n, n) == 0.0f) return QuatIdentity();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (glm::dot(f, f) == 0.0f) return QuatIdentity();
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // up is parallel to forward: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? kVec3Up : kVec3Forward, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u has unit length too, and this order of cross
    // products makes r, u, f a proper rotation, as quat_cast needs.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, which lets RotateTowards snap
    // to its goal.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat bb = b;
    float c = glm::dot(a, b);
    if (c < 0.0f) { // take the short way round
        bb = -b;
        c = -c;
    }
    // For nearly equal rotations sin(theta) is close to zero, so a normalized straight blend
    // avoids dividing by it.
    if (c > 0.9995f) return glm::normalize(a + (bb - a) * t);
    const float theta = std::acos(Clamp(c, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return glm::normalize(a * wa + bb * wb);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    if (maxDegrees >= angle) return to;
    // A limit of 30 degrees on a 90 degree gap gives t = 1/3; a negative limit gives a negative t
    // and turns away from the goal.
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string_view h = text.substr(1);
        for (char c : h)
            if (Hex(c) < 0) return false;
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(Hex(h[i]) * 16 + Hex(h[i + 1])); };
        // Multiplying by 17 repeats the digit: '8' becomes 136, the same as "88", and 'f' reaches
        // the full 255.
        auto nib = [&](std::size_t i) { return static_cast<std::uint8_t>(Hex(h[i]) * 17); };
        switch (h.size()) {
        case 3: out = Color::FromBytes(nib(0), nib(1), nib(2)); return true;
        case 4: out = Color::FromBytes(nib(0), nib(1), nib(2), nib(3)); return true;
        case 6: out = Color::FromBytes(byte(0), byte(2), byte(4)); return true;
        case 8: out = Color::FromBytes(byte(0), byte(2), byte(4), byte(6)); return true;
        default: return false;
        }
    }
    // Names match in any letter case; tolower takes an unsigned char because negative values are
    // undefined for it.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const struct {
        const char* name;
        Color color;
    } kNames[] = {{"red", Color::red},         {"green", Color::green}, {"blue", Color::blue},
                  {"white", Color::white},     {"black", Color::black}, {"yellow", Color::yellow},
                  {"cyan", Color::cyan},       {"magenta", Color::magenta}, {"gray", Color::gray},
                  {"grey", Color::grey},       {"clear", Color::clear}};
    for (const auto& n : kNames)
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

} // namespace eng
