/*
 * Turns the root of the tuning file into the bot's between-flight settings, refusing a negative
 * continue count but accepting zero.
 */
#include "game/bot/BotLoopTuning.h"

namespace dl {

BotLoopTuning BotLoopTuning::Load() { return FromNode(DataFile::Open(kFile).root()); }

BotLoopTuning BotLoopTuning::FromNode(const DataNode& root) {
    BotLoopTuning t;
    t.paidContinues = root.Int("paidContinues");
    if (t.paidContinues < 0) root.Fail("paidContinues", "must not be negative");
    t.claimX2 = root.Bool("claimX2");
    return t;
}

} // namespace dl
