// bench_render — frames per second of a demo-like scene through the real
// SDL/OpenGL renderer: five lanes, rocks, crystals and towers streaming
// toward the camera, a sun, sky, fog, sparks, and UI text in two scripts.
//
//   bench_render [--frames N] [--window WxH] [--scale S] [--quality Q] [--aa SAMPLES] [--screenshot FILE]
//
// Prints the host, then one line: "frames N, seconds T, fps F, cpu C s (all threads) (WxH, target WxH, quality NAME, ...)".
// Run it through run.sh, which provides the Xvfb display and Mesa's llvmpipe.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/services/Services.h"
#include "game/content/MeshBuilder.h"
#include "game/content/MeshOps.h"
#include "bench/render/RateReport.h"
#include "platform/sdl/SdlHost.h"

namespace {

using eng::Color;
using eng::Vec3;

// Moves its object toward the camera (−Z) and wraps it to the far end.
class Stream : public eng::Component {
public:
    // Distance moved along −Z per second of game time, since Update multiplies it by deltaTime.
    float speed = 18.0f;
    float spin = 0.0f;
    void Update() override {
        eng::Transform* t = transform();
        Vec3 p = t->position();
        p.z -= speed * eng::Time::deltaTime();
        // Adding 96 instead of setting a fixed z keeps the overshoot, so a row stays evenly
        // spaced: a tile at −6.01 goes to 89.99, 8 behind the one at 81.99. The tiles (12 × 8) and
        // the borders (16 × 6) both span exactly 96, so changing a count or spacing means changing
        // this number too.
        if (p.z < -6.0f) p.z += 96.0f;
        t->SetPosition(p);
        if (spin != 0.0f) t->Rotate({0, spin * eng::Time::deltaTime(), 0});
    }
};

void BuildScene(eng::World& world) {
    eng::Graphics& g = eng::Services::graphics();
    // A wrapped object reappears near z = 90, which is about 99 from the camera at z = −9. That is
    // past the fog's end at 90 and short of the far plane at 120, so the jump is not seen.
    g.renderSettings.fog = true;
    g.renderSettings.fogStartDistance = 30;
    g.renderSettings.fogEndDistance = 90;

    auto* cam = world.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 5, -9});
    cam->transform()->LookAt(Vec3(0, 0, 14));
    cam->AddComponent<eng::Camera>()->farClipPlane = 120;
    auto* sun = world.CreateObject("Sun");
    sun->transform()->SetRotation(eng::Euler(45, -35, 0));
    sun->AddComponent<eng::Light>()->color = Color::FromBytes(255, 242, 214);

    // Moves a built mesh into shared ownership so that many renderers can point at one copy.
    auto mesh = [](eng::Mesh m) { return std::make_shared<eng::Mesh>(std::move(m)); };
    // Returns the new object so that a caller can add a Stream to it in the same expression.
    auto place = [&](const char* name, const eng::MeshPtr& m, Vec3 at) {
        auto* o = world.CreateObject(name);
        o->transform()->SetPosition(at);
        auto* r = o->AddComponent<eng::MeshRenderer>();
        r->mesh = m;
        return o;
    };
    // The track: five lanes of tiles that stream, and the rocky borders.
    const eng::MeshPtr tileA = mesh(dl::content::MakeBox({1.9f, 0.3f, 7.8f}, Color::FromBytes(96, 158, 84)));
    const eng::MeshPtr tileB = mesh(dl::content::MakeBox({1.9f, 0.3f, 7.8f}, Color::FromBytes(116, 178, 96)));
    // Lane 0 lands at x = −4 and lane 4 at x = 4. The sum lane + k alternates the two colours like
    // a chessboard. Tiles are 1.9 × 7.8 on a 2 × 8 grid, which leaves narrow gaps between them.
    for (int lane = 0; lane < 5; ++lane)
        for (int k = 0; k < 12; ++k)
            place("Tile", (lane + k) % 2 ? tileA : tileB, {static_cast<float>(lane - 2) * 2.0f, -1.2f, k * 8.0f})
                ->AddComponent<Stream>();

    eng::Mesh rockShape = dl::content::MakeIcosphere(1.0f, 1, Color::FromBytes(128, 118, 108));
    // Displace changes the mesh in place, so it has to run before the shape is moved into the
    // shared pointer.
    dl::content::Displace(rockShape, 0.3f, 7);
    const eng::MeshPtr rock = mesh(std::move(rockShape));
    // The profile leaves the axis at −0.6, reaches 0.35 at the middle and returns to the axis at
    // 0.6, which closes the crystal to a point at both ends.
    const eng::MeshPtr crystal = mesh(dl::content::MakeLathe({{0, -0.6f}, {0.35f, 0}, {0, 0.6f}}, 6,
                                                             Color::FromBytes(120, 220, 255)));
    eng::Mesh towerShape = dl::content::MakeCylinder(0.7f, 3.0f, 7, Color::FromBytes(190, 96, 70));
    // The roof is raised by 3.0, the same figure the cylinder was made with, so the two have to
    // change together.
    dl::content::Merge(towerShape, dl::content::MakeCone(1.0f, 1.4f, 7, Color::FromBytes(220, 200, 90)),
                       dl::content::TRS({0, 3.0f, 0}));
    const eng::MeshPtr tower = mesh(std::move(towerShape));
    // The fixed seed gives every run the same layout, which keeps results comparable. An extra
    // draw inside the loop would shift every object placed after it.
    eng::Random rng(11);
    for (int i = 0; i < 24; ++i) {
        const float lane = static_cast<float>(rng.Range(0, 5) - 2) * 2.0f;
        const float z = rng.Range(4.0f, 90.0f);
        // Cycling through three kinds over 24 objects gives eight of each; only the crystals spin.
        const int kind = i % 3;
        auto* o = place(kind == 0 ? "Rock" : kind == 1 ? "Crystal" : "Tower",
                        kind == 0 ? rock : kind == 1 ? crystal : tower, {lane, kind == 1 ? 0.4f : -1.0f, z});
        auto* s = o->AddComponent<Stream>();
        s->spin = kind == 1 ? 120.0f : 0.0f;
    }
    // The borders stand at x = ±6.5, outside the tiles, whose outer edge is at 4.95.
    for (int side : {-1, 1})
        for (int k = 0; k < 16; ++k)
            place("Border", rock, {side * 6.5f, -0.8f, k * 6.0f})->AddComponent<Stream>();

    auto* sparks = world.CreateObject("Sparks");
    sparks->transform()->SetPosition({0, 0.5f, 3});
    auto* ps = sparks->AddComponent<eng::ParticleSystem>();
    // At 120 sparks per second living 0.4 to 0.9 seconds, somewhere between 48 and 108 are alive
    // once emission has settled.
    ps->rateOverTime = 120;
    ps->startLifetime = {0.4f, 0.9f};
    ps->startSpeed = {2, 5};
    ps->startSize = {0.1f, 0.25f};
    ps->startColor = Color::FromBytes(255, 170, 60);
    ps->colorOverLifetimeEnd = Color::clear;
    ps->additive = true;

    eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");
    // Makes a full-width strip between two fractions of the canvas height. With sizeDelta at zero
    // the anchors alone set the rectangle, so the strips follow the window size.
    auto band = [&](const char* name, float lo, float hi) {
        eng::GameObject* o = eng::CreateUIObject(world, name, canvas);
        auto* rt = o->GetComponent<eng::RectTransform>();
        rt->anchorMin = {0, lo};
        rt->anchorMax = {1, hi};
        rt->sizeDelta = {0, 0};
        return o;
    };
    band("Top", 0.9f, 1.0f)->AddComponent<eng::Image>()->color = {0, 0, 0, 0.45f};
    auto* score = band("Score", 0.94f, 1.0f)->AddComponent<eng::Text>();
    // The colour tag makes the text renderer handle markup as well as plain glyphs.
    score->text = "Distance <color=#FFD24A>1234</color> m";
    score->fontSize = 64;
    score->alignment = eng::TextAnchor::MiddleCenter;
    auto* ru = band("Russian", 0.9f, 0.94f)->AddComponent<eng::Text>();
    ru->text = "Кристаллы: 250  Энергия: 5/5";
    ru->fontSize = 48;
    ru->alignment = eng::TextAnchor::MiddleCenter;
    auto* bar = band("Health", 0.02f, 0.04f)->AddComponent<eng::Image>();
    bar->color = Color::FromBytes(230, 60, 50);
    bar->fillAmount = 0.7f;
}

} // namespace

int main(int argc, char** argv) {
    // An antiAliasing of −1 means the flag was not given, and the quality preset then keeps its
    // own value.
    int frames = 600, width = 540, height = 960, quality = 0, antiAliasing = -1;
    float scale = 1.0f;
    std::string screenshot;
    // Arguments are read as flag and value pairs, so the index moves by two and the condition
    // makes sure that a value exists.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--frames") frames = std::atoi(value.c_str());
        else if (flag == "--window") std::sscanf(value.c_str(), "%dx%d", &width, &height);
        else if (flag == "--scale") scale = static_cast<float>(std::atof(value.c_str()));
        else if (flag == "--quality") quality = std::atoi(value.c_str());
        else if (flag == "--screenshot") screenshot = value;
        else if (flag == "--aa") antiAliasing = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    // The world is declared before the host, so on return the host is destroyed first, while the
    // world still exists.
    eng::World world;
    plat::SdlHostOptions options;
    options.width = width;
    options.height = height;
    options.audio = false;
    std::string error;
    std::unique_ptr<plat::Host> host = plat::MakeSdlHost(options, &error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    eng::Graphics& g = eng::Services::graphics();
    g.quality.SetQualityLevel(quality);
    // The override goes into the preset of the active level, so it has to come after
    // SetQualityLevel.
    if (antiAliasing >= 0) g.quality.presets[static_cast<std::size_t>(g.quality.GetQualityLevel())].antiAliasing = antiAliasing;
    g.quality.vSyncCount = 0;         // measure the renderer, not the display
    g.quality.targetFrameRate = -1;
    g.pipeline.renderScale = scale;
    host->Attach(world);
    BuildScene(world);
    host->Run(world, 30);  // warm-up: uploads, glyphs, shader compiles

    benchrender::PrintHost();
    // The timer is created after the host details are printed and read right after the run, so
    // that neither printing nor warm-up falls between the two.
    const benchrender::RateTimer timer;
    host->Run(world, frames);
    timer.Print(frames, *host, g);
    // The screenshot is taken after the result is printed, so its cost is not part of the
    // measurement. A failure here returns 1, while a bad option or a missing host returns 2.
    if (!screenshot.empty() && !host->Screenshot(screenshot, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    host->Detach(world);
    return 0;
}
