// The fog pass on the real renderer under Xvfb with Mesa: a track scene of
// the game's own models is drawn, and the fog covers the distance and the
// sky while the rock next to the camera keeps its colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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

} // namespace
