/*
 * Fills the bot's flight, skill and loop settings from JSON nodes. Each Load opens its type's
 * kFile and picks the node: "flight", a named entry of "skills", or the root itself. FromNode then
 * does the reading and range checks, so a node obtained another way meets the same rules.
 */
#include "game/bot/BotTuning.h"

namespace dl {

BotFlightTuning BotFlightTuning::Load() { return FromNode(DataFile::Open(kFile).root().Object("flight")); }

BotFlightTuning BotFlightTuning::FromNode(const DataNode& bot) {
    BotFlightTuning t;
    t.dangerDepth = bot.Float("dangerDepth");
    t.crystalDepth = bot.Float("crystalDepth");
    t.jumpDepth = bot.Float("jumpDepth");
    t.shotDepth = bot.Float("shotDepth");
    t.reactionSeconds = bot.Float("reactionSeconds");
    t.refillEnergy = bot.Int("refillEnergy");
    t.lobbyWaitSeconds = bot.Float("lobbyWaitSeconds");
    t.maxRunSeconds = bot.Float("maxRunSeconds");
    return t;
}

// An empty name returns the default skill without opening the file.
BotSkill BotSkill::Load(std::string_view name) {
    if (name.empty()) return BotSkill{};
    return FromNode(DataFile::Open(kFile).root().Object("skills").Object(name));
}

BotSkill BotSkill::FromNode(const DataNode& profile) {
    BotSkill s;
    s.reactionSeconds = profile.Float("reactionSeconds");
    if (s.reactionSeconds < 0.0f) profile.Fail("reactionSeconds", "must not be negative");
    s.wrongLaneChance = profile.Float("wrongLaneChance");
    // Both ends pass: 0 never picks a wrong lane, 1 does on every move.
    if (s.wrongLaneChance < 0.0f || s.wrongLaneChance > 1.0f) profile.Fail("wrongLaneChance", "must be from 0 to 1");
    s.collectSkill = profile.Float("collectSkill");
    if (s.collectSkill < 0.0f || s.collectSkill > 1.0f) profile.Fail("collectSkill", "must be from 0 to 1");
    s.sightDepth = profile.Float("sightDepth");
    // Unlike the two fractions above, 0 is refused: sight scales the look-ahead depths, so 0.5
    // halves them and 0 would leave nothing visible.
    if (s.sightDepth <= 0.0f || s.sightDepth > 1.0f) profile.Fail("sightDepth", "must be above 0 and at most 1");
    s.avoidsRocket = profile.Bool("avoidsRocket");
    return s;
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
