/*
 * Advances the time of day and turns it into light, sky and fog colour. Update moves DayTime and
 * hands it to TimeSet, which turns the sun, picks two looks from the current set, blends them and
 * copies the result into the scene's render settings. ChangeLoacation only swaps the current set,
 * so a new location's colours show at the next TimeSet that falls inside a phase.
 */
#include "game/environment/TimeCycle.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"

namespace dl {

float LightCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // The first key at or after t closes the segment, so keys must be in time order. Where two
        // keys share a time, the earlier one's value holds at that exact moment and the later
        // one's applies just after it.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? eng::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

void TimeCycle::Update() {
    if (StopTime || DayDuration <= 0.0f) return;
    DayTime += eng::Time::deltaTime() / DayDuration;
    // The overshoot is dropped, not carried over: 0.999 + 0.003 restarts at 0. That is a boundary,
    // so the night colours stay until the next step.
    if (DayTime >= 1.0f) DayTime = 0.0f;
    // The clock has already moved by here, so the look catches up with the right hour once visuals
    // resume.
    if (world().visualsIdle()) return;  // the light and the sky: nobody sees them
    TimeSet(DayTime);
}

void TimeCycle::TimeSet(float t) {
    DayTime = t;
    eng::Light* light = Sun;
    if (light) light->intensity = SunCurve.Evaluate(t);
    // One full turn around y per day: t = 0.25 gives -90 degrees, while the tilt x stays fixed.
    if (eng::Transform* st = SunTransform) st->SetLocalRotation(eng::Euler(x, -360.0f * t, 0.0f));

    // Which two looks to blend, and how far: the phases of the day. The
    // boundaries 0, 0.15, 0.7 and 0.8 belong to no phase, so the look of the
    // moment before stays (as does anything outside 0..1).
    const eng::Color* from = nullptr;
    const eng::Color* to = nullptr;
    const eng::Material* skyFrom = nullptr;
    const eng::Material* skyTo = nullptr;
    float k = 0.0f;
    // Keeps addresses, not copies; the arguments are members of this component, so they outlive
    // the call.
    auto phase = [&](const eng::Color& a, const eng::Color& b, const eng::MaterialPtr& sa, const eng::MaterialPtr& sb,
                     float blend) {
        from = &a;
        to = &b;
        skyFrom = sa.get();
        skyTo = sb.get();
        k = blend;
    };
    // Each ramp lasts 0.1 of a day, hence the factor 10: t = 0.04 gives k = 0.4, and t = 0.2 in
    // the dawn ramp gives 10 × 0.05 = 0.5.
    if (t > 0.0f && t < 0.1f) phase(NightColor, EvningColor, night, evning, 10.0f * t);
    else if (t >= 0.1f && t < 0.15f) phase(EvningColor, EvningColor, evning, evning, 0.0f);
    else if (t > 0.15f && t < 0.25f) phase(EvningColor, SunColor, evning, day, 10.0f * (t - 0.15f));
    else if (t >= 0.25f && t < 0.7f) phase(SunColor, SunColor, day, day, 0.0f);
    else if (t > 0.7f && t < 0.8f) phase(SunColor, EvningColor, day, evning, 10.0f * (t - 0.7f));
    else if (t > 0.8f && t < 0.9f) phase(EvningColor, NightColor, evning, night, 10.0f * (t - 0.8f));
    else if (t >= 0.9f && t < 1.0f) phase(NightColor, NightColor, night, night, 0.0f);

    eng::RenderSettings& rs = eng::Services::graphics().renderSettings;
    if (from) {
        lightColor_ = eng::Lerp(*from, *to, k);
        if (light) light->color = lightColor_;
        if (skyFrom && skyTo) {
            if (!rs.skybox) rs.skybox = std::make_shared<eng::Material>("DayNightSky", "Sky");
            // Overwrites the scene's skybox material in place, so it must not be one of the day,
            // evning or night materials, or later blends would start from a changed look.
            rs.skybox->Lerp(*skyFrom, *skyTo, k);
        }
    }
    // Between phases this passes on the colour the light already has, or the last blended one when
    // there is no light.
    const eng::Color c = light ? light->color : lightColor_;
    rs.fogColor = c;
    if (fog) fog->color = c;
    // The fog pass scatters toward the sun: keep the scene's sun direction in step.
    if (eng::Transform* st = SunTransform) rs.sunDirection = st->forward();
    rs.sunColor = c;
    if (light) rs.sunIntensity = light->intensity;
}

void TimeCycle::ChangeLoacation(int id) {
    switch (id) {
        case 0:
            day = day1;
            SunColor = SunColor1;
            EvningColor = EvningColor1;
            NightColor = NightColor1;
            night = night1;
            evning = evning1;
            break;
        case 1:
            day = day2;
            SunColor = SunColor2;
            EvningColor = EvningColor2;
            NightColor = NightColor2;
            night = night2;
            evning = evning2;
            break;
        case 2:
            day = day3;
            SunColor = SunColor3;
            EvningColor = EvningColor3;
            NightColor = NightColor3;
            night = night3;
            evning = evning3;
            break;
        default: return;
    }
    // Stored before the hook runs, so a listener that reads `location` sees the new one.
    location = id;
    if (OnLocationChanged) OnLocationChanged(id);
}

} // namespace dl
