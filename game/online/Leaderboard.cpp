/*
 * Fills one row of the rating page in two steps. Top or Own first turns the raw values into a
 * LeaderboardRowView, then Show puts that view on the texts and medal icons, or destroys the row.
 * Both UpdateList forms end in Show, which skips references that are not set.
 */
#include "game/online/Leaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace dl {
namespace {

// Place 0, the own row without an entry, gets no medal, just like 4 and above.
int MedalFor(int place) { return place >= 1 && place <= 3 ? place : 0; }

std::string LevelShown(const std::string& level) { return level.empty() || level == "0" ? "1" : level; }

} // namespace

LeaderboardRowView LeaderboardRowView::Top(int position, const std::string& names, const std::string& score) {
    LeaderboardRowView v;
    v.place = position + 1;
    v.medal = MedalFor(v.place);
    v.score = score;
    if (names.empty()) {
        v.removed = true;
        return v;
    }
    // "Ragnar@7" splits into "Ragnar" and "7". Without an "@", find gives npos and substr(0, npos)
    // keeps the whole name.
    const auto at = names.find('@');
    v.name = names.substr(0, at);
    v.level = LevelShown(at == std::string::npos ? std::string() : names.substr(at + 1));
    return v;
}

LeaderboardRowView LeaderboardRowView::Own(int position, int level, const std::string& names, const std::string& score) {
    LeaderboardRowView v;
    v.place = position;
    v.medal = MedalFor(v.place);
    v.name = names;
    v.level = LevelShown(std::to_string(level));
    v.score = score;
    return v;
}

void LeaderboardList::UpdateList(int position, const std::string& names, const std::string& score) {
    Show(LeaderboardRowView::Top(position, names, score));
}

void LeaderboardList::UpdateList(int position, int level, const std::string& names, const std::string& score) {
    Show(LeaderboardRowView::Own(position, level, names, score));
}

void LeaderboardList::Show(const LeaderboardRowView& v) {
    if (v.removed) {
        eng::Destroy(gameObject());
        return;
    }
    // FirstIcons[0] belongs to place 1. Medal 0 matches no icon, so all of them are switched off
    // and the place number shows instead.
    for (std::size_t i = 0; i < FirstIcons.size(); ++i)
        if (FirstIcons[i]) FirstIcons[i]->SetActive(static_cast<int>(i) + 1 == v.medal);
    if (Position) {
        Position->text = std::to_string(v.place);
        Position->gameObject()->SetActive(v.medal == 0);
    }
    if (nameText) nameText->text = v.name;
    if (LevelText) LevelText->text = v.level;
    if (RecordText) RecordText->text = v.score;
}

} // namespace dl
