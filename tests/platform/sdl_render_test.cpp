// The SDL/OpenGL renderer on a real (virtual) display: a scene of meshes,
// a sprite and particles, UI text in English and Russian, a full-screen
// pass, the render scale, the sky's sun, and the no-display error.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>

#include "PngCheck.h"
#include "XvfbDisplay.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/services/Services.h"
#include "game/content/MeshBuilder.h"
#include "platform/sdl/SdlHost.h"

#include <SDL.h>

namespace {
namespace fs = std::filesystem;
using eng::Color;
using eng::Vec3;

std::string TempFile(const char* name, const char* extension = ".png") {
    return (fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + extension)).string();
}

// A camera looking at the origin (mid-screen) from the front and above, and
// the sun straight down.
eng::Light* OverheadSunScene(eng::World& scene) {
    auto* cam = scene.CreateObject("Camera");
    cam->transform()->SetPosition({0, 8, -6});
    cam->transform()->LookAt(Vec3(0, 0, 0));
    cam->AddComponent<eng::Camera>();
    auto* sun = scene.CreateObject("Sun")->AddComponent<eng::Light>();
    sun->transform()->SetRotation(eng::Euler(90, 0, 0));
    return sun;
}

class SdlRenderTest : public ::testing::Test {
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
        BuildScene();
    }
    void TearDown() override {
        if (host_) host_->Detach(world_);
        host_.reset();
        eng::Services::graphics().Reset();
    }

    // Camera above and behind, five lane slabs, rocks, a sprite, sparks, and
    // a canvas whose top two bands hold white English and Russian text on black.
    void BuildScene() {
        auto* cam = world_.CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 4, -8});
        cam->transform()->LookAt(Vec3(0, 0, 12));
        cam->AddComponent<eng::Camera>()->farClipPlane = 200;
        auto* sun = world_.CreateObject("Sun");
        sun->transform()->SetRotation(eng::Euler(50, -30, 0));
        sun->AddComponent<eng::Light>();

        auto add = [&](const char* name, eng::Mesh mesh, Vec3 at) {
            auto* o = world_.CreateObject(name);
            o->transform()->SetPosition(at);
            auto* r = o->AddComponent<eng::MeshRenderer>();
            r->mesh = std::make_shared<eng::Mesh>(std::move(mesh));
            return r;
        };
        const Color lanes[5] = {Color::FromBytes(90, 160, 80), Color::FromBytes(110, 180, 90),
                                Color::FromBytes(90, 160, 80), Color::FromBytes(110, 180, 90),
                                Color::FromBytes(90, 160, 80)};
        for (int i = 0; i < 5; ++i)
            add("Lane", dl::content::MakeBox({1.9f, 0.2f, 60}, lanes[i]), {static_cast<float>(i - 2) * 2.0f, -1, 25});
        add("Rock", dl::content::MakeIcosphere(1.0f, 1, Color::FromBytes(130, 120, 110)), {-2, 0, 8});
        add("Tower", dl::content::MakeCylinder(0.6f, 3, 7, Color::FromBytes(200, 90, 60)), {2, -1, 12});
        add("Spike", dl::content::MakeCone(0.8f, 2, 5, Color::FromBytes(240, 220, 80)), {0, -1, 16});

        auto* glow = world_.CreateObject("Glow");
        glow->transform()->SetPosition({0, 1, 6});
        auto* sprite = glow->AddComponent<eng::SpriteRenderer>();
        sprite->color = {0.3f, 0.8f, 1.0f, 0.8f};
        sprite->billboard = true;

        auto* sparks = world_.CreateObject("Sparks");
        sparks->transform()->SetPosition({-1, 1, 5});
        auto* ps = sparks->AddComponent<eng::ParticleSystem>();
        ps->rateOverTime = 0;
        ps->bursts = {{0.0f, 40}};
        // The window's frames run on the real clock: on a busy machine the first
        // ten (shaders compiling) may take seconds, which the sparks must outlive.
        ps->startLifetime = 600.0f;
        ps->startColor = Color::FromBytes(255, 140, 30);

        eng::GameObject* canvas = eng::CreateCanvas(world_, "Canvas");
        auto band = [&](const char* name, float lo, float hi) {
            eng::GameObject* o = eng::CreateUIObject(world_, name, canvas);
            auto* rt = o->GetComponent<eng::RectTransform>();
            rt->anchorMin = {0, lo};
            rt->anchorMax = {1, hi};
            rt->sizeDelta = {0, 0};
            rt->anchoredPosition = {0, 0};
            return o;
        };
        band("Panel", 0.75f, 1.0f)->AddComponent<eng::Image>()->color = Color::black;
        for (auto [name, text, lo] : {std::tuple{"English", "Dragon Lanes", 0.875f},
                                      std::tuple{"Russian", "Драконьи полосы", 0.75f}}) {
            auto* t = band(name, lo, lo + 0.125f)->AddComponent<eng::Text>();
            t->text = text;
            t->fontSize = 110;
            t->color = Color::white;
            t->alignment = eng::TextAnchor::MiddleCenter;
        }
        auto* gauge = band("Gauge", 0.05f, 0.15f)->AddComponent<eng::Image>();
        gauge->color = Color::magenta;
        gauge->fillMethod = eng::Image::FillMethod::Radial360;
        gauge->fillAmount = 0.25f;
    }

    XvfbDisplay xvfb_;
    eng::World world_;
    std::unique_ptr<plat::Host> host_;
};

TEST_F(SdlRenderTest, SceneAndTextInTwoScriptsReachTheScreenshot) {
    host_->Run(world_, 10);
    EXPECT_EQ(host_->lastFrame().meshDraws, 8);
    EXPECT_EQ(host_->lastFrame().spriteDraws, 1);
    EXPECT_EQ(host_->lastFrame().particles, 40);
    const std::string file = TempFile("dl_scene");
    std::string error;
    ASSERT_TRUE(host_->Screenshot(file, &error)) << error;
    // Window pixels: the English band is rows 0..120, the Russian 120..240,
    // white text on black; the radial gauge sits near the bottom.
    PngStats s = ReadPngStats(file, {"0,0,540,120:255,255,255,30", "0,120,540,120:255,255,255,30",
                                     "0,0,540,240:0,0,0,8", "0,816,540,96:255,0,255,8"});
    fs::remove(file);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
    EXPECT_GT(s.colours, 100);        // shaded facets, sky gradient, anti-aliased text
    EXPECT_GT(s.regions[0], 500);     // English letters
    EXPECT_GT(s.regions[1], 500);     // Cyrillic letters
    EXPECT_GT(s.regions[2], 540 * 240 / 2);  // the black panel is mostly black
    // A quarter of a radial fill: about a quarter of the band, far from all of it.
    EXPECT_GT(s.regions[3], 540 * 96 / 8);
    EXPECT_LT(s.regions[3], 540 * 96 / 2);
}

TEST_F(SdlRenderTest, AFullScreenPassSeesColourAndDepth) {
    // Paints geometry (depth < 1) magenta and leaves the sky as it was.
    eng::Services::graphics().shaders.Register({"Test/MarkGeometry", R"(#version 330 core
in vec2 vUV;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _Color;
out vec4 FragColor;
void main() {
  float d = texture(_CameraDepthTexture, vUV).r;
  FragColor = d < 1.0 ? _Color : texture(_MainTex, vUV);
}
)"});
    struct Feature : eng::RenderFeature {
        eng::MaterialPass pass;
        void AddRenderPasses(eng::PassQueue& q, const eng::CameraData&) override { q.EnqueuePass(&pass); }
    };
    auto feature = std::make_shared<Feature>();
    feature->pass.material = std::make_shared<eng::Material>("Mark", "Test/MarkGeometry");
    feature->pass.material->SetColor("_Color", Color::magenta);
    eng::Services::graphics().pipeline.AddFeature(feature);
    world_.Find("Canvas")->SetActive(false);

    host_->Run(world_, 3);
    EXPECT_EQ(host_->lastFrame().passBlits, 1);
    const std::string file = TempFile("dl_pass");
    std::string error;
    ASSERT_TRUE(host_->Screenshot(file, &error)) << error;
    PngStats s = ReadPngStats(file, {"0,0,540,960:255,0,255,2", "0,0,540,100:255,0,255,2"});
    fs::remove(file);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_GT(s.regions[0], 540 * 960 / 10);  // the lanes and rocks
    EXPECT_EQ(s.regions[1], 0);               // the sky at the top is untouched
}

TEST_F(SdlRenderTest, RenderScaleShrinksTheTargetNotTheScreenshot) {
    // The same frame at full and at half scale: block by block the two
    // agree, so the half-size target is stretched over the whole window.
    std::vector<std::string> blocks;
    for (int y = 0; y < 960; y += 160)
        for (int x = 0; x < 540; x += 135) blocks.push_back(std::to_string(x) + "," + std::to_string(y) + ",135,160");
    eng::Services::graphics().quality.SetQualityLevel(1);
    std::vector<PngStats> shots;
    for (float scale : {1.0f, 0.5f}) {
        eng::Services::graphics().pipeline.renderScale = scale;
        host_->Run(world_, 2);
        const std::string file = TempFile("dl_scale");
        std::string error;
        ASSERT_TRUE(host_->Screenshot(file, &error)) << error;
        shots.push_back(ReadPngStats(file, blocks));
        fs::remove(file);
        ASSERT_TRUE(shots.back().ok) << shots.back().error;
    }
    EXPECT_EQ(host_->lastFrame().targetWidth, 270);
    EXPECT_EQ(host_->lastFrame().targetHeight, 480);
    const PngStats& half = shots[1];
    EXPECT_EQ(half.width, 540);
    EXPECT_EQ(half.height, 960);
    EXPECT_GT(half.colours, 50);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_NEAR(half.regions[i], shots[0].regions[i], 12) << "block " << blocks[i];
}

// Looking straight at the sun: along the middle row of the window the sky
// shows the gradient, the sun's disc (the cosine to the 600th power) and
// its wide halo (to the 12th) by their formula.
TEST_F(SdlRenderTest, TheSkyShowsTheSunsDiscAndHaloByTheirFormula) {
    world_.Find("Canvas")->SetActive(false);
    auto* sun = world_.Find("Sun")->GetComponent<eng::Light>();
    sun->color = {1.0f, 0.8f, 0.4f, 1.0f};  // the disc saturates, the halo does not
    const Vec3 forward = -sun->transform()->forward();
    eng::Transform* cam = world_.Find("Camera")->transform();
    cam->SetPosition({0, 4, -8});
    cam->LookAt(cam->position() + forward);  // up at the sun: above every mesh
    host_->Run(world_, 2);
    plat::LayoutProbe probe;
    std::string error;
    ASSERT_TRUE(host_->ProbeLayout(world_, probe, &error)) << error;
    ASSERT_EQ(probe.width, 540);
    ASSERT_EQ(probe.height, 960);

    const eng::RenderSettings& rs = eng::Services::graphics().renderSettings;
    const Color horizon = rs.SkyHorizon(), top = rs.SkyTop();
    // On the middle row a pixel looks along forward + right * k, right level.
    const float spread = std::tan(glm::radians(30.0f)) * 540.0f / 960.0f;
    for (int dx : {0, 15, 30, 40, 50, 70, 100, 150, 260}) {
        const int x = 270 + dx;
        const float k = ((static_cast<float>(x) + 0.5f) / 540.0f * 2.0f - 1.0f) * spread;
        const float cosine = 1.0f / std::sqrt(1.0f + k * k);  // to the sun
        const float up = std::pow(forward.y * cosine, 0.6f);
        const float glow = std::pow(cosine, 600.0f) * 1.5f + std::pow(cosine, 12.0f) * 0.15f;
        const float expected[3] = {horizon.r + (top.r - horizon.r) * up + sun->color.r * glow,
                                   horizon.g + (top.g - horizon.g) * up + sun->color.g * glow,
                                   horizon.b + (top.b - horizon.b) * up + sun->color.b * glow};
        for (int c = 0; c < 3; ++c) {
            // Rows 479 and 480 straddle the middle.
            const auto at = [&](int row) { return probe.frame[(static_cast<std::size_t>(row) * 540 + x) * 4 + c]; };
            const float shown = (at(479) + at(480)) / 2.0f;
            EXPECT_NEAR(shown, std::min(expected[c], 1.0f) * 255.0f, 2.5f) << dx << " pixels from the sun, channel " << c;
        }
    }
}

TEST_F(SdlRenderTest, MouseTouchAndKeysBecomeInputEvents) {
    // Let the window settle and drop the server's own events (the pointer
    // entering the new window), so only the events below arrive.
    host_->Run(world_, 2);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 110;
    e.motion.y = 195;
    e.motion.xrel = 10;
    e.motion.yrel = -5;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LEFT;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    host_->RunFrame(world_);

    const eng::InputState& in = world_.input();
    const eng::PointerState* mouse = in.pointer(0);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->pressedThisFrame);
    EXPECT_EQ(mouse->position, eng::Vec2(110, 195));
    EXPECT_EQ(mouse->delta, eng::Vec2(10, -5));  // the movement of the drag event
    EXPECT_TRUE(in.GetKeyDown(eng::Key::Left));
    const eng::PointerState* finger = in.pointer(1);  // fingers count from 1
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->position, eng::Vec2(270, 240));

    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 110;
    e.button.y = 195;
    push(e);
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_LEFT;
    push(e);
    host_->RunFrame(world_);
    EXPECT_TRUE(world_.input().pointer(0)->releasedThisFrame);
    EXPECT_TRUE(world_.input().GetKeyUp(eng::Key::Left));
    EXPECT_EQ(world_.input().windowWidth(), 540);
}

TEST_F(SdlRenderTest, TheSunCastsShadowsWhenThePresetHasThem) {
    // A box over a white floor, the camera looking at the spot under it from
    // the front. The sun straight down over a box in view; then slanted, over
    // a box out of the camera's sight (behind its upper edge) whose shadow
    // falls on the same spot.
    struct Case {
        const char* what;
        eng::Quat sun;
        Vec3 box;
    };
    for (const Case& c : {Case{"a box in view", eng::Euler(90, 0, 0), {0, 3, 0}},
                          Case{"a box out of sight", eng::Euler(74.05f, 180, 0), {0, 14, 4}}}) {
        eng::World scene;
        host_->Detach(world_);
        host_->Attach(scene);
        OverheadSunScene(scene)->transform()->SetRotation(c.sun);
        for (auto [size, at] : {std::pair{Vec3(20, 0.2f, 20), Vec3(0)}, std::pair{Vec3(2, 2, 2), c.box}}) {
            auto* o = scene.CreateObject("Block");
            o->transform()->SetPosition(at);
            o->AddComponent<eng::MeshRenderer>()->mesh = std::make_shared<eng::Mesh>(dl::content::MakeBox(size, Color::white));
        }
        int brightness[2] = {};
        for (int preset : {0, 1}) {  // "High" has shadows, "Medium" not
            eng::Services::graphics().quality.SetQualityLevel(preset);
            host_->Run(scene, 2);
            const std::string file = TempFile("dl_shadow");
            std::string error;
            ASSERT_TRUE(host_->Screenshot(file, &error)) << error;
            PngStats s = ReadPngStats(file, {"255,465,30,30"});  // the floor under the box, mid-screen
            fs::remove(file);
            ASSERT_TRUE(s.ok) << s.error;
            brightness[preset] = s.regions[0];
        }
        EXPECT_LT(brightness[0], brightness[1] * 0.7) << c.what << ": " << brightness[0] << " vs " << brightness[1];
        host_->Detach(scene);
        host_->Attach(world_);
    }
}

// Point lights are drawn by other shader variants with and without shadows:
// in both, a light just over the floor brightens the spot under it.
TEST_F(SdlRenderTest, APointLightBrightensTheFloorWithAndWithoutShadows) {
    eng::World scene;
    host_->Detach(world_);
    host_->Attach(scene);
    OverheadSunScene(scene)->intensity = 0.2f;
    auto* floor = scene.CreateObject("Floor");
    floor->AddComponent<eng::MeshRenderer>()->mesh =
        std::make_shared<eng::Mesh>(dl::content::MakeBox({20, 0.2f, 20}, Color::white));
    auto* lamp = scene.CreateObject("Lamp")->AddComponent<eng::Light>();
    lamp->type = eng::LightType::Point;
    lamp->transform()->SetPosition({0, 1, 0});
    lamp->range = 4.0f;
    lamp->intensity = 2.0f;
    for (int preset : {0, 1}) {  // "High" draws with shadows, "Medium" without
        eng::Services::graphics().quality.SetQualityLevel(preset);
        int brightness[2] = {}, far[2] = {};
        for (bool on : {false, true}) {
            lamp->enabled = on;
            host_->Run(scene, 2);
            const std::string file = TempFile("dl_point");
            std::string error;
            ASSERT_TRUE(host_->Screenshot(file, &error)) << error;
            PngStats s = ReadPngStats(file, {"255,465,30,30", "20,20,60,60"});  // under the lamp; far from it
            fs::remove(file);
            ASSERT_TRUE(s.ok) << s.error;
            brightness[on] = s.regions[0];
            far[on] = s.regions[1];
        }
        EXPECT_NEAR(far[1], far[0], 4) << "preset " << preset << ": the light reaches beyond its range";
        EXPECT_GT(brightness[1], brightness[0] + 40) << "preset " << preset << ": " << brightness[0] << " vs "
                                                     << brightness[1];
    }
    host_->Detach(scene);
    host_->Attach(world_);
}

TEST_F(SdlRenderTest, AnOffscreenPictureHoldsTheModelOnAClearGround) {
    // A world of its own (not the window's), a red box filling the middle.
    eng::World stage(eng::WorldOptions{.makeCurrent = false});
    auto* cam = stage.CreateObject("Camera");
    cam->transform()->SetPosition({0, 0, -6});
    cam->transform()->LookAt(Vec3(0, 0, 0));
    auto* c = cam->AddComponent<eng::Camera>();
    c->clearFlags = eng::CameraClearFlags::SolidColor;
    c->backgroundColor = Color::blue;
    auto* box = stage.CreateObject("Box")->AddComponent<eng::MeshRenderer>();
    box->mesh = std::make_shared<eng::Mesh>(dl::content::MakeBox({2, 2, 2}, Color::white));
    box->material = std::make_shared<eng::Material>("Red", "Lit");
    box->material->color = Color::red;
    eng::RenderList list;
    ASSERT_TRUE(eng::BuildRenderList(stage, eng::Services::graphics(), 48, 48, list));
    eng::RenderSettings light;
    light.ambientLight = Color::white;
    eng::Texture picture("box_picture", 48, 48);
    ASSERT_TRUE(eng::Services::offscreen().Render(list, light, picture));
    EXPECT_EQ(picture.GetPixel(0, 0).a, 0.0f);  // the clear colour does not show
    EXPECT_EQ(picture.GetPixel(47, 47).a, 0.0f);
    const Color mid = picture.GetPixel(24, 24);
    EXPECT_EQ(mid.a, 1.0f);
    EXPECT_GT(mid.r, 0.5f);
    EXPECT_LT(mid.b, 0.2f);
    // Rows run top to bottom: a box raised into the upper half shows there.
    box->transform()->SetPosition({0, 1.2f, 0});
    ASSERT_TRUE(eng::BuildRenderList(stage, eng::Services::graphics(), 48, 48, list));
    ASSERT_TRUE(eng::Services::offscreen().Render(list, light, picture));
    EXPECT_EQ(picture.GetPixel(24, 10).a, 1.0f);
    EXPECT_EQ(picture.GetPixel(24, 40).a, 0.0f);
}

TEST_F(SdlRenderTest, ServicesUseTheSystemClipboardAndOnlyOpenWebLinks) {
    eng::PlatformServices& services = eng::Services::platform();
    EXPECT_EQ(&services, &host_->services());
    services.SetClipboardText("Игрок-42");
    EXPECT_EQ(services.GetClipboardText(), "Игрок-42");
    EXPECT_FALSE(services.OpenURL("file:///"));  // refused before anything is started
    EXPECT_EQ(services.Language().size(), 2u);
}

// SDL's "disk" audio driver plays into a file at the device's pace, so the
// callback path to AudioMixer::Mix runs for real without a sound card.
TEST(SdlAudio, TheDeviceCallbackDrivesTheMixer) {
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.ok());
    const std::string file = TempFile("dl_audio", ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    eng::AudioMixer mixer;
    plat::SdlHostOptions options;
    options.mixer = &mixer;
    std::string error;
    auto host = plat::MakeSdlHost(options, &error);
    ASSERT_NE(host, nullptr) << error;
    eng::World world;
    host->Attach(world);
    for (int i = 0; i < 20 && !mixer.DeviceRunning(); ++i) {
        host->RunFrame(world);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        mixer.Update(0.025f);
    }
    EXPECT_TRUE(mixer.DeviceRunning());
    host->Detach(world);
    host.reset();
    EXPECT_GT(fs::file_size(file), 0u);
    fs::remove(file);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, NoAudioDeviceIsOneLogLineAndTheWindowStillOpens) {
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.ok());
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::Log::CaptureScope log;
    std::string error;
    auto host = plat::MakeSdlHost({}, &error);
    ASSERT_NE(host, nullptr) << error;
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("no audio device") != std::string::npos;
    EXPECT_EQ(lines, 1);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlHostNoDisplay, OpeningWithoutADisplayFailsClearly) {
    setenv("DISPLAY", ":65000", 1);  // no server there
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    plat::SdlError kind = plat::SdlError::None;
    plat::SdlHostOptions options;
    options.audio = false;
    auto host = plat::MakeSdlHost(options, &error, &kind);
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(kind, plat::SdlError::NoDisplay);
    EXPECT_NE(error.find("no display available"), std::string::npos) << error;
}

} // namespace
