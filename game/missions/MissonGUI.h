#pragma once
// MissonGUI — the two operations on mission progress. Gameplay does not call
// them: it reports run events, which MissionCounters.h maps onto counters 0 to 16
// (0 crystals, 1 distance in one flight, 2 distance in all, 9 kills in one
// flight, 10 flights, 11 fireballs, 12 new records, 13 eggs opened, 14 card
// upgrades, 15 damage dealt, 16 abilities used, ...).
//
//   dl::MissonGUI::ParametrChange(10, 1);      // one more flight
//   dl::MissonGUI::ParametrZeroChange(1, 0);   // restart a per-flight counter
//
// A counter is not a number of its own: it is the progress of every daily
// mission and achievement of the live record that follows it. The two
// operations touch only the record (never the rows, which redraw at the next
// MissonManager::UpdateMisson), so they may be called at any time, also in a
// run; with no live record they do nothing. The row widget itself is filled
// in with the missions screen.
namespace dl {

class MissonGUI {
public:
    // Adds n to every entry following counter id; no upper bound.
    static void ParametrChange(int id, int n);
    // Sets every entry following counter id to n, except entries already at
    // or above their plain goal (parametrNeedCount, not multiplied): those keep
    // their count, so a finished per-flight goal stays finished.
    static void ParametrZeroChange(int id, int n);
};

} // namespace dl
