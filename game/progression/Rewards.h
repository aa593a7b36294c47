#pragma once
// Rewards — the rules of the lobby's three reward sources, apart from any
// screen: the dragon chest by level, the seven-day daily cycle and the
// season reward by leaderboard place.
//
//   const dl::ChestPrize p = dl::ChestPrize::ForLevel(rec.ChestLevel);   // need 10·L, 500·L crystals, ...
//   dl::DailyCycle::Settle(rec);              // a claimable reward left too long restarts the cycle
//   if (dl::DailyCycle::Due(rec) == 3) ...    // day 3 may be claimed now
//   const dl::SeasonPrize s = dl::SeasonPrize::ForPlace(12);               // 50 eggs, 30000, 10 each
#include <cstdint>

#include "game/record/DataPlayer.h"

namespace dl {

// What a chest of level L needs and gives. Levels run 1..10 and then back to 1.
struct ChestPrize {
    static constexpr int kMaxLevel = 10;
    int level = 1;
    int stars = 10;      // 10·L stars fill it
    int crystals = 500;  // 500·L
    int boosters = 1;    // L boosters of one random kind
    int eggs = 1;        // L eggs of random kinds, opened at once
    int nextLevel = 2;   // L + 1, and 1 after 10

    // A level of 0 or less counts as 1.
    static ChestPrize ForLevel(int level);
};

// One day of the daily cycle.
struct DailyPrize {
    enum class Kind { Crystals, Egg, Eggs, Rockets, X2 };
    Kind kind = Kind::Crystals;
    int count = 0;
    int resource = 0;  // the grant's resource kind (1 crystals, 9 rockets, 10 x2); 0 for eggs

    // Days 1..7; any other day gives a prize of count 0.
    static DailyPrize ForDay(int day);
};

// The daily cycle on the record: LastDay is the number of days claimed in
// the cycle (0..6), timeDayReward the seconds until the next claim (0 or
// less: claimable now).
struct DailyCycle {
    static constexpr int kDays = 7;
    static constexpr double kWait = 86400.0;     // a claim starts this long a wait
    static constexpr double kMissed = -86000.0;  // below this the cycle restarts at day 1

    static bool Claimable(const DataPlayer& rec) { return rec.timeDayReward <= 0.0; }
    // Restarts the cycle when the reward has waited more than 86000 seconds
    // (or the count of days claimed lies outside 0..6).
    static void Settle(DataPlayer& rec);
    // The day (1..7) the next claim pays, with the restart already applied.
    static int Due(const DataPlayer& rec);
    // Moves the cycle on after day `day` was paid: LastDay + 1, or 0 after
    // day 7; the next claim waits 24 hours.
    static void Advance(DataPlayer& rec, int day);
};

// The season reward by the 1-based place on the season's board.
struct SeasonPrize {
    int eggs = 0;
    int crystals = 0;
    int boosters = 0;  // added to each of rockets, x2 boosters and magnets

    bool Pays() const { return eggs > 0 || crystals > 0 || boosters > 0; }
    // Place 0 (not on the board) and places above 1000 pay nothing.
    static SeasonPrize ForPlace(std::int64_t place);
};

} // namespace dl
