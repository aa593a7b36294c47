#pragma once
// TimeCycle — the day–night cycle of the run's location (the run director's
// `timeCycle`): the sun's colour, intensity and angle, the sky and the fog
// colour over the time of day, with one colour and sky set per location.
//
//   auto* tc = sunObject->AddComponent<dl::TimeCycle>();
//   dl::EnvironmentTuning::Load().ApplyTo(*tc);   // data/tuning/environment.json: sets, curve, DayDuration
//   tc->Sun = sunLight;  tc->SunTransform = sunObject->transform();
//   gm->timeCycle = tc;
//   tc->ChangeLoacation(1);                // the second location's colour set
//   tc->TimeSet(0.35f);                    // the lobby's time of day: full sun, day sky
//   tc->StopTime = false;                  // the take-off starts the cycle
//
// Time of day t runs 0..1 over DayDuration game seconds: night around 0 and
// 1, evening (dawn) 0.1–0.15, full day 0.25–0.7, evening (dusk) 0.8, night
// from 0.9. TimeSet(t) sets the light's intensity from SunCurve, turns the
// light to Euler (x, −360 t, 0), and blends the light colour and the sky:
//
//   0 < t < 0.1     night → evening       0.25 ≤ t < 0.7   sun / day
//   0.1 ≤ t < 0.15  evening               0.7 < t < 0.8    sun → evening
//   0.15 < t < 0.25 evening → sun / day   0.8 < t < 0.9    evening → night
//   0.9 ≤ t < 1     night
//
// at 10 × (t − the phase's start). At exactly 0, 0.15, 0.7 and 0.8 (and
// outside 0..1) colour and sky keep their previous values. Then the
// scene's fog colour and the colour of `fog` take the light's colour. The
// atmospheric fog pass keeps its own settings (environment.json): the hour
// reaches the haze through the scene fog, which the pass lays its thin,
// neutral veil over.
//
// The sky: the scene's sky material (RenderSettings::skybox) is blended
// between two of `day`, `evning`, `night` with Material::Lerp; when the
// scene has none, the cycle gives it one of its own the first time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace dl {


// Light intensity over the time of day: keys (time, value) in time order,
// straight lines between them, flat beyond the ends. No keys: 1.
struct LightCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys;
    float Evaluate(float t) const;
};

class TimeCycle : public eng::Component {
public:
    float DayTime = 0.35f;      // 0..1; night near 0 and 1, day 0.25..0.7
    float DayDuration = 240.0f; // game seconds per cycle
    bool StopTime = true;
    int location = 0;           // the set chosen by ChangeLoacation

    // The current location's set (copied from the sets below by ChangeLoacation).
    eng::Color SunColor{1.0f, 0.96f, 0.88f, 1.0f};
    eng::Color EvningColor{1.0f, 0.6f, 0.4f, 1.0f};
    eng::Color NightColor{0.2f, 0.25f, 0.4f, 1.0f};
    eng::MaterialPtr day, night, evning;

    // Scene references.
    eng::Ref<eng::Light> Sun;
    eng::Ref<eng::Transform> SunTransform;
    LightCurve SunCurve;
    eng::MaterialPtr fog;       // a material whose colour follows the light colour
    float x = 50.0f;            // the light's elevation, degrees

    // The three location sets (1 = location 0, 2 = location 1, 3 = location 2).
    eng::Color SunColor1, SunColor2, SunColor3;
    eng::Color EvningColor1, EvningColor2, EvningColor3;
    eng::Color NightColor1, NightColor2, NightColor3;
    eng::MaterialPtr day1, day2, day3;
    eng::MaterialPtr night1, night2, night3;
    eng::MaterialPtr evning1, evning2, evning3;

    // Optional: a hook told of every accepted location change (the scene
    // uses it to re-dress the backdrop).
    std::function<void(int)> OnLocationChanged;

    // Jumps to time of day t and applies it (see the header note).
    void TimeSet(float t);
    // 0, 1, 2 select a location set; any other value changes nothing.
    void ChangeLoacation(int id);
    void Update() override;

    // The light colour the last TimeSet settled on (also when there is no light).
    eng::Color LightColor() const { return lightColor_; }

private:
    eng::Color lightColor_{1.0f, 0.96f, 0.88f, 1.0f};
};

} // namespace dl
