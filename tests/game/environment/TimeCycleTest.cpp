// The day–night cycle with the three location sets of
// data/tuning/environment.json: the light colour, the sky and the fog at
// times of day, the boundaries that keep the previous look, the wrap at 1,
// and the location switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "game/environment/AtmosphericFog.h"
#include "game/environment/TimeCycle.h"
#include "game/environment/TimeCycleTuning.h"
#include "game/tuning/DataFile.h"
#include "engine/services/Services.h"

namespace {
using eng::Color;

void ExpectColor(const Color& got, const Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}

class TimeCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Services::graphics().Reset();
        env = dl::EnvironmentTuning::Load();
        eng::GameObject* sun = world.CreateObject("Sun");
        light = sun->AddComponent<eng::Light>();
        cycle = sun->AddComponent<dl::TimeCycle>();
        cycle->Sun = light;
        cycle->SunTransform = sun->transform();
        cycle->fog = std::make_shared<eng::Material>("Haze");
        fog = std::make_shared<dl::AtmosphericFogRenderFeature>();
        fog->settings = env.fog;
        env.ApplyTo(*cycle);
    }
    void TearDown() override { eng::Services::graphics().Reset(); }

    Color SkyTop() const {
        const auto& sky = eng::Services::graphics().renderSettings.skybox;
        return sky ? sky->GetColor("_SkyColorTop", Color::clear) : Color::clear;
    }

    eng::World world;
    dl::EnvironmentTuning env;
    eng::Light* light = nullptr;
    dl::TimeCycle* cycle = nullptr;
    std::shared_ptr<dl::AtmosphericFogRenderFeature> fog;
};

TEST_F(TimeCycleTest, LightSkyAndFogFollowTheTimeOfDayInEveryLocation) {
    struct Case {
        float t;
        float k;  // blend of the phase
        int from, to;  // 0 sun/day, 1 evening, 2 night
    };
    const Case cases[] = {
        {0.35f, 0.0f, 0, 0},   // the lobby: full sun, day sky
        {0.05f, 0.5f, 2, 1},   // night → evening (dawn)
        {0.12f, 0.0f, 1, 1},   // evening
        {0.2f, 0.5f, 1, 0},    // evening → sun
        {0.25f, 0.0f, 0, 0},   // full day starts
        {0.75f, 0.5f, 0, 1},   // sun → evening (dusk)
        {0.85f, 0.5f, 1, 2},   // evening → night
        {0.95f, 0.0f, 2, 2},   // night
    };
    for (int loc = 0; loc < 3; ++loc) {
        cycle->ChangeLoacation(loc);
        const dl::LocationDayLight& l = env.locations[static_cast<std::size_t>(loc)];
        const Color colours[3] = {l.sun, l.evening, l.night};
        const Color tops[3] = {l.daySky.top, l.eveningSky.top, l.nightSky.top};
        for (const Case& c : cases) {
            const std::string what = "location " + std::to_string(loc) + ", t " + std::to_string(c.t);
            cycle->TimeSet(c.t);
            EXPECT_EQ(cycle->DayTime, c.t);
            const Color want = eng::Lerp(colours[c.from], colours[c.to], c.k);
            ExpectColor(light->color, want, what + ": light");
            ExpectColor(SkyTop(), eng::Lerp(tops[c.from], tops[c.to], c.k), what + ": sky");
            ExpectColor(eng::Services::graphics().renderSettings.fogColor, want, what + ": scene fog");
            ExpectColor(cycle->fog->color, want, what + ": fog material");
            ExpectColor(fog->settings.color, env.fog.color, what + ": the fog pass keeps its own colour");
            EXPECT_FLOAT_EQ(light->intensity, env.SunCurve.Evaluate(c.t)) << what;
            EXPECT_LT(eng::Angle(light->transform()->localRotation(), eng::Euler(env.x, -360.0f * c.t, 0.0f)), 0.01f)
                << what;
        }
    }
    // Locations are told apart by their light in full day.
    EXPECT_NE(env.locations[0].sun, env.locations[1].sun);
    EXPECT_NE(env.locations[1].sun, env.locations[2].sun);
}

TEST_F(TimeCycleTest, PhaseBoundariesKeepThePreviousLook) {
    struct Case {
        float before, at;
    };
    // 0, 0.15, 0.7 and 0.8 belong to no phase; nor does anything outside 0..1.
    const Case cases[] = {{0.95f, 0.0f}, {0.12f, 0.15f}, {0.5f, 0.7f}, {0.75f, 0.8f}, {0.5f, 1.0f}, {0.05f, -0.2f}};
    for (const Case& c : cases) {
        cycle->TimeSet(c.before);
        const Color lightBefore = light->color;
        const Color skyBefore = SkyTop();
        cycle->TimeSet(c.at);
        ExpectColor(light->color, lightBefore, "at " + std::to_string(c.at));
        ExpectColor(SkyTop(), skyBefore, "sky at " + std::to_string(c.at));
        EXPECT_EQ(cycle->DayTime, c.at);
    }
}

TEST_F(TimeCycleTest, RunningCycleWrapsAtOneThroughTheNight) {
    cycle->DayDuration = 10.0f;
    cycle->TimeSet(0.85f);
    cycle->StopTime = false;
    bool sawNight = false, wrapped = false;
    float last = cycle->DayTime;
    for (int i = 0; i < 120; ++i) {  // two seconds of frames
        world.Frames(1);
        if (cycle->DayTime < last) wrapped = true;
        if (cycle->DayTime >= 0.9f) {
            ExpectColor(light->color, env.locations[0].night, "night before the wrap");
            sawNight = true;
        }
        last = cycle->DayTime;
    }
    EXPECT_TRUE(sawNight);
    EXPECT_TRUE(wrapped);
    EXPECT_GT(cycle->DayTime, 0.0f);
    EXPECT_LT(cycle->DayTime, 0.1f);  // dawn of the next day: 0.85 + 0.2 − 1

    // Stopped, nothing moves.
    cycle->StopTime = true;
    const float frozen = cycle->DayTime;
    world.Advance(1.0);
    EXPECT_EQ(cycle->DayTime, frozen);
}

TEST_F(TimeCycleTest, ChangeLocationCopiesOneSetAndIgnoresOtherIds) {
    int told = -1;
    cycle->OnLocationChanged = [&](int id) { told = id; };
    cycle->ChangeLoacation(2);
    EXPECT_EQ(cycle->location, 2);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(cycle->day, cycle->day3);
    EXPECT_EQ(cycle->night, cycle->night3);
    EXPECT_EQ(cycle->evning, cycle->evning3);
    ExpectColor(cycle->SunColor, env.locations[2].sun, "sun");
    ExpectColor(cycle->EvningColor, env.locations[2].evening, "evening");
    ExpectColor(cycle->NightColor, env.locations[2].night, "night");

    told = -1;
    for (int bad : {3, -1, 100}) {
        cycle->ChangeLoacation(bad);
        EXPECT_EQ(cycle->location, 2) << bad;
        EXPECT_EQ(cycle->day, cycle->day3) << bad;
        ExpectColor(cycle->SunColor, env.locations[2].sun, "sun after " + std::to_string(bad));
    }
    EXPECT_EQ(told, -1);
}

TEST(EnvironmentTuning, FileNamesTheFieldAtFault) {
    const std::string loc = R"({"SunColor": [1,1,1], "EvningColor": [1,0.5,0.3], "NightColor": [0.1,0.1,0.2],
        "day": {"top": [0,0,1], "horizon": [1,1,1], "bottom": [0.5,0.5,0.5]},
        "evning": {"top": [0,0,1], "horizon": [1,1,1], "bottom": [0.5,0.5,0.5]},
        "night": {"top": [0,0,1], "horizon": [1,1,1], "bottom": [0.5,0.5,0.5]}})";
    // The file with its third location set, the fog's skyAlpha and the scene fog's density replaced.
    auto make = [&](const std::string& third, const std::string& skyAlpha, const std::string& scene = "0.002") {
        return R"({"dayNight": {"DayDuration": 240, "x": 50,
                     "SunCurve": [{"time": 0, "value": 0.3}, {"time": 1, "value": 1}]},
                   "locations": [)" + loc + "," + loc + "," + third + R"(],
                   "sceneFog": {"fogDensity": )" + scene + R"(},
                   "fog": {"color": [1,1,1], "sunColor": [1,1,1], "fogDensity": 0.01, "fogDensityPower": 1,
                           "skyAlpha": )" + skyAlpha + R"(, "useHeightFog": false, "fogHeightStart": 0,
                           "fogHeightEnd": 30, "fogHeightPower": 0.5, "extraFogHeightEnd": 0,
                           "extraFogHeightPower": 0.5, "directionalIntesity": 1, "directionalPower": 1}})";
    };
    EXPECT_NO_THROW(dl::EnvironmentTuning::FromNode(dl::DataFile::Parse(make(loc, "1"), "env.json").root()));

    struct Bad {
        std::string text;
        std::string field;
    };
    const Bad bad[] = {
        {make(R"({"SunColor": [1,1,1]})", "1"), "locations[2].EvningColor"},
        {make(loc, "2"), "fog.skyAlpha"},
        {make(loc, "\"high\""), "fog.skyAlpha"},
        {make(loc, "1", "0"), "sceneFog.fogDensity"},
    };
    for (const Bad& b : bad) {
        try {
            dl::EnvironmentTuning::FromNode(dl::DataFile::Parse(b.text, "env.json").root());
            ADD_FAILURE() << "accepted, expected an error at " << b.field;
        } catch (const dl::DataError& e) {
            EXPECT_EQ(e.field(), b.field) << e.what();
            EXPECT_EQ(e.file(), "env.json");
        }
    }
}

} // namespace
