#pragma once
// MissonGUI — one row of the missions page (a daily mission or an
// achievement), and the two operations on mission progress.
//
// Gameplay does not call the operations: it reports run events, which
// MissionCounters.h maps onto counters 0 to 16 (0 crystals, 1 distance in one
// flight, 2 distance in all, 9 kills in one flight, 10 flights, 11 fireballs,
// 12 new records, 13 eggs opened, 14 card upgrades, 15 damage dealt, 16
// abilities used, ...).
//
//   dl::MissonGUI::ParametrChange(10, 1);      // one more flight
//   dl::MissonGUI::ParametrZeroChange(1, 0);   // restart a per-flight counter
//
// A counter is not a number of its own: it is the progress of every daily
// mission and achievement of the live record that follows it. The two
// operations touch only the record (never the rows, which redraw at the next
// MissonManager::UpdateMisson), so they may be called at any time, also in a
// run; with no live record they do nothing.
//
// A row (made by MissonManager from its row template) shows `mis`:
//   row->mis = entry;  row->UpdateMissGUI();   // title, icons, count, bar, claim button
//   row->Claim();                              // the row's claim button
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/record/DataPlayer.h"

namespace dl {

class MissonManager;

class MissonGUI : public eng::Component {
public:
    // Shown instead of the count on an achievement at its last level, in every language.
    static constexpr const char* kFinished = "Завершено";

    MissonElement mis;
    eng::Ref<MissonManager> missonManager;
    eng::Ref<eng::Text> NameMisson, RewardCount, CurrentCount;
    eng::Ref<eng::Image> Icon, IconRewardItem, Tab;
    eng::Ref<eng::Slider> SliderProgress;
    eng::Ref<eng::GameObject> ClaimButton, Resorse;
    // The background's three looks (colours stand in for pictures).
    eng::Color Normal{0.18f, 0.14f, 0.26f, 0.92f};
    eng::Color Done{0.2f, 0.42f, 0.2f, 0.95f};
    eng::Color Max{0.35f, 0.3f, 0.12f, 0.95f};

    // Adds n to every entry following counter id; no upper bound.
    static void ParametrChange(int id, int n);
    // Sets every entry following counter id to n, except entries already at
    // or above their plain goal (parametrNeedCount, not multiplied): those keep
    // their count, so a finished per-flight goal stays finished.
    static void ParametrZeroChange(int id, int n);

    // The progress of the first entry following counter id in the record's
    // list of this row's kind; 0 when there is none.
    int Parametr(int id) const;
    // The row's goal: the plain goal, for an achievement times its multiplier.
    static std::int64_t Goal(const MissonElement& m);
    // The row's title: a mission's name; for an achievement the orange name
    // over "verb goal unit".
    static std::string Title(const MissonElement& m);

    void UpdateMissGUI();
    void Claim();
};

} // namespace dl
