/*
 * Works out chest, daily and season rewards from plain numbers, leaving the granting to the
 * caller. The daily cycle lives in two record fields: Due picks the day, ForDay gives its prize
 * and Advance starts the next wait.
 */
#include "game/progression/Rewards.h"

namespace dl {

// Level 10 needs 100 stars, gives 5000 crystals and leads back to level 1.
ChestPrize ChestPrize::ForLevel(int level) {
    ChestPrize p;
    p.level = level <= 0 ? 1 : level;
    p.stars = 10 * p.level;
    p.crystals = 500 * p.level;
    p.boosters = p.level;
    p.eggs = p.level;
    p.nextLevel = p.level >= kMaxLevel ? 1 : p.level + 1;
    return p;
}

DailyPrize DailyPrize::ForDay(int day) {
    using K = DailyPrize::Kind;
    switch (day) {
    case 1: return {K::Crystals, 500, 1};
    case 2: return {K::Egg, 1, 0};
    case 3: return {K::Crystals, 1000, 1};
    case 4: return {K::Rockets, 3, 9};
    case 5: return {K::Crystals, 5000, 1};
    case 6: return {K::X2, 5, 10};
    case 7: return {K::Eggs, 10, 0};
    default: return {K::Crystals, 0, 0};
    }
}

// Leaves timeDayReward alone, so the reward stays claimable until Advance.
void DailyCycle::Settle(DataPlayer& rec) {
    // A count outside the cycle (a damaged record) would leave no day to claim.
    if (rec.timeDayReward < kMissed || rec.LastDay < 0 || rec.LastDay >= kDays) rec.LastDay = 0;
}

// Applies the same restart rules as Settle without writing to the record.
int DailyCycle::Due(const DataPlayer& rec) {
    if (rec.timeDayReward < kMissed) return 1;
    const int claimed = rec.LastDay;
    return claimed < 0 || claimed >= kDays ? 1 : claimed + 1;
}

void DailyCycle::Advance(DataPlayer& rec, int day) {
    rec.LastDay = day < kDays ? day : 0;
    rec.timeDayReward = kWait;
}

// Bands include both ends: place 10 gives 100 eggs, place 11 gives 50.
SeasonPrize SeasonPrize::ForPlace(std::int64_t p) {
    if (p == 1) return {500, 500000, 100};
    if (p == 2) return {250, 250000, 50};
    if (p == 3) return {150, 100000, 30};
    if (p >= 4 && p <= 10) return {100, 50000, 20};
    if (p >= 11 && p <= 50) return {50, 30000, 10};
    if (p >= 51 && p <= 100) return {25, 20000, 10};
    if (p >= 101 && p <= 500) return {15, 15000, 10};
    if (p >= 501 && p <= 1000) return {5, 10000, 5};
    return {};
}

} // namespace dl
