// The headless adapter and the pieces every adapter shares: the frame loop
// on a fixed step, services, the pass hook without GL, locale, URLs, PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PngCheck.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/Locale.h"
#include "platform/headless/PngWriter.h"
#include "platform/headless/UrlCheck.h"

namespace {
namespace fs = std::filesystem;

// The graphics settings are shared by the whole process, so they are reset before and after each
// test. The host is declared after the world and is therefore destroyed first, also in tests that
// never detach it.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Services::graphics().Reset(); }
    void TearDown() override { eng::Services::graphics().Reset(); }
    eng::World world;
    plat::HeadlessHost host;
};

TEST_F(HeadlessTest, FramesRunOnAFixedStepAndSeeTheVirtualScreen) {
    host.Attach(world);
    EXPECT_EQ(host.Run(world, 60), 60);
    // 60 frames make one second, so each step is 1/60 s, whatever the real clock says.
    EXPECT_NEAR(world.time().time, 1.0, 1e-6);
    EXPECT_EQ(world.input().windowWidth(), 540);
    host.Resize(1080, 1920);
    host.RunFrame(world);
    EXPECT_EQ(world.input().windowHeight(), 1920);
    host.RequestQuit();
    // No frame count is given here. The pending quit ends the run before its first frame.
    EXPECT_EQ(host.Run(world), 0);
}

TEST_F(HeadlessTest, RenderingCountsWhatWouldBeDrawn) {
    host.Attach(world);
    host.RunFrame(world);
    EXPECT_FALSE(host.lastFrame().hadCamera);
    world.CreateObject("Camera")->AddComponent<eng::Camera>();
    auto* ps = world.CreateObject("Sparks")->AddComponent<eng::ParticleSystem>();
    ps->rateOverTime = 0;
    // With no steady rate, the single burst at time 0 makes the particle count exactly 12.
    ps->bursts = {{0.0f, 12}};
    eng::Services::graphics().pipeline.renderScale = 0.5f;
    host.RunFrame(world);
    EXPECT_TRUE(host.lastFrame().hadCamera);
    EXPECT_EQ(host.lastFrame().particles, 12);
    // The window is 540 by 960 by default, and the scale of 0.5 halves both sides.
    EXPECT_EQ(host.lastFrame().targetWidth, 270);
    EXPECT_EQ(host.lastFrame().targetHeight, 480);
    host.Detach(world);

    // The program's host: the world is drawn (its visuals run), nothing counted.
    plat::HeadlessHost uncounted({.countDraws = false});
    uncounted.Attach(world);
    uncounted.RunFrame(world);
    EXPECT_TRUE(world.drawing());
    EXPECT_FALSE(world.visualsIdle());
    EXPECT_FALSE(uncounted.lastFrame().hadCamera);
    EXPECT_EQ(uncounted.lastFrame().particles, 0);
    // The target size is worked out even when draws are not counted.
    EXPECT_EQ(uncounted.lastFrame().targetWidth, 270);
    uncounted.Detach(world);
}

// A fog-like feature: its pass sets the camera matrix and blits when it has
// a material, and the material only draws when its shader exists.
struct FogPass : eng::FullScreenPass {
    eng::MaterialPtr material;
    int executed = 0;
    eng::Mat4 lastInverseView{0.0f};
    void Execute(eng::PassContext& ctx) override {
        // Counted before the material check, so a test can tell a pass that ran from one that
        // drew.
        ++executed;
        if (!material) return;
        material->SetMatrix("_InverseView", ctx.camera.cameraToWorld);
        // Read back before the blit, so the matrix can be checked even when a missing shader keeps
        // the blit from drawing.
        lastInverseView = material->GetMatrix("_InverseView");
        ctx.Blit(*material);
    }
};
struct FogFeature : eng::RenderFeature {
    FogPass pass;
    // The queue gets a raw pointer, so the pass is a member of the feature and lives as long as it
    // does.
    void AddRenderPasses(eng::PassQueue& q, const eng::CameraData&) override { q.EnqueuePass(&pass); }
};

// The pass runs in all five frames: one without a material, one with a material but no shader, and
// three with both. Only the last three draw.
TEST_F(HeadlessTest, FullScreenPassesRunEveryFrameAndNeedTheirShader) {
    host.Attach(world);
    auto* cam = world.CreateObject("Camera");
    cam->transform()->SetPosition({1, 2, 3});
    cam->AddComponent<eng::Camera>();
    auto feature = std::make_shared<FogFeature>();
    eng::Services::graphics().pipeline.AddFeature(feature);

    host.RunFrame(world);
    EXPECT_EQ(feature->pass.executed, 1);
    EXPECT_EQ(host.lastFrame().passBlits, 0);  // no material: nothing drawn

    feature->pass.material = std::make_shared<eng::Material>("fog", "Vesk/AtmosphericFog");
    host.RunFrame(world);
    EXPECT_EQ(host.lastFrame().passBlits, 0);  // the shader is not there
    // Element [3][1] is the y of the camera's position, 2 from {1, 2, 3}. The matrix arrives
    // although nothing was drawn.
    EXPECT_FLOAT_EQ(feature->pass.lastInverseView[3][1], 2.0f);

    eng::Services::graphics().shaders.Register({"Vesk/AtmosphericFog", "void main() {}"});
    host.Run(world, 3);
    // lastFrame covers a single frame, so three frames still show one blit.
    EXPECT_EQ(host.lastFrame().passBlits, 1);
    EXPECT_EQ(feature->pass.executed, 5);
}

TEST_F(HeadlessTest, ServicesAreInstalledWhileAttached) {
    host.Attach(world);
    eng::PlatformServices& s = eng::Services::platform();
    // Compared by address: attaching puts the host's own object in the global slot, and detaching
    // takes it out again.
    EXPECT_EQ(&s, &host.services());
    s.SetClipboardText("PLAYER-42");
    EXPECT_EQ(host.services().GetClipboardText(), "PLAYER-42");
    EXPECT_TRUE(s.OpenURL("https://example.org/privacy"));
    EXPECT_FALSE(s.OpenURL("file:///etc/passwd"));
    // Only the accepted link is recorded; the refused file link leaves no entry.
    EXPECT_EQ(host.services().OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_EQ(s.Version(), plat::BuildVersion());
    // The language depends on the machine's locale, so only its length can be checked here.
    EXPECT_EQ(s.Language().size(), 2u);
    std::string error;
    EXPECT_FALSE(host.Screenshot("x.png", &error));
    EXPECT_NE(error.find("headless"), std::string::npos);
    host.Detach(world);
    EXPECT_NE(&eng::Services::platform(), &host.services());
    EXPECT_EQ(eng::Services::platform().Language(), "en");  // the null object
}

// The part before the first "_", "-", "." or "@" is lowercased and counts only if it is two
// letters. "FR" gives "fr", while "fil" is too long and "r1" has a digit, so both fall back to
// "en".
TEST(Locale, LanguageFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"ru_RU.UTF-8", "ru"}, {"en_US", "en"}, {"de-AT", "de"}, {"FR", "fr"}, {"uk@euro", "uk"},
                 {"C", "en"},           {"POSIX", "en"},  {"", "en"},      {"fil_PH", "en"}, {"r1_RU", "en"}};
    for (const Case& c : cases) EXPECT_EQ(plat::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Locale, ProcessLanguageFollowsTheVariablesInPriorityOrder) {
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
    unsetenv("LC_ALL");
    // LC_MESSAGES beats LANG while LC_ALL is unset.
    EXPECT_EQ(plat::ProcessLanguage(), "ru");
    setenv("LC_ALL", "C", 1);  // LC_ALL wins, and "C" names no language
    EXPECT_EQ(plat::ProcessLanguage(), "en");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(plat::ProcessLanguage(), "de");
}

// The scheme may be in either case, but a web link needs its "//", so "https:example.org" is
// refused. A line break inside the link is refused too, as is text without a scheme.
TEST(UrlCheck, OnlyWebAndMailLinks) {
    EXPECT_TRUE(plat::IsOpenableUrl("https://play.example/app?id=1"));
    EXPECT_TRUE(plat::IsOpenableUrl("HTTP://example.org"));
    EXPECT_TRUE(plat::IsOpenableUrl("mailto:team@example.org"));
    EXPECT_FALSE(plat::IsOpenableUrl("file:///home"));
    EXPECT_FALSE(plat::IsOpenableUrl("javascript:alert(1)"));
    EXPECT_FALSE(plat::IsOpenableUrl("https:example.org"));
    EXPECT_FALSE(plat::IsOpenableUrl("https://a\nb"));
    EXPECT_FALSE(plat::IsOpenableUrl("example.org"));
}

TEST(Png, AnIndependentDecoderReadsWhatWeWrite) {
    // 300 × 200 RGB is 180 KB of rows; the file holds a small part of that.
    const int w = 300, h = 200;
    // Rows follow each other without padding, three bytes a pixel. The pixel at x 150, y 100
    // starts at byte (100 * 300 + 150) * 3 = 90450.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 3)];
            p[0] = x < 150 ? 255 : 0;   // left half red
            p[1] = y < 100 ? 255 : 0;   // top half green
            p[2] = 40;
        }
    const fs::path file = fs::temp_directory_path() / ("dl_png_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(plat::WritePng(file.string(), w, h, 3, px.data(), &error)) << error;
    // Each string names a rectangle and a colour to count in it. The two quarters are flat, so all
    // 15000 pixels of each must match.
    PngStats s = ReadPngStats(file.string(), {"0,0,150,100:255,255,40,0", "150,100,150,100:0,0,40,0"});
    // The size is read and the file removed before any check on the result, so a failed assertion
    // leaves no file behind.
    const auto bytes = fs::file_size(file);
    fs::remove(file);
    EXPECT_LT(bytes, 180000u / 20) << "four flat quarters deflate to almost nothing";
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.width, w);
    EXPECT_EQ(s.height, h);
    // Red and green are each on or off and blue is constant, which makes 2 * 2 colours.
    EXPECT_EQ(s.colours, 4);
    EXPECT_EQ(s.regions, (std::vector<int>{150 * 100, 150 * 100}));  // top-left yellow, bottom-right blue
}

// The first call has a width of 0 and the second has 2 channels. The third has valid arguments, so
// only the missing folder can make it fail, and the error must name that path.
TEST(Png, BadArgumentsAndUnwritablePathsFail) {
    std::uint8_t px[4] = {};
    std::string error;
    EXPECT_FALSE(plat::WritePng("x.png", 0, 1, 4, px, &error));
    EXPECT_FALSE(plat::WritePng("x.png", 1, 1, 2, px, &error));
    const fs::path missing = fs::temp_directory_path() / "dl-no-such-dir" / "x.png";
    EXPECT_FALSE(plat::WritePng(missing.string(), 1, 1, 4, px, &error));
    EXPECT_NE(error.find("dl-no-such-dir"), std::string::npos);
}

} // namespace
