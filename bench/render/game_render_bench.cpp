// bench_render_game — frames per second of the real game scene in flight,
// drawn through the SDL/OpenGL renderer at the high graphics level (or the
// medium one, --graphics 0) with every effect of a run on at once: the world
// held at a high speed (the wind at its strongest), a power-up glowing on the
// dragon all the time, a crystal sparkle every few frames and an enemy
// blowing up every second, on top of what the run itself spawns (rocks,
// borders, crystals, enemies and their shots).
//
//   bench_render_game [--frames N] [--window WxH] [--location 0|1|2] [--effects 0|1] [--screenshot FILE]
//                     [--fixed-step 0|1] [--breakdown 0|1] [--graphics 0|1] [--lighting 0|1]
//
// --graphics picks the settings' graphics level: 1 High (the default), 0
// Medium, the level the first start's frame-rate probe falls back to.
//
// --lighting 0 flies with the lighting effects left out (the sun's shadows,
// the fog pass, the sky, the point lights): the plain scene's rate.
//
// --fixed-step 1 advances the game by 1/60 s a frame whatever the frame
// took, so two builds fly the same run and their screenshots compare; the
// measured rate then no longer moves the world faster on slow frames.
//
// --breakdown 1 measures instead what each stage of the frame costs (the
// sun's shadows and, of them, the receivers' lookups; the fog pass, the
// sky, the point lights, the particles, the sprites, the interface): the
// frames take turns leaving stages out, each timed from an idle renderer to
// a finished frame, and a stage's cost is the difference of the medians.
// Turns within one process cancel the drift of a busy or throttled machine,
// which moves separate runs by far more than these differences. Last comes
// the whole frame without any of the high level's lighting effects (shadows,
// fog pass, sky, point lights): what is left to the plain scene.
//
// Prints the host, then the rate and the CPU each busy thread took (RateReport.h).
// Run it through run.sh --game, which provides the Xvfb display and Mesa's llvmpipe.
#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/PlayerController.h"
#include "game/director/GameMeneger.h"
#include "game/events/RunEvents.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/record/DataPlayer.h"
#include "game/scenes/GameScene.h"
#include "game/screens/SettingsScreen.h"
#include "platform/sdl/SdlHost.h"
#include "bench/game/ReturningPlayer.h"
#include "bench/render/RateReport.h"

namespace {

constexpr float kSpeed = 4.5f;

void HoldTheRun(eng::World& world, int frame, bool effects) {
    dl::GameMeneger* gm = dl::GameMeneger::gm;
    auto* pc = world.FindObjectOfType<dl::PlayerController>();
    if (!gm || !pc || !gm->spawnobjects) return;
    pc->Impossible = true;
    dl::PlayerController::SpeedJobects = kSpeed;
    if (!effects) return;
    if (!dl::PlayerController::Rage) pc->RageVoid(30.0f);  // a glow all the time
    if (frame % 12 == 0) dl::RunEvents::Emit({dl::RunEventKind::CrystalPicked});
    if (frame % 60 == 30) {
        const eng::Vec3 at = pc->transform()->position() + eng::Vec3{(frame / 60 % 3 - 1) * 8.0f, 2.0f, 90.0f};
        dl::RunEvents::Emit({dl::RunEventKind::EnemyKilled, 1, dl::PowerUpKind::None, at});
    }
    if (frame % 50 == 0) (frame / 50) % 2 ? pc->Right() : pc->Left();
}

// The switches the breakdown turns, all the game's own.
void SetSunShadows(eng::World& w, bool on) {
    for (eng::Light* l : w.FindObjectsOfType<eng::Light>())
        if (l->type == eng::LightType::Directional) l->shadows = on;
}
// The receivers' lookups into the shadow map, the map itself still drawn.
void SetShadowLookups(eng::World& w, bool on) {
    static std::vector<eng::Ref<eng::MeshRenderer>> receivers;
    if (!on) {
        receivers.clear();
        for (eng::MeshRenderer* r : w.FindObjectsOfType<eng::MeshRenderer>())
            if (r->receiveShadows) {
                r->receiveShadows = false;
                receivers.emplace_back(r);
            }
        return;
    }
    for (const auto& r : receivers)
        if (r) r->receiveShadows = true;
    receivers.clear();
}
void SetFogPass(eng::World&, bool on) {
    for (const auto& f : eng::Services::graphics().pipeline.features()) f->isActive = on;
}
void SetSky(eng::World& w, bool on) {
    for (eng::Camera* c : w.FindObjectsOfType<eng::Camera>())
        c->clearFlags = on ? eng::CameraClearFlags::Skybox : eng::CameraClearFlags::SolidColor;
}
void SetPointLights(eng::World& w, bool on) {
    for (eng::Light* l : w.FindObjectsOfType<eng::Light>(true))
        if (l->type == eng::LightType::Point) l->enabled = on;
}
void SetParticles(eng::World& w, bool on) {
    for (eng::ParticleSystem* p : w.FindObjectsOfType<eng::ParticleSystem>(true)) p->enabled = on;
}
void SetSprites(eng::World& w, bool on) {
    for (eng::SpriteRenderer* s : w.FindObjectsOfType<eng::SpriteRenderer>(true)) s->enabled = on;
}
void SetInterface(eng::World& w, bool on) {
    for (eng::Canvas* c : w.FindObjectsOfType<eng::Canvas>(true)) c->enabled = on;
}
using Switch = void (*)(eng::World&, bool);

const std::vector<Switch>& LightingEffects() {
    static const std::vector<Switch> effects = {SetSunShadows, SetFogPass, SetSky, SetPointLights};
    return effects;
}

// A stage's cost: the frame with `base` off, less the frame with the stage
// off as well. The sky is weighed with the fog pass off, because the fog is
// folded into the draws only over a sky. A whole frame (`whole`) is the
// frame with `off` off, not a difference.
struct Stage {
    const char* name;
    std::vector<Switch> base, off;
    bool whole = false;
};

const std::vector<Stage>& Stages() {
    static const std::vector<Stage> stages = {
        {"sun's shadows", {}, {SetSunShadows}},
        {"  lookups", {}, {SetShadowLookups}},
        {"fog pass", {}, {SetFogPass}},
        {"sky", {SetFogPass}, {SetFogPass, SetSky}},
        {"point lights", {}, {SetPointLights}},
        {"particles", {}, {SetParticles}},
        {"sprites", {}, {SetSprites}},
        {"interface", {}, {SetInterface}},
        {"plain scene", {}, LightingEffects(), true},
    };
    return stages;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600, width = 540, height = 960, location = 0, effects = 1, fixedStep = 0, breakdown = 0, graphics = 1,
        lighting = 1;
    std::string screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--frames") frames = std::atoi(value.c_str());
        else if (flag == "--window") std::sscanf(value.c_str(), "%dx%d", &width, &height);
        else if (flag == "--location") location = std::atoi(value.c_str());
        else if (flag == "--effects") effects = std::atoi(value.c_str());  // 0: only what the run spawns
        else if (flag == "--screenshot") screenshot = value;
        else if (flag == "--fixed-step") fixedStep = std::atoi(value.c_str());
        else if (flag == "--breakdown") breakdown = std::atoi(value.c_str());
        else if (flag == "--graphics") graphics = std::atoi(value.c_str()) != 0;
        else if (flag == "--lighting") lighting = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    std::random_device rd;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dl-bench-render-" + std::to_string(rd()));
    auto prefs = std::make_unique<eng::Prefs>(dir);
    std::optional<eng::ServiceScope> installed(std::in_place, eng::ServiceSlots{.prefs = prefs.get()});
    dl::SaveLib::Configure(dl::SaveSettings{});

    dl::DataPlayer::dataPlayer = benchrecord::ReturningPlayer(25, location);  // every location open

    int code = 0;
    {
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
        host->Attach(world);
        eng::SceneManager scenes(world);
        dl::RegisterGameScene(scenes, {});
        scenes.LoadScene(dl::kGameSceneIndex);
        auto runFrame = [&] {
            if (!fixedStep) return host->RunFrame(world);
            host->PumpEvents(world);
            host->BeginFrame();
            world.Frame(1.0 / 60.0);
            host->Present();
        };
        // The opening sequence and its frame-rate probe, until Play takes a tap
        // (it takes longer in frames when they come faster or at a fixed step).
        std::string why;
        int opening = 0;
        for (;; ++opening) {
            runFrame();
            if (opening >= 150 && eng::EventSystem::current()->TapByName("StartGame", &why)) break;
            if (opening > 1800) {
                std::fprintf(stderr, "can't start a run: %s\n", why.c_str());
                return 1;
            }
        }
        eng::Graphics& g = eng::Services::graphics();
        int frame = 0;
        auto step = [&](int count) {
            for (int i = 0; i < count; ++i, ++frame) {
                HoldTheRun(world, frame, effects != 0);
                // The chosen graphics level, whatever the start-up's probe chose; the renderer unpaced.
                dl::SettingsScreen::ApplyGraphicsLevel(graphics);
                g.quality.vSyncCount = 0;
                g.quality.targetFrameRate = -1;
                runFrame();
            }
        };
        step(600);  // take-off, then the track fills at speed
        benchrender::PrintHost();

        if (breakdown) {
            // The frame configurations in turn: the whole frame, then each stage's base and base + stage off.
            std::vector<std::vector<Switch>> configs = {{}};
            std::vector<std::pair<std::size_t, std::size_t>> pairs;
            auto index = [&](const std::vector<Switch>& c) {
                const auto at = std::find(configs.begin(), configs.end(), c);
                if (at != configs.end()) return static_cast<std::size_t>(at - configs.begin());
                configs.push_back(c);
                return configs.size() - 1;
            };
            for (const Stage& st : Stages()) pairs.emplace_back(index(st.base), index(st.off));
            std::vector<std::vector<double>> ms(configs.size());
            for (int i = 0; i < frames; ++i) {
                const std::size_t k = static_cast<std::size_t>(i) % configs.size();
                for (Switch s : configs[k]) s(world, false);
                glFinish();
                const auto t0 = std::chrono::steady_clock::now();
                step(1);
                glFinish();
                ms[k].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                for (Switch s : configs[k]) s(world, true);
            }
            std::printf("frame stages at %dx%d (target %dx%d), each the median of %d frames, timed from an idle "
                        "renderer to a finished frame:\n  %-14s %6.2f ms\n",
                        host->width(), host->height(), host->lastFrame().targetWidth, host->lastFrame().targetHeight,
                        frames / static_cast<int>(configs.size()), "whole frame", Median(ms[0]));
            for (std::size_t k = 0; k < pairs.size(); ++k) {
                const double second = Median(ms[pairs[k].second]);
                const double cost = Stages()[k].whole ? second : Median(ms[pairs[k].first]) - second;
                std::printf("  %-14s %6.2f ms\n", Stages()[k].name, cost);
            }
        } else {
            if (!lighting)
                for (Switch s : LightingEffects()) s(world, false);
            const benchrender::RateTimer timer;
            step(frames);
            timer.Print(frames, *host, g);
            timer.PrintThreads();
            if (!screenshot.empty() && !host->Screenshot(screenshot, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                code = 1;
            }
        }
        host->Detach(world);
    }
    installed.reset();
    prefs.reset();
    dl::DataPlayer::dataPlayer.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}
