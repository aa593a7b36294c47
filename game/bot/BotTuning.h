#pragma once
// BotTuning — how the autoplay bot plays, from data/tuning/bot.json: how it
// judges the track in flight (BotFlightTuning) and how it plays the loop
// around its flights (BotLoopTuning): how many crystal continues it pays in a
// run and whether it claims the results through the x2 ad; and how skilled a
// player it stands in for (BotSkill, the file's "skills" profiles).
//
//   bot->tuning = dl::BotFlightTuning::Load();           // the scene builder
//   bot->skill = dl::BotSkill::Load("average");          // "new", "average", "good"; "" = flawless
//   dl::BotLoopTuning loop = dl::BotLoopTuning::Load();   // AutoPilot loads it itself in Awake
//
// Both throw DataError naming the field. Every field is required; the file
// says why each value is what it is.
#include <string_view>

#include "game/tuning/DataFile.h"

namespace dl {

struct BotFlightTuning {
    float dangerDepth = 150.0f;
    float crystalDepth = 260.0f;
    float jumpDepth = 40.0f;
    float shotDepth = 0.0f;
    float reactionSeconds = 0.12f;
    int refillEnergy = 30;
    float lobbyWaitSeconds = 1.5f;
    float maxRunSeconds = 900.0f;

    static constexpr std::string_view kFile = "tuning/bot.json";
    static BotFlightTuning Load();
    static BotFlightTuning FromNode(const DataNode& root);  // the file's "flight" object
};

// How well the bot plays, as a kind of player would. The flawless default
// (no profile) moves the moment it sees a need, never errs and goes for
// every crystal it sees.
struct BotSkill {
    float reactionSeconds = 0.0f;  // from seeing a need to move until the move
    float wrongLaneChance = 0.0f;  // chance that a move goes the wrong way (0..1)
    float collectSkill = 1.0f;     // how much crystals and power-ups weigh in its lane choice (0..1)
    float sightDepth = 1.0f;       // share of dangerDepth / crystalDepth it sees in time (0..1]
    bool avoidsRocket = false;     // steers clear of the rocket power-up

    static constexpr std::string_view kFile = "tuning/bot.json";
    // The profile `name` of the file's "skills"; an empty name is the
    // flawless default. An unknown name throws DataError.
    static BotSkill Load(std::string_view name);
    static BotSkill FromNode(const DataNode& profile);
};

struct BotLoopTuning {
    int paidContinues = 2;   // at most this many crystal continues a run (0: never)
    bool claimX2 = false;    // claim through the x2 ad when it is ready

    static constexpr std::string_view kFile = "tuning/bot.json";
    static BotLoopTuning Load();
    static BotLoopTuning FromNode(const DataNode& root);
};

} // namespace dl
