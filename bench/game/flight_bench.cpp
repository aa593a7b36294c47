// The flight at peak load, headless, on the real game scene: a returning
// player at level 5 takes off, and once the run is under way the world is
// held at a speed factor above 4 with both enemy places filled, borders on
// both sides, crystal and power-up lines and shots in flight. Each iteration
// is one simulated 1/60 s frame including its fixed steps.
//
//   build/release/bin/bench_flight
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/services/Services.h"
#include "game/combat/PlayerController.h"
#include "game/record/DataPlayer.h"
#include "game/director/GameMeneger.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/scenes/GameScene.h"
#include "bench/game/ReturningPlayer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <optional>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPeakSpeed = 4.5f;

class PeakFlight {
public:
    // drawn: the world has a render hook (one that draws nothing), so the
    // run's visual-only work (RunLook) is done as in a window.
    explicit PeakFlight(bool drawn = false) {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("dl-bench-flight-" + std::to_string(rd()));
        eng::Services::graphics().Reset();
        prefs_ = std::make_unique<eng::Prefs>(dir_);
        installed_.emplace(eng::ServiceSlots{.prefs = prefs_.get()});
        dl::SaveLib::Configure(dl::SaveSettings{});

        dl::DataPlayer::dataPlayer = benchrecord::ReturningPlayer(5);  // level 5: two enemies a wave

        world_ = std::make_unique<eng::World>();
        if (drawn) world_->SetRenderHook([](eng::World&) {});
        scenes_ = std::make_unique<eng::SceneManager>(*world_);
        dl::RegisterGameScene(*scenes_, {});
        scenes_->LoadScene(dl::kGameSceneIndex);
        world_->Advance(5.0, kFrame); // the opening sequence
        std::string why;
        if (!eng::EventSystem::current()->TapByName("StartGame", &why))
            throw std::runtime_error("can't start a run: " + why);
        // Take-off, then let the track fill at peak speed.
        for (int i = 0; i < 60 * 20; ++i) Frame();
    }
    ~PeakFlight() {
        scenes_.reset();
        world_.reset();
        installed_.reset();
        prefs_.reset();
        dl::DataPlayer::dataPlayer.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // One frame with the run held at its peak: never dying, always fast.
    // Invulnerability keeps every contact (the dragon still collects and is
    // still shot at); only the damage is skipped.
    void Frame() {
        dl::GameMeneger& gm = *dl::GameMeneger::gm;
        if (!dragon_) dragon_ = world_->FindObjectOfType<dl::PlayerController>();
        if (dragon_) dragon_->Impossible = true;
        if (gm.spawnobjects) dl::PlayerController::SpeedJobects = kPeakSpeed;
        world_->Frame(kFrame);
    }

    std::size_t Spawned() const {
        const auto& container = dl::GameMeneger::ParentObjects;
        return container ? container->childCount() : 0;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::Prefs> prefs_;
    std::optional<eng::ServiceScope> installed_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::SceneManager> scenes_;
    eng::Ref<dl::PlayerController> dragon_;
};

void BM_PeakFlightFrame(benchmark::State& state) {
    PeakFlight flight(state.range(0) != 0);
    double enemies = 0, spawned = 0;
    for (auto _ : state) {
        flight.Frame();
        enemies += dl::PlayerController::EnemyCount();
        spawned += static_cast<double>(flight.Spawned());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["enemies"] = enemies / n;
    state.counters["spawned"] = spawned / n;
    state.counters["inRun"] = dl::GameMeneger::gm->spawnobjects ? 1 : 0;
}
// Arg 0: nothing draws (the bot's headless runs); 1: the run's effects are made too.
BENCHMARK(BM_PeakFlightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
