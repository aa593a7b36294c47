/*
 * Turns run events into progress on the record's missions and achievements. Connect subscribes
 * Apply to the events; for each one, Apply walks the rule table from top to bottom and hands every
 * matching rule to one of the two MissonGUI counter operations. No state is kept here: the counts
 * live in the record's entries, so an event that arrives while there is no live record leaves no
 * trace.
 */
#include "game/missions/MissionCounters.h"

#include "game/missions/MissonGUI.h"

namespace dl {

namespace {

using Ev = RunEventKind;
using Pw = PowerUpKind;
using Op = MissionCounterRule::Op;
using Amount = MissionCounterRule::Amount;
namespace C = MissionCounter;

// One event may match several rows. A RunEnded with amount 1200 sets FlightDistance to 1200 and
// adds 1200 to TotalDistance, while a kill adds 1 to both Kills and FlightKills. Restart rows pass
// over entries already at their plain goal.
constexpr MissionCounterRule kRules[] = {
    // A run starts: the per-flight counters restart, one more flight.
    {{Ev::RunStarted, Pw::None}, Op::Restart, C::FlightDistance, Amount::Zero},
    {{Ev::RunStarted, Pw::None}, Op::Restart, C::FlightKills, Amount::Zero},
    {{Ev::RunStarted, Pw::None}, Op::Add, C::Flights, Amount::One},
    // The run's report at the claim.
    {{Ev::RunEnded, Pw::None}, Op::Restart, C::FlightDistance, Amount::Event},
    {{Ev::RunEnded, Pw::None}, Op::Add, C::TotalDistance, Amount::Event},
    // The results.
    {{Ev::RecordBeaten, Pw::None}, Op::Add, C::Records, Amount::One},
    {{Ev::CrystalsBanked, Pw::None}, Op::Add, C::Crystals, Amount::Event},
    // Pickups (the magnet counts for nothing).
    {{Ev::PowerUpTaken, Pw::Shield}, Op::Add, C::ShieldsTaken, Amount::One},
    {{Ev::PowerUpTaken, Pw::Rocket}, Op::Add, C::RocketsTaken, Amount::One},
    {{Ev::PowerUpTaken, Pw::X2}, Op::Add, C::X2Taken, Amount::One},
    {{Ev::PowerUpTaken, Pw::Rage}, Op::Add, C::RagesTaken, Amount::One},
    {{Ev::PowerUpTaken, Pw::Invisibility}, Op::Add, C::InvisibilitiesTaken, Amount::One},
    // Fighting.
    {{Ev::ShotFired, Pw::None}, Op::Add, C::Fireballs, Amount::One},
    {{Ev::EnemyDamaged, Pw::None}, Op::Add, C::DamageDealt, Amount::Event},
    {{Ev::EnemyKilled, Pw::None}, Op::Add, C::Kills, Amount::One},
    {{Ev::EnemyKilled, Pw::None}, Op::Add, C::FlightKills, Amount::One},
    {{Ev::AbilityUsed, Pw::None}, Op::Add, C::AbilitiesUsed, Amount::One},
    // The lobby.
    {{Ev::EggsOpened, Pw::None}, Op::Add, C::EggsOpened, Amount::Event},
    {{Ev::CardUpgraded, Pw::None}, Op::Add, C::CardUpgrades, Amount::One},
};

int AmountOf(const MissionCounterRule& r, const RunEvent& e) {
    switch (r.amount) {
    case Amount::One: return 1;
    case Amount::Zero: return 0;
    case Amount::Event: return e.amount;
    }
    return 0;
}

} // namespace

std::span<const MissionCounterRule> MissionCounters::Rules() { return kRules; }

void MissionCounters::Apply(const RunEvent& event) {
    for (const MissionCounterRule& r : kRules) {
        // The loop goes on after a match, because later rows may name the same event.
        if (!r.on.Matches(event)) continue;
        if (r.op == Op::Add) MissonGUI::ParametrChange(r.counter, AmountOf(r, event));
        else MissonGUI::ParametrZeroChange(r.counter, AmountOf(r, event));
    }
}

// The caller must keep the returned subscription, as it stands for the link to Apply.
RunEvents::Subscription MissionCounters::Connect() { return RunEvents::Subscribe(&MissionCounters::Apply); }

} // namespace dl
