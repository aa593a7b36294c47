#pragma once
// OnlineManeger — the static backend session: seasons, the online record and
// the leaderboard calls. What the director reads is here now; the calls are
// filled in with the backend session and the leaderboard.
//
//   if (dl::OnlineManeger::timeToEndSession <= 0) ...
//   gm->StartCoroutine(dl::OnlineManeger::IESESON());
#include <cstdint>

#include "engine/core/Routine.h"

namespace dl {

class OnlineManeger {
public:
    static inline std::int32_t CurrentSeson = 0;
    static inline double timeToEndSession = 0.0;
    static inline std::int32_t positionInLeaderboard = 0;

    // Filled in with the backend session: stores the online record when the app pauses.
    static void SaveApperiance() {}
    // Filled in with the backend session: refreshes the season number and its end.
    static eng::Routine IESESON() { co_return; }
    // Filled in with the leaderboard: posts a distance.
    static void SendLeaderboard(std::int32_t /*score*/) {}
    // Filled in with the leaderboard: asks for the top list.
    static void GetLeaderboard() {}
};

} // namespace dl
