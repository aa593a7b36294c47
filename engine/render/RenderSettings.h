#pragma once
// RenderSettings — the scene's light and air: ambient, fog, sky, sun.
//
//   eng::RenderSettings& rs = eng::Services::graphics().renderSettings;
//   rs.fog = true; rs.fogMode = eng::FogMode::Linear;
//   rs.fogStartDistance = 40; rs.fogEndDistance = 160;
//   rs.fogColor = sunLight->color;          // the day-night cycle does this
//   rs.skybox = skyMaterial;                // optional; see below
//
// Sky: a vertical gradient bottom → horizon → top. When `skybox` is set, its
// colour properties "_SkyColorTop", "_SkyColorHorizon" and
// "_SkyColorBottom" (each optional) replace the three colours here, so a
// day-night cycle can blend sky materials with Material::Lerp.
// Sun: the renderer lights meshes with the brightest active directional
// Light of the world; when there is none it uses sunDirection, sunColor and
// sunIntensity from here.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    Color ambientLight{0.45f, 0.47f, 0.55f, 1.0f};

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.75f, 0.89f, 1.0f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;  // the exponential modes

    Color skyTopColor{0.29f, 0.52f, 0.90f, 1.0f};
    Color skyHorizonColor{0.75f, 0.89f, 1.0f, 1.0f};
    Color skyBottomColor{0.55f, 0.62f, 0.70f, 1.0f};
    MaterialPtr skybox;

    // Direction the sunlight travels (from the sun toward the ground).
    Vec3 sunDirection{0.3f, -0.8f, 0.5f};
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;

    // The three sky colours after the skybox material's overrides.
    Color SkyTop() const;
    Color SkyHorizon() const;
    Color SkyBottom() const;
    // Fog factor (1 = clear, 0 = all fog) at a view distance, per fogMode.
    float FogFactor(float distance) const;
    // The same factor as one branch-free formula for shaders, whatever the
    // mode: clamp(x - y d, 0, 1) * exp2(-(z + w d) d) gives FogFactor(d).
    Vec4 FogCoefficients() const;
};

} // namespace eng
