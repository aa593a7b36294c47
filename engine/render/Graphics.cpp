/*
 * Turns the pipeline and quality preset scales into an off-screen pixel size, and hands out the
 * Graphics instance that holds those settings.
 */
#include "engine/render/Graphics.h"

#include "engine/services/Services.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Graphics::EffectiveRenderScale() const {
    float scale = std::clamp(pipeline.renderScale, 0.1f, 2.0f) * quality.current().renderScale;
    // The product is clamped again because two in-range factors can still leave the range: 0.1 ×
    // 0.75 is 0.075, raised to 0.1.
    return std::clamp(scale, 0.1f, 2.0f);
}

void Graphics::TargetSize(int windowWidth, int windowHeight, int& width, int& height) const {
    const float s = EffectiveRenderScale();
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * s)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * s)));
}

void Graphics::Reset() { *this = Graphics(); }

Graphics& Services::graphics() {
    static Graphics null;
    return Installed().graphics ? *Installed().graphics : null;
}

} // namespace eng
