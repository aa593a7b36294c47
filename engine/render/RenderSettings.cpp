#include "engine/render/RenderSettings.h"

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
            return Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential: return Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            return Clamp01(std::exp(-d * d));
        }
    }
    return 1.0f;
}

} // namespace eng
