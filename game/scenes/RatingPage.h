#pragma once
// RatingPage — the lobby's rating page: the season's top 50 in a scroll
// view, the player's own row under it, and the cover shown while the board
// is unavailable (offline, no network time, a failed refresh).
//
//   dl::BuildRatingPage(w, gm, ratingPage);   // the game scene's lobby, once
//
// Names a script can look for: BlockLeadrs (the cover), BlockLeadrs2 (the
// board), LeaderboardContent (the rows, "LeaderRow"), LeaderboardMe (the own
// row, texts MePosition MeName MeLevel MeScore).
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace dl {

class GameMeneger;

void BuildRatingPage(eng::World& w, GameMeneger& gm, eng::GameObject* page);

} // namespace dl
