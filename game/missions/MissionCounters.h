#pragma once
// MissionCounters — what each run event does to the mission counters, in one
// table, and the subscription that applies it through MissonGUI.
//
//   RunEvents::Subscription link = dl::MissionCounters::Connect();   // the director, at creation
//
// Counter ids are the `parametrID` of the record's missions and achievements;
// their names are below. Counters 13 (eggs opened) and 14 (card upgrades)
// count the lobby's EggsOpened and CardUpgraded events.
#include <cstdint>
#include <span>

#include "game/events/RunEvents.h"

namespace dl {

namespace MissionCounter {
inline constexpr int Crystals = 0;           // crystals banked at the results
inline constexpr int FlightDistance = 1;     // distance in one flight
inline constexpr int TotalDistance = 2;      // distance in all flights
inline constexpr int RocketsTaken = 3;
inline constexpr int RagesTaken = 4;
inline constexpr int X2Taken = 5;
inline constexpr int InvisibilitiesTaken = 6;
inline constexpr int ShieldsTaken = 7;
inline constexpr int Kills = 8;              // enemies killed in all flights
inline constexpr int FlightKills = 9;        // enemies killed in one flight
inline constexpr int Flights = 10;
inline constexpr int Fireballs = 11;         // the dragon's shots
inline constexpr int Records = 12;           // new best distances
inline constexpr int EggsOpened = 13;
inline constexpr int CardUpgrades = 14;
inline constexpr int DamageDealt = 15;
inline constexpr int AbilitiesUsed = 16;
} // namespace MissionCounter

struct MissionCounterRule {
    enum class Op : std::uint8_t {
        Add,      // MissonGUI::ParametrChange(counter, n)
        Restart,  // MissonGUI::ParametrZeroChange(counter, n)
    };
    enum class Amount : std::uint8_t {
        One,    // n = 1
        Zero,   // n = 0
        Event,  // n = the event's amount
    };
    RunEventPattern on;
    Op op;
    int counter;
    Amount amount;
};

struct MissionCounters {
    // The rules in the order they apply to one event.
    static std::span<const MissionCounterRule> Rules();
    // Applies the rules that match `event` to the live record.
    static void Apply(const RunEvent& event);
    [[nodiscard]] static RunEvents::Subscription Connect();
};

} // namespace dl
