// API: stable
#pragma once
// AutoPilot — a bot that plays the game scene as a player would, for soak
// tests, balance reports and benchmarks (`dragonlanes --autoplay`).
//
//   auto* bot = world.CreateObject("AutoPilot")->AddComponent<dl::AutoPilot>();
//   bot->gm = director;  bot->pc = dragon;  bot->joystick = touchArea;
//   bot->tuning = dl::LobbyTuning::Load().bot;
//   bot->report = [](const std::string& line) { std::cout << line << '\n'; };
//
// In the lobby it waits until the opening sequence is over and taps the
// start button the player would tap: TpTx (the guided run) for a first-time
// player, StartGame otherwise. In flight it reads the track ahead the way a
// player sees it and makes its moves through the touch area's input code
// (JoystickRunner::OnKey), so the tutorial gating and inverted control apply
// to it as to a player: it leaves a lane with a rock closer than dangerDepth,
// prefers the free lane with the most crystals and power-ups, jumps a rock it
// can't steer around, answers each frozen prompt of the guided run with its
// move, and fires the ability as soon as the gauge is full.
//
// When the run is over (the death panel is up, or maxRunSeconds have passed)
// it reports one JSON line — {"run", "distance", "crystals", "pickups",
// "kills", "duration", "location", "guided"} — then readies the next run and
// reloads the game scene (the results screens come later). Readying: after a
// guided run it marks the tutorial done (standing in for the lobby steps),
// and it refills energy to refillEnergy when a run could not be paid.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/JoystickRunner.h"
#include "game/combat/PlayerController.h"
#include "game/core/GameMeneger.h"
#include "game/scenes/LobbyTuning.h"

namespace dl {

class AutoPilot : public eng::Component {
public:
    eng::Ref<GameMeneger> gm;
    eng::Ref<PlayerController> pc;
    eng::Ref<JoystickRunner> joystick;
    LobbyTuning::Bot tuning;
    std::function<void(const std::string&)> report;
    std::function<void()> runFinished;

    // Runs reported in this process (the count survives scene reloads).
    static inline int runsReported = 0;

    // What the bot has counted in the current run.
    struct RunStats {
        bool flying = false;
        bool guided = false;
        double startTime = 0.0;
        int pickups = 0;
        std::set<std::uint64_t> killed;
        float lastHealth = 0.0f;
        float lastBars[6] = {0, 0, 0, 0, 0, 0};
    };
    const RunStats& stats() const { return stats_; }

    // The lane (1..5) the bot would steer toward now, and whether it would jump.
    struct Decision {
        int lane = 3;
        bool jump = false;
    };
    Decision Decide() const;
    nlohmann::json ReportJson() const;

    void Update() override;

private:
    void InLobby();
    void InFlight();
    void Count();
    void EndRun(bool capped);
    bool Press(int key);   // eng::Key as int: through the touch area's input code
    float LaneX(int lane) const;

    RunStats stats_;
    double lobbySince_ = -1.0;
    double nextMove_ = 0.0;
    bool ended_ = false;
};

} // namespace dl
