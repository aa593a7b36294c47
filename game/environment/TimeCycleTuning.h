#pragma once
// EnvironmentTuning — the look of the air from data/tuning/environment.json:
// the day–night cycle (DayDuration, the sun's elevation and intensity
// curve), the light and sky colours of each location, and the atmospheric
// fog's settings.
//
//   dl::EnvironmentTuning env = dl::EnvironmentTuning::Load();  // throws DataError naming the field
//   env.ApplyTo(*timeCycle);          // sets 1..3, sky materials, SunCurve, DayDuration, x
//   fogFeature->settings = env.fog;
//
// Sky materials use the "Sky" shader and carry "_SkyColorTop",
// "_SkyColorHorizon" and "_SkyColorBottom", the colours RenderSettings reads
// from its skybox, so the cycle can blend them.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/environment/AtmosphericFog.h"
#include "game/environment/TimeCycle.h"
#include "game/tuning/DataFile.h"

namespace dl {

struct SkyLook {
    eng::Color top, horizon, bottom;
    eng::MaterialPtr MakeMaterial(std::string name) const;
};

struct LocationDayLight {
    eng::Color sun, evening, night;  // light colours
    SkyLook daySky, eveningSky, nightSky;
};

struct EnvironmentTuning {
    float DayDuration = 240.0f;
    float x = 50.0f;
    LightCurve SunCurve;
    std::array<LocationDayLight, 3> locations{};
    AtmosphericFogRenderFeature::Settings fog;

    static constexpr std::string_view kFile = "tuning/environment.json";
    static EnvironmentTuning Load();
    static EnvironmentTuning FromNode(const DataNode& root);
    // Fills the cycle's three sets (new sky materials), curve, DayDuration and
    // x, then re-selects the cycle's current location so its set is in use.
    void ApplyTo(TimeCycle& cycle) const;
};

} // namespace dl
