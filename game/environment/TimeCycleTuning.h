#pragma once
// EnvironmentTuning — the look of the air from data/tuning/environment.json:
// the day–night cycle (DayDuration, the sun's elevation and intensity
// curve), the light and sky colours of each location, the scene fog whose
// colour the cycle sets, and the atmospheric fog pass's own settings.
//
//   dl::EnvironmentTuning env = dl::EnvironmentTuning::Load();  // throws DataError naming the field
//   env.ApplyTo(*timeCycle);          // sets 1..3, sky materials, SunCurve, DayDuration, x
//   fogFeature->settings = env.fog;
//   env.ApplySceneFog(eng::Services::graphics().renderSettings);   // on, exponential, its density
//
// Sky materials use the "Sky" shader and carry "_SkyColorTop",
// "_SkyColorHorizon" and "_SkyColorBottom", the colours RenderSettings reads
// from its skybox, so the cycle can blend them.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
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
    float sceneFogDensity = 0.0025f;  // the scene fog (exponential); its colour follows the light

    static constexpr std::string_view kFile = "tuning/environment.json";
    static EnvironmentTuning Load();
    static EnvironmentTuning FromNode(const DataNode& root);
    // Fills the cycle's three sets (new sky materials), curve, DayDuration and
    // x, then re-selects the cycle's current location so its set is in use.
    void ApplyTo(TimeCycle& cycle) const;
    // Turns the scene fog on at its density (the cycle sets its colour).
    void ApplySceneFog(eng::RenderSettings& rs) const;
};

} // namespace dl
