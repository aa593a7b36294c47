/*
 * Resolves the sky colours and computes fog in two forms: FogFactor for one distance, and
 * FogCoefficients for shaders. Both must describe the same curve, so a change to a fog mode
 * belongs in both.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace eng {

Color RenderSettings::SkyTop() const { return skybox ? skybox->GetColor("_SkyColorTop", skyTopColor) : skyTopColor; }
Color RenderSettings::SkyHorizon() const {
    return skybox ? skybox->GetColor("_SkyColorHorizon", skyHorizonColor) : skyHorizonColor;
}
Color RenderSettings::SkyBottom() const {
    return skybox ? skybox->GetColor("_SkyColorBottom", skyBottomColor) : skyBottomColor;
}

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    switch (fogMode) {
        case FogMode::Linear:
            if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
            // With start 40 and end 160, a distance of 100 gives 60 / 120 = 0.5.
            return Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential: return Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            return Clamp01(std::exp(-d * d));
        }
    }
    return 1.0f;
}

Vec4 RenderSettings::FogCoefficients() const {
    // Shaders use exp2, and exp(-k) equals exp2(-k * log2(e)), so the densities below are scaled
    // by this constant.
    constexpr float kLog2e = 1.4426950408889634f;
    if (!fog) return {1.0f, 0.0f, 0.0f, 0.0f};
    switch (fogMode) {
        case FogMode::Linear: {
            // The floor keeps the divisions finite when start and end meet. For 40 and 160 the
            // result is about (1.333, 0.00833), which at distance 100 gives 0.5 again.
            const float span = std::max(fogEndDistance - fogStartDistance, 1e-4f);
            return {fogEndDistance / span, 1.0f / span, 0.0f, 0.0f};
        }
        case FogMode::Exponential: return {1.0f, 0.0f, fogDensity * kLog2e, 0.0f};
        case FogMode::ExponentialSquared: return {1.0f, 0.0f, 0.0f, fogDensity * fogDensity * kLog2e};
    }
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace eng
