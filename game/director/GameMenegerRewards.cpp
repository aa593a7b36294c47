// GameMeneger: the dragon chest, the daily reward cycle and the season
// reward. Each pay-out changes the whole record in one call (crystals,
// boosters, the hatched eggs' cards, the level or cycle or season moving on)
// and writes it at once; the popups, the egg reveals and the chest's burst
// follow, so leaving the scene or the app in the middle of them loses
// nothing and pays nothing twice.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/online/OnlineManeger.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/EggInventory.h"
#include "game/progression/FormatString.h"
#include "game/progression/Rewards.h"
#include "game/screens/ChestScreen.h"
#include "game/screens/DailyScreen.h"
#include "game/screens/Screens.h"

namespace dl {

namespace {

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

constexpr int kLevelRow = 117;                 // "LEVEL "
constexpr int kCrystalsKind = 1, kMagnetsKind = 8, kRocketsKind = 9, kX2Kind = 10;
constexpr double kSeasonAskSeconds = 10.0;     // real time between two own-place requests

} // namespace

// ---- the dragon chest -------------------------------------------------------------------

void GameMeneger::ChestUpdate() {
    DataPlayer* rec = Record();
    if (!rec) return;
    if (rec->ChestLevel <= 0) rec->ChestLevel = 1;
    const ChestPrize prize = ChestPrize::ForLevel(rec->ChestLevel);
    const int stars = std::clamp(static_cast<int>(rec->ChestStarts), 0, prize.stars);
    if (ChestScreen* c = chest.get())
        c->ShowChest(prize.level, stars, prize.stars, LangManager::localizator.UI[kLevelRow],
                     FormatString::NumberString(prize.crystals));
}

void GameMeneger::OpenChest() {
    DataPlayer* rec = Record();
    if (!rec) return;
    const ChestPrize prize = ChestPrize::ForLevel(rec->ChestLevel);
    if (rec->ChestStarts < prize.stars) return;
    // The record first, all of it: crystals, the boosters of one kind, the
    // next level (stars beyond the need are lost), then the eggs' cards.
    const int kinds[3] = {kMagnetsKind, kRocketsKind, kX2Kind};
    const int booster = kinds[Rng().Range(0, 3)];
    rec->Dimonds += prize.crystals;
    rec->ChestLevel = prize.nextLevel;
    rec->ChestStarts = 0;
    if (EggInventory* eggs = eggInventory.get()) eggs->OpenManyEggs(prize.eggs);  // cards now, reveals after
    GiveBeautifulResorse(booster, prize.boosters);  // the grant and its popup
    SaveLib::SaveNow();
    UpdateGUI();
    if (ChestScreen* c = chest.get()) c->Opened();
}

// ---- the daily reward ---------------------------------------------------------------------

void GameMeneger::DayRewardUpdate() {
    DataPlayer* rec = Record();
    if (!rec) return;
    DailyCycle::Settle(*rec);
    const bool claimable = DailyCycle::Claimable(*rec);
    if (DailyScreen* d = daily.get()) {
        d->ShowCycle(rec->LastDay, claimable);
        if (claimable && rec->FirstStudy) d->Open();
        SetText(d->TimeDayReward, FormatString::TimeString(std::max(0.0, rec->timeDayReward)));
    }
    if (HeaderScreen* h = header.get()) Show(h->DayRewardNote, claimable);
}

void GameMeneger::TapDayReward(int id) {
    DataPlayer* rec = Record();
    if (!rec) return;
    if (id == 10) {
        for (int day = 1; day <= DailyCycle::kDays; ++day) TapDayReward(day);
        return;
    }
    // A reward left waiting too long restarts the cycle before it is paid.
    DailyCycle::Settle(*rec);
    if (!DailyCycle::Claimable(*rec) || id != rec->LastDay + 1) return;
    DayRewardTake(id);
    DailyCycle::Advance(*rec, id);
    SaveLib::SaveNow();
    DayRewardUpdate();
}

void GameMeneger::DayRewardTake(int day) {
    const DailyPrize prize = DailyPrize::ForDay(day);
    EggInventory* eggs = eggInventory.get();
    switch (prize.kind) {
    case DailyPrize::Kind::Crystals:
    case DailyPrize::Kind::Rockets:
    case DailyPrize::Kind::X2:
        if (prize.count > 0) GiveBeautifulResorse(prize.resource, prize.count);
        break;
    case DailyPrize::Kind::Egg:
        // A single hatch refuses while another reveal runs: the egg then
        // joins a sequence of its own rather than being lost.
        if (eggs && !eggs->m && !eggs->many) eggs->OpenEgg(EggInventory::EggGiveRandom());
        else if (eggs) eggs->OpenManyEggs(1);
        break;
    case DailyPrize::Kind::Eggs:
        if (eggs) eggs->OpenManyEggs(prize.count);
        break;
    }
    if (DailyScreen* d = daily.get()) d->Close();
}

// ---- the season reward --------------------------------------------------------------------

bool GameMeneger::SeasonRewardDue() const {
    const DataPlayer* rec = Record();
    return rec && rec->lastSeson > 0 && rec->lastSeson < OnlineManeger::CurrentSeson;
}

std::optional<int> GameMeneger::SettledSeasonPlace() const {
    const DataPlayer* rec = Record();
    if (!rec || !SeasonRewardDue()) return std::nullopt;
    // The board of the season being settled is the one named by lastSeson;
    // an answer for any other board, or none, pays nothing.
    // The answer must also come from a request made after the season ended:
    // a place read while it still ran is not its final one.
    const std::string board = OnlineManeger::StatisticName(OnlineManeger::CurrentSeson, rec->lastSeson);
    if (OnlineManeger::positionStatistic != board || seasonPlaceFor_ != rec->lastSeson || seasonPlaceRequest_ == 0 ||
        OnlineManeger::positionAnswered < seasonPlaceRequest_)
        return std::nullopt;
    return OnlineManeger::positionInLeaderboard;
}

void GameMeneger::GiveSesonReward() {
    const double now = eng::Time::realtimeSinceStartup();
    const bool mayAsk = now - seasonAskedAt_ >= kSeasonAskSeconds && !OnlineManeger::positionPending;
    if (!SeasonRewardDue()) {
        // The running season's clock reached 0, but the next season is not
        // counted yet: count it again on the network clock; the reward is
        // offered once the newer season is known.
        Show(TakeRewButton, false);
        if (mayAsk) {
            seasonAskedAt_ = now;
            StartCoroutine(OnlineManeger::IESESON());
        }
        return;
    }
    const DataPlayer* rec = Record();
    const bool fresh = rec && seasonPlaceFor_ != rec->lastSeson;  // first seen over: ask at once
    const bool placeKnown = !fresh && SettledSeasonPlace().has_value();
    Show(TakeRewButton, placeKnown);
    if (placeKnown || !rec || (!fresh && !mayAsk)) return;
    seasonAskedAt_ = now;
    seasonPlaceFor_ = rec->lastSeson;
    if (OnlineManeger::GetUserPosit()) seasonPlaceRequest_ = OnlineManeger::positionRequests;
}

void GameMeneger::TapTakeSesonReward() {
    DataPlayer* rec = Record();
    if (!rec) return;
    Show(TakeRewButton, false);
    const std::optional<int> place = SettledSeasonPlace();
    if (!place) return;  // nothing to settle, or the place is not known for it: nothing paid, nothing settled
    const SeasonPrize prize = SeasonPrize::ForPlace(*place);
    rec->Dimonds += prize.crystals;
    rec->RocketCount += prize.boosters;
    rec->X2Count += prize.boosters;
    rec->MagniteCount += prize.boosters;
    rec->lastSeson = OnlineManeger::CurrentSeson;
    if (prize.eggs > 0)
        if (EggInventory* eggs = eggInventory.get()) eggs->OpenManyEggs(prize.eggs);
    SaveLib::SaveNow();
    // The place read belongs to the settled board; the new season's comes with the refresh.
    OnlineManeger::positionStatistic.clear();
    StartCoroutine(OnlineManeger::IESESON());
    StartCoroutine(LeaderboardUpdate());
    UpdateGUI();
    if (prize.crystals > 0 && reward) reward->Open(kCrystalsKind, prize.crystals);  // shows what came
    if (musicController) musicController->PlaySFX(0, 1.0f);
}

} // namespace dl
