/*
 * Reads the day cycle and fog tuning from its data file, checks values as it goes, and hands them
 * to the running scene. FromNode fills a plain EnvironmentTuning and creates no materials. ApplyTo
 * later builds the sky materials and loads a TimeCycle with all three location sets, while
 * ApplySceneFog changes only the render settings. The fog pass settings are just held in `fog` for
 * the caller to copy.
 */
#include "game/environment/TimeCycleTuning.h"

#include <memory>

namespace dl {

namespace {

// The order must match SkyLook's members: top, horizon, bottom.
SkyLook ReadSky(const DataNode& n) { return {n.Color("top"), n.Color("horizon"), n.Color("bottom")}; }

float Positive(const DataNode& n, const char* key) {
    const float v = n.Float(key);
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero and negatives.
    if (!(v > 0.0f)) n.Fail(key, "must be above 0");
    return v;
}

float NotNegative(const DataNode& n, const char* key) {
    const float v = n.Float(key);
    if (v < 0.0f) n.Fail(key, "must not be negative");
    return v;
}

} // namespace

// Makes a new material on each call, so no two looks share one and applying the tuning again
// replaces them.
eng::MaterialPtr SkyLook::MakeMaterial(std::string name) const {
    auto m = std::make_shared<eng::Material>(std::move(name), "Sky");
    m->SetColor("_SkyColorTop", top);
    m->SetColor("_SkyColorHorizon", horizon);
    m->SetColor("_SkyColorBottom", bottom);
    return m;
}

EnvironmentTuning EnvironmentTuning::Load() { return FromNode(DataFile::Open(kFile).root()); }

EnvironmentTuning EnvironmentTuning::FromNode(const DataNode& root) {
    EnvironmentTuning t;
    const DataNode cycle = root.Object("dayNight");
    // A duration of zero would stop the clock, because TimeCycle::Update returns early on it.
    t.DayDuration = Positive(cycle, "DayDuration");
    t.x = cycle.Float("x");
    const auto keys = cycle.Array("SunCurve", 2);
    float last = -1.0f;
    for (const DataNode& k : keys) {
        LightCurve::Key key{k.Float("time"), k.Float("value")};
        // LightCurve::Evaluate walks the keys in order and relies on this. Equal times are
        // allowed, and there is no upper limit: a key at 1.2 still shapes the line that leads up
        // to it.
        if (key.time < last) k.Fail("time", "must not be before the previous key's");
        if (key.value < 0.0f) k.Fail("value", "must not be negative");
        last = key.time;
        t.SunCurve.keys.push_back(key);
    }

    const auto sets = root.Array("locations", 3);
    if (sets.size() != 3) root.Fail("locations", "must hold exactly 3 location sets");
    for (std::size_t i = 0; i < 3; ++i) {
        const DataNode& s = sets[i];
        // Position in the array decides the location: entry 0 becomes the cycle's set 1, entry 2
        // its set 3.
        LocationDayLight& l = t.locations[i];
        l.sun = s.Color("SunColor");
        l.evening = s.Color("EvningColor");
        l.night = s.Color("NightColor");
        l.daySky = ReadSky(s.Object("day"));
        l.eveningSky = ReadSky(s.Object("evning"));
        l.nightSky = ReadSky(s.Object("night"));
    }

    const DataNode f = root.Object("fog");
    auto& fog = t.fog;
    fog.color = f.Color("color");
    fog.sunColor = f.Color("sunColor");
    fog.fogDensity = NotNegative(f, "fogDensity");
    fog.fogDensityPower = Positive(f, "fogDensityPower");
    fog.skyAlpha = f.Float("skyAlpha");
    if (fog.skyAlpha < 0.0f || fog.skyAlpha > 1.0f) f.Fail("skyAlpha", "must lie within 0..1");
    fog.useHeightFog = f.Bool("useHeightFog");
    fog.fogHeightStart = f.Float("fogHeightStart");
    fog.fogHeightEnd = f.Float("fogHeightEnd");
    // The height fog divides by end minus start, so equal heights would divide by zero and
    // reversed ones would turn the fade upside down.
    if (fog.fogHeightEnd <= fog.fogHeightStart) f.Fail("fogHeightEnd", "must lie above fogHeightStart");
    fog.fogHeightPower = Positive(f, "fogHeightPower");
    fog.extraFogHeightEnd = f.Float("extraFogHeightEnd");
    fog.extraFogHeightPower = Positive(f, "extraFogHeightPower");
    fog.directionalIntesity = NotNegative(f, "directionalIntesity");
    fog.directionalPower = Positive(f, "directionalPower");
    t.sceneFogDensity = Positive(root.Object("sceneFog"), "fogDensity");
    return t;
}

void EnvironmentTuning::ApplyTo(TimeCycle& c) const {
    c.DayDuration = DayDuration;
    c.x = x;
    c.SunCurve = SunCurve;
    const LocationDayLight& a = locations[0];
    const LocationDayLight& b = locations[1];
    const LocationDayLight& d = locations[2];
    c.SunColor1 = a.sun, c.EvningColor1 = a.evening, c.NightColor1 = a.night;
    c.SunColor2 = b.sun, c.EvningColor2 = b.evening, c.NightColor2 = b.night;
    c.SunColor3 = d.sun, c.EvningColor3 = d.evening, c.NightColor3 = d.night;
    c.day1 = a.daySky.MakeMaterial("Sky1Day");
    c.evning1 = a.eveningSky.MakeMaterial("Sky1Evening");
    c.night1 = a.nightSky.MakeMaterial("Sky1Night");
    c.day2 = b.daySky.MakeMaterial("Sky2Day");
    c.evning2 = b.eveningSky.MakeMaterial("Sky2Evening");
    c.night2 = b.nightSky.MakeMaterial("Sky2Night");
    c.day3 = d.daySky.MakeMaterial("Sky3Day");
    c.evning3 = d.eveningSky.MakeMaterial("Sky3Evening");
    c.night3 = d.nightSky.MakeMaterial("Sky3Night");
    // Must come last: it copies the chosen set into the colours and skies in use, and run earlier
    // it would pick up the old ones. It also calls OnLocationChanged if that is set, though the
    // location is the same. The scene's light and sky change only at the next TimeSet.
    c.ChangeLoacation(c.location);
}

void EnvironmentTuning::ApplySceneFog(eng::RenderSettings& rs) const {
    rs.fog = true;
    rs.fogMode = eng::FogMode::Exponential;
    rs.fogDensity = sceneFogDensity;
}

} // namespace dl
