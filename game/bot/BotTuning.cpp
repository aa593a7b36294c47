#include "game/bot/BotTuning.h"

namespace dl {

BotFlightTuning BotFlightTuning::Load() { return FromNode(DataFile::Open(kFile).root().Object("flight")); }

BotFlightTuning BotFlightTuning::FromNode(const DataNode& bot) {
    BotFlightTuning t;
    t.dangerDepth = bot.Float("dangerDepth");
    t.crystalDepth = bot.Float("crystalDepth");
    t.jumpDepth = bot.Float("jumpDepth");
    t.reactionSeconds = bot.Float("reactionSeconds");
    t.refillEnergy = bot.Int("refillEnergy");
    t.lobbyWaitSeconds = bot.Float("lobbyWaitSeconds");
    t.maxRunSeconds = bot.Float("maxRunSeconds");
    return t;
}

BotLoopTuning BotLoopTuning::Load() { return FromNode(DataFile::Open(kFile).root()); }

BotLoopTuning BotLoopTuning::FromNode(const DataNode& root) {
    BotLoopTuning t;
    t.paidContinues = root.Int("paidContinues");
    if (t.paidContinues < 0) root.Fail("paidContinues", "must not be negative");
    t.claimX2 = root.Bool("claimX2");
    return t;
}

} // namespace dl
