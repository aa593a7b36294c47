#pragma once
// AutoPilot — a bot that plays the game scene as a player would, for soak
// tests, balance reports and benchmarks (`dragonlanes --autoplay`).
//
//   auto* bot = world.CreateObject("AutoPilot")->AddComponent<dl::AutoPilot>();
//   bot->gm = director;  bot->pc = dragon;  bot->joystick = touchArea;
//   bot->tuning = dl::BotFlightTuning::Load();
//   bot->report = [](const std::string& line) { std::cout << line << '\n'; };
//
// In the lobby it waits until the opening sequence is over and taps the
// start button the player would tap: TpTx (the guided run) for a first-time
// player, StartGame otherwise. In flight it reads the track ahead the way a
// player sees it and makes its moves through the touch area's input code
// (JoystickRunner::OnKey), so the tutorial gating and inverted control apply
// to it as to a player: it leaves a lane with a rock closer than dangerDepth
// (or an enemy's shot closer than shotDepth),
// prefers the free lane with the most crystals and power-ups, jumps a rock it
// can't steer around, answers each frozen prompt of the guided run with its
// move, and fires the ability as soon as the gauge is full.
//
// When the dragon falls for good it plays the run's end as a player would,
// by tapping the real buttons: on the death panel it pays a crystal continue
// ("ContineGameButton(false)") while it has paid fewer than
// loop.paidContinues in the run and the record's crystals cover the price,
// otherwise it lets the countdown run out; on the results it claims ("Pick
// up", or "x2 Pick Up" with loop.claimX2 when the x2 ad is ready, falling
// back to the plain claim when the ad closes without its reward); back in the
// lobby it closes the window stack's top window (the level-up window, the
// reward popup) by its dismiss button while one is open, and plays again. A run that passes maxRunSeconds is left through the pause
// panel (its crystals wait for the next results, as a player's would).
//
// How well it flies is its skill (BotSkill, a profile of the file's
// "skills"): it moves reactionSeconds after it first sees the need, a move
// goes the wrong way with wrongLaneChance, crystals weigh collectSkill in its
// lane choice, it sees sightDepth of the depths above, and with avoidsRocket
// it steers clear of the rocket. Its draws come
// from its own generator, seeded from the world's seed, so the game's own
// draws are the same as without a bot.
//
// With stopOnNoEnergy, a lobby whose energy can't pay the next run ends the
// bot's play instead of a refill: it reports {"stop": "energy", "energy",
// "level"} once and calls stopped.
//
// Once the lobby has settled after a run it reports one JSON line — {"run",
// "distance", "crystals", "pickups", "kills", "duration", "location",
// "guided", "continues", "continueCost", "banked", "xp", "egg", "x2",
// "levels", "levelCrystals", "falls": {"rock", "shots"}, "firstFall"} plus
// "spent", "rewardCrystals", "rewardCards" (what the lobby spent, and the
// crystals and hatched duplicates the chest and daily rewards gave, before
// the run) and "capped" for a cut run (firstFall: the flight's seconds until the first
// death panel, the whole flight when there was none) — where banked is
// the crystals the results and the claim put on the record, xp the
// experience they gave, and levels / levelCrystals the level-ups taken since
// the previous line. So over any number of runs the record's crystals are
// the starting ones plus every line's banked + levelCrystals + rewardCrystals
// - continueCost - spent.
// Readying the next run: after a guided run it marks the tutorial done
// (standing in for the lobby steps), and it refills energy to refillEnergy
// when a run could not be paid. The scene is never reloaded.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/bot/BotTuning.h"
#include "game/combat/JoystickRunner.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"
#include "game/director/GameMeneger.h"

namespace dl {

class AutoPilot : public eng::Component {
public:
    eng::Ref<GameMeneger> gm;
    eng::Ref<PlayerController> pc;
    eng::Ref<JoystickRunner> joystick;
    BotFlightTuning tuning;       // how it flies (data/tuning/bot.json "flight")
    BotLoopTuning loop;           // how it ends a run (data/tuning/bot.json, read in Awake)
    BotSkill skill;               // how well it flies (flawless unless a profile is set)
    bool stopOnNoEnergy = false;  // out of energy: stop playing instead of refilling
    std::function<void(const std::string&)> report;
    std::function<void()> runFinished;
    std::function<void()> stopped;  // with stopOnNoEnergy: energy can't pay a run

    // Runs reported in this process (the count survives scene loads).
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
        float distance = 0.0f;
        double duration = 0.0;      // of the flight, until the results or the exit
        std::int32_t crystals = 0;  // collected so far (with any carried from a run left by the pause)
        int continuesPaid = 0;
        int rockFalls = 0;          // death panels after a rock
        int shotFalls = 0;          // death panels after the health ran out
        double firstFall = 0.0;     // flight time at the first death panel
        std::int32_t continueCost = 0;
        bool capped = false;
    };
    // What the run's results and claim gave, and the level-ups since the last report.
    struct Banked {
        std::int32_t crystals = 0;
        std::int32_t xp = 0;
        bool egg = false;
        bool x2 = false;
        int levels = 0;
        std::int32_t levelCrystals = 0;
        std::int32_t spent = 0;        // crystals the lobby spent before the run (upgrades, places)
        std::int32_t rewardCrystals = 0;  // crystals the chest and the daily reward gave before the run
        std::int32_t rewardCards = 0;     // duplicates their eggs hatched
    };
    const RunStats& stats() const { return stats_; }

    // The lane (1..5) the bot would steer toward now, and whether it would jump.
    struct Decision {
        int lane = 3;
        bool jump = false;
    };
    Decision Decide() const;
    nlohmann::json ReportJson() const;

    void Awake() override;
    void Update() override;

private:
    enum class Phase { Lobby, Flight, Claim };
    void StartRun();
    void LobbyStudyStep();
    // One collection action before a run: hatch a ready seat, seat an egg,
    // upgrade a card, buy the second place. True when it acted (or waits).
    bool CollectionStep();
    std::int32_t lobbySpent_ = 0;
    // The shop: energy when a run can't be paid for, now and then a booster
    // pack while crystals pile up (one in kBoosterEvery lobby visits that can
    // afford one with the reserve kept). True when it bought.
    bool ShopStep();
    static constexpr int kBoosterEvery = 3;
    static constexpr std::int32_t kBoosterReserve = 20000;
    int boosterVisits_ = 0, boosterKind_ = 0;
    bool boosterUsed_ = false;  // a booster was switched on this run
    // The chest when full, today's daily reward: true when it took one.
    bool RewardsStep();
    std::int32_t lobbyRewardCrystals_ = 0, lobbyRewardCards_ = 0;
    void InLobby();
    void InFlight();
    void OnDeathPanel();
    void OnResults();
    void LeaveByPause();
    void InClaim();
    bool CloseLobbyWindows();
    void FinishRun();
    void Count();
    bool Tap(const char* name);
    bool Press(int key);   // eng::Key as int: through the touch area's input code
    float LaneX(int lane) const;
    struct Seen {
        std::uint32_t generation = 0;
        bool known = false;
        bool obstacle = false;
        bool shot = false;  // an enemy's
        const PowerUpObject* up = nullptr;
    };
    const Seen& Classify(const eng::GameObject& o) const;
    float PickupValue(int kind) const;

    RunStats stats_;
    Banked banked_;
    Phase phase_ = Phase::Lobby;
    int levelMark_ = -1;          // the record's level at the previous report
    double lobbySince_ = -1.0;
    double nextMove_ = 0.0;       // game time: the next steering move
    double nextTap_ = 0.0;        // real time: the next tap on a screen
    bool deathDecided_ = false;   // the death panel showing now has had its decision
    bool resultsSeen_ = false;
    bool x2Tried_ = false;
    bool plainClaimTapped_ = false;
    bool stoppedForEnergy_ = false;
    double needSince_ = -1.0;     // game time: when the move now wanted was first seen
    int plannedLane_ = 0;         // the lane a move under way is heading for (0: none)
    eng::Random rng_;             // the skill's draws (wrong lanes)
    mutable std::vector<Seen> seen_;  // spawned objects by their instance slot
};

} // namespace dl
