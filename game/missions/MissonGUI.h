// API: stable
#pragma once
// MissonGUI — where gameplay reports mission progress: counters 0 to 16
// (0 crystals, 1 distance in one flight, 9 kills in one flight, 10 flights,
// 11 fireballs, 12 new records, 14 card upgrades, 15 damage dealt, 16
// abilities used, ...).
//
//   dl::MissonGUI::ParametrChange(10, 1);      // one more flight
//   dl::MissonGUI::ParametrZeroChange(1, 0);   // restart a per-flight counter
//
// Present now, filled in with the missions screen.
namespace dl {

class MissonGUI {
public:
    // Filled in with the missions screen: adds n to counter id.
    static void ParametrChange(int /*id*/, int /*n*/) {}
    // Filled in with the missions screen: sets counter id to n where not yet complete.
    static void ParametrZeroChange(int /*id*/, int /*n*/) {}
};

} // namespace dl
