#pragma once
// LeaderboardList — one row of the lobby's rating page: place (or a medal for
// the first three), name, level and score.
//
//   row->UpdateList(entry.position, entry.displayName, std::to_string(entry.value));  // top list, position from 0
//   listMe->UpdateList(5, rec.Level, "Ragnar", "1200");                                 // own row, place from 1
//
// A top-list display name is "name@level" as this game writes it; a level
// part "0" shows as 1, and a name without "@" shows whole with level 1. An
// empty display name removes the row.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace dl {

// What one row shows, worked out from what it is given.
struct LeaderboardRowView {
    int place = 0;          // as shown: 1 for the first
    int medal = 0;          // 1..3 for the first three places, 0 for none
    std::string name;
    std::string level;
    std::string score;
    bool removed = false;   // an entry without a display name shows no row

    static LeaderboardRowView Top(int position, const std::string& names, const std::string& score);
    static LeaderboardRowView Own(int position, int level, const std::string& names, const std::string& score);
};

class LeaderboardList : public eng::Component {
public:
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> RecordText;
    eng::Ref<eng::Text> Position;
    std::vector<eng::Ref<eng::GameObject>> FirstIcons;

    // A top-list row: position counted from 0.
    void UpdateList(int position, const std::string& names, const std::string& score);
    // The player's own row: position counted from 1 (0: no entry).
    void UpdateList(int position, int level, const std::string& names, const std::string& score);

private:
    void Show(const LeaderboardRowView& view);
};

} // namespace dl
