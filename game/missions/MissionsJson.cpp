/*
 * Takes a read-only JSON snapshot of the record's two mission lists, one object per entry in list
 * order.
 */
#include "game/missions/MissionsJson.h"

#include "game/missions/MissonGUI.h"

namespace dl {

namespace {

nlohmann::json Entries(const std::vector<MissonElement>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const MissonElement& m : list) {
        const std::int64_t goal = MissonGUI::Goal(m);
        // An achievement at its last level is not claimable even when its count reaches the goal
        // again. ClaimAchivment tests the same level and goal before it pays.
        const bool finished = m.Achivment && m.Level >= m.MaxLevel;
        out.push_back({{"id", m.UNIVERSAL_ID},
                       {"counter", m.parametrID},
                       {"progress", m.parametrCurrentCount},
                       {"goal", goal},
                       {"reward", m.rewardCount},
                       {"level", m.Level},
                       {"claimable", !finished && m.parametrCurrentCount >= goal}});
    }
    return out;
}

} // namespace

nlohmann::json MissionsJson(const DataPlayer& rec) {
    return {{"daily", Entries(rec.missonElements)}, {"achievements", Entries(rec.Achivments)}};
}

} // namespace dl
