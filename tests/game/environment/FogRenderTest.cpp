// The fog pass on the real renderer under Xvfb with Mesa: a track scene of
// the game's own models is drawn, and the fog covers the distance and the
// sky while the rock next to the camera keeps its colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/PngCheck.h"
#include "tests/platform/XvfbDisplay.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/environment/AtmosphericFog.h"
#include "engine/services/Services.h"
#include "game/content/MeshBuilder.h"
#include "game/content/TrackModel.h"
#include "platform/sdl/SdlHost.h"

namespace {
namespace fs = std::filesystem;
using eng::Color;

class FogRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Services::graphics().Reset();
        ASSERT_TRUE(xvfb_.ok()) << "Xvfb could not be started (install the xvfb package)";
        plat::SdlHostOptions options;
        options.audio = false;
        std::string error;
        host_ = plat::MakeSdlHost(options, &error);
        ASSERT_NE(host_, nullptr) << error;
        host_->Attach(world_);

        auto* cam = world_.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 9, -22});
        cam->transform()->LookAt(eng::Vec3(0, 2, 60));
        cam->AddComponent<eng::Camera>()->farClipPlane = 1200;
        auto* sun = world_.CreateObject("Sun");
        sun->transform()->SetRotation(eng::Euler(50, -30, 0));
        sun->AddComponent<eng::Light>();
        dl::content::BuildBackdrop(world_, nullptr, 0);
        // A white block filling the bottom middle of the view, close to the camera.
        auto* near = world_.CreateObject("Near");
        near->transform()->SetPosition({0, 2, -8});
        auto* r = near->AddComponent<eng::MeshRenderer>();
        r->mesh = std::make_shared<eng::Mesh>(dl::content::MakeBox({6, 6, 2}, Color::white));
        r->material = std::make_shared<eng::Material>("Emissive", "Lit");
        r->material->emission = Color::white;  // pure white, whatever the light
    }
    void TearDown() override {
        if (host_) host_->Detach(world_);
        host_.reset();
        eng::Services::graphics().Reset();
    }

    PngStats Shot(const char* name, const std::vector<std::string>& regions) {
        host_->Run(world_, 3);
        const std::string file =
            (fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".png")).string();
        std::string error;
        EXPECT_TRUE(host_->Screenshot(file, &error)) << error;
        PngStats s = ReadPngStats(file, regions);
        fs::remove(file);
        return s;
    }

    // The frame as the window shows it, RGBA rows.
    std::vector<std::uint8_t> Frame() {
        host_->Run(world_, 3);
        plat::LayoutProbe probe;
        std::string error;
        EXPECT_TRUE(host_->ProbeLayout(world_, probe, &error)) << error;
        return probe.frame;
    }

    XvfbDisplay xvfb_;
    eng::World world_;
    std::unique_ptr<plat::Host> host_;
};

TEST_F(FogRenderTest, FogCoversTheDistanceAndTheSkyNotTheNearRock) {
    dl::RegisterAtmosphericFogShader(eng::Services::graphics().shaders);
    auto fog = std::make_shared<dl::AtmosphericFogRenderFeature>();
    fog->settings.color = Color::magenta;   // unmistakable
    fog->settings.fogDensity = 0.01f;       // 63 percent at 100 units, 15 at the near block
    fog->settings.directionalIntesity = 0;  // no sun tint: the fog is plain magenta
    eng::Services::graphics().pipeline.AddFeature(fog);

    // Regions in window pixels (540 × 960): the whole view, the top band (sky
    // and the far track), the near block at the bottom middle.
    const std::vector<std::string> regions = {"0,0,540,960:255,0,255,40", "0,0,540,200:255,0,255,40",
                                              "220,820,100,100:255,255,255,60"};
    PngStats fogged = Shot("dl_fog_on", regions);
    ASSERT_TRUE(fogged.ok) << fogged.error;
    EXPECT_EQ(host_->lastFrame().passBlits, 1);
    EXPECT_EQ(host_->lastFrame().foldedBlits, 1);  // evaluated inside the scene's draws
    EXPECT_GT(fogged.colours, 20);                       // not a blank frame
    EXPECT_GT(fogged.regions[1], 540 * 200 * 9 / 10);   // sky and distance: fog
    EXPECT_GT(fogged.regions[2], 100 * 100 / 2);        // the near block stays white

    // The same scene without the pass: no magenta anywhere.
    eng::Services::graphics().pipeline.ClearFeatures();
    PngStats clear = Shot("dl_fog_off", regions);
    ASSERT_TRUE(clear.ok) << clear.error;
    EXPECT_EQ(clear.regions[0], 0);
    EXPECT_GT(clear.regions[2], 100 * 100 / 2);
}

// Folded into the draws, the fog gives the picture the pass draws over the
// screen from the depth target: every term of the formula on (height fog
// with its ground layer, a density power, sky alpha, the glow toward the sun).
TEST_F(FogRenderTest, FoldedIntoTheDrawsTheFogIsThePassesPicture) {
    eng::Graphics& g = eng::Services::graphics();
    std::vector<std::uint8_t> plain = Frame();
    dl::RegisterAtmosphericFogShader(g.shaders);
    auto fog = std::make_shared<dl::AtmosphericFogRenderFeature>();
    dl::AtmosphericFogRenderFeature::Settings& s = fog->settings;
    s.color = {0.3f, 0.5f, 0.8f, 1.0f};
    s.sunColor = {1.0f, 0.7f, 0.3f, 1.0f};
    s.fogDensity = 0.006f;
    s.fogDensityPower = 1.4f;
    s.skyAlpha = 0.6f;
    s.useHeightFog = true;
    s.fogHeightEnd = 40.0f;
    s.fogHeightPower = 0.7f;
    s.extraFogHeightEnd = 5.0f;
    s.extraFogHeightPower = 1.5f;
    s.directionalIntesity = 0.8f;
    s.directionalPower = 4.0f;
    g.pipeline.AddFeature(fog);

    const std::vector<std::uint8_t> folded = Frame();
    EXPECT_EQ(host_->lastFrame().passBlits, 1);
    EXPECT_EQ(host_->lastFrame().foldedBlits, 1);
    // The same shader without its function of the point: the renderer draws the pass.
    g.shaders.Register({dl::kAtmosphericFogShader, dl::AtmosphericFogShaderSource(), false, true});
    const std::vector<std::uint8_t> drawn = Frame();
    EXPECT_EQ(host_->lastFrame().passBlits, 1);
    EXPECT_EQ(host_->lastFrame().foldedBlits, 0);

    ASSERT_EQ(folded.size(), drawn.size());
    ASSERT_EQ(folded.size(), plain.size());
    auto meanDifference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int* over) {
        double sum = 0;
        *over = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) {
            int most = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                const int d = std::abs(int(a[i + c]) - int(b[i + c]));
                sum += d;
                most = std::max(most, d);
            }
            *over += most > 3;
        }
        return sum / double(a.size() / 4 * 3);
    };
    int over = 0;
    EXPECT_GT(meanDifference(plain, drawn, &over), 10.0);  // the fog shows
    EXPECT_GT(over, int(plain.size() / 4 / 2));
    EXPECT_LT(meanDifference(folded, drawn, &over), 0.6);  // and folded it is the same
    EXPECT_LT(over, int(folded.size() / 4 / 200));          // beyond rounding: under half a percent
}

// The amount of fog at a point, against the formula the pass gives
// (AtmosphericFog.h): black boxes at known distances and heights show the
// fog's white by exactly that amount - every height term on, at heights
// in and above the ground layer, up to and past the end of the height fog.
TEST_F(FogRenderTest, BlackBoxesShowTheFogsAmountByItsFormula) {
    eng::Graphics& g = eng::Services::graphics();
    dl::RegisterAtmosphericFogShader(g.shaders);
    auto fog = std::make_shared<dl::AtmosphericFogRenderFeature>();
    const dl::AtmosphericFogRenderFeature::Settings& s = fog->settings = {
        .color = Color::white, .fogDensity = 0.01f, .fogDensityPower = 1.5f, .useHeightFog = true,
        .fogHeightStart = 0.0f, .fogHeightEnd = 30.0f, .fogHeightPower = 0.5f, .extraFogHeightEnd = 6.0f,
        .extraFogHeightPower = 1.5f, .directionalIntesity = 0.0f};  // no sun tint: white times the amount
    g.pipeline.AddFeature(fog);
    auto fade = [&](float y, float end, float power) {
        return std::pow(1.0f - std::clamp((y - s.fogHeightStart) / (end - s.fogHeightStart), 0.0f, 1.0f), power);
    };
    auto amount = [&](const eng::Vec3& p, const eng::Vec3& eye) {
        const float base = 1.0f - std::exp(-glm::length(p - eye) * s.fogDensity);
        const float high = std::pow(base, s.fogDensityPower) * fade(p.y, s.fogHeightEnd, s.fogHeightPower);
        const float ground = fade(p.y, s.extraFogHeightEnd, s.extraFogHeightPower) * std::sqrt(base);
        return 1.0f - (1.0f - high) * (1.0f - ground);
    };

    auto black = std::make_shared<eng::Material>("Black", "Lit");
    black->color = Color::black;  // lit or not, black: the pixel is the fog's white times its amount
    const eng::Camera* cam = eng::Camera::Main(world_);
    const eng::Vec3 eye = cam->transform()->position();
    const eng::Vec3 points[] = {{-12, 1, 20}, {12, 5, 40}, {-20, 7, 80}, {25, 15, 150}, {-30, 28, 250}, {40, 35, 300}};
    for (const eng::Vec3& p : points) {
        auto* box = world_.CreateObject("Box");
        box->transform()->SetPosition(p);
        box->transform()->LookAt(eye);
        auto* r = box->AddComponent<eng::MeshRenderer>();
        const float size = 0.04f * (p.z + 22.0f);  // some 20 pixels across at any distance
        r->mesh = std::make_shared<eng::Mesh>(dl::content::MakeBox({size, size, 0.01f}, Color::white));
        r->material = black;
    }
    host_->Run(world_, 3);
    plat::LayoutProbe probe;
    std::string error;
    ASSERT_TRUE(host_->ProbeLayout(world_, probe, &error)) << error;
    for (const eng::Vec3& p : points) {
        const eng::Vec3 vp = cam->WorldToViewportPoint(p, float(probe.width) / float(probe.height));
        const int x = int(vp.x * float(probe.width)), y = int((1.0f - vp.y) * float(probe.height));
        ASSERT_TRUE(x >= 0 && x < probe.width && y >= 0 && y < probe.height) << p.x << "," << p.y << "," << p.z;
        const std::uint8_t* px = &probe.frame[(std::size_t(y) * std::size_t(probe.width) + std::size_t(x)) * 4];
        const float expected = 255.0f * amount(p, eye);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(float(px[c]), expected, 2.5f) << "at " << p.x << "," << p.y << "," << p.z << ", channel " << c;
    }
}

} // namespace
