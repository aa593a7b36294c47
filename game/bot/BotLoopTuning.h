// API: stable
#pragma once
// BotLoopTuning — how the autoplay bot plays the loop around its flights,
// from data/tuning/bot.json: how many crystal continues it pays in a run and
// whether it claims the results through the x2 ad.
//
//   dl::BotLoopTuning loop = dl::BotLoopTuning::Load();   // throws DataError naming the field
//   bot->loop = loop;                                      // AutoPilot loads it itself in Awake
//
// Every field is required; the file says why each value is what it is.
#include <string_view>

#include "game/core/DataFile.h"

namespace dl {

struct BotLoopTuning {
    int paidContinues = 2;   // at most this many crystal continues a run (0: never)
    bool claimX2 = false;    // claim through the x2 ad when it is ready

    static constexpr std::string_view kFile = "tuning/bot.json";
    static BotLoopTuning Load();
    static BotLoopTuning FromNode(const DataNode& root);
};

} // namespace dl
