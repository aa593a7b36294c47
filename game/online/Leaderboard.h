#pragma once
// LeaderboardList — one row of the lobby's rating page (name, level, score,
// position, medal). Present now, filled in with the leaderboard screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace dl {

class LeaderboardList : public eng::Component {
public:
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> RecordText;
    eng::Ref<eng::Text> Position;
    std::vector<eng::Ref<eng::GameObject>> FirstIcons;

    // Filled in with the leaderboard screen: a top-list row.
    void UpdateList(int /*position*/, const std::string& /*names*/, int /*score*/) {}
    // Filled in with the leaderboard screen: the player's own row.
    void UpdateList(int /*position*/, int /*level*/, const std::string& /*names*/, int /*score*/) {}
};

} // namespace dl
