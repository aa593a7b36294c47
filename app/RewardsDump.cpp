#include "app/RewardsDump.h"

#include <algorithm>

#include "game/director/GameMeneger.h"
#include "game/online/OnlineManeger.h"
#include "game/progression/Rewards.h"
#include "game/record/DataPlayer.h"

namespace app {

nlohmann::json RewardsJson() {
    const dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    if (!rec) return nlohmann::json::object();
    const dl::ChestPrize chest = dl::ChestPrize::ForLevel(rec->ChestLevel);
    const int stars = rec->ChestStarts;
    const dl::GameMeneger* gm = dl::GameMeneger::gm;
    // The claim is offered once the newer season and the player's place on
    // the settled board are both known (the rating page's button shows).
    const bool seasonReady = gm && gm->SettledSeasonPlace().has_value();
    return {{"chest", {{"level", chest.level}, {"stars", std::clamp(stars, 0, chest.stars)}, {"full", stars >= chest.stars}}},
            {"daily",
             {{"dayDue", dl::DailyCycle::Due(*rec)}, {"secondsLeft", std::max(0.0, rec->timeDayReward)}}},
            {"season",
             {{"current", dl::OnlineManeger::CurrentSeson},
              {"lastSeson", rec->lastSeson},
              {"secondsLeft", std::max(0.0, dl::OnlineManeger::timeToEndSession)},
              {"rewardAvailable", seasonReady}}}};
}

}  // namespace app
