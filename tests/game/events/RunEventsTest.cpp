// The run events channel: delivery, handles, changes during a delivery; and
// the mission table applied to a live record.
#include "game/events/RunEvents.h"
#include "game/missions/MissionCounters.h"
#include "game/record/DataPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using dl::RunEvent;
using dl::RunEventKind;
using dl::RunEvents;

class RunEventsTest : public ::testing::Test {
protected:
    void SetUp() override { RunEvents::Clear(); }
    void TearDown() override {
        RunEvents::Clear();
        dl::DataPlayer::dataPlayer.reset();
    }
};

TEST_F(RunEventsTest, ListenersHearEventsInOrderUntilTheirHandleGoes) {
    std::vector<int> heard;
    auto first = RunEvents::Subscribe([&](const RunEvent& e) { heard.push_back(10 + e.amount); });
    {
        auto second = RunEvents::Subscribe([&](const RunEvent& e) { heard.push_back(20 + e.amount); });
        RunEvents::Emit({RunEventKind::ShotFired, 1});
        EXPECT_EQ(RunEvents::ListenerCount(), 2u);
    }
    RunEvents::Emit({RunEventKind::ShotFired, 2});
    EXPECT_EQ(heard, (std::vector<int>{11, 21, 12}));

    // A moved handle keeps the subscription; the moved-from one is empty.
    RunEvents::Subscription moved = std::move(first);
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(moved.active());
    RunEvents::Emit({RunEventKind::ShotFired, 3});
    moved.Release();
    RunEvents::Emit({RunEventKind::ShotFired, 4});
    EXPECT_EQ(heard, (std::vector<int>{11, 21, 12, 13}));
    EXPECT_EQ(RunEvents::ListenerCount(), 0u);
}

TEST_F(RunEventsTest, ChangesDuringADeliveryTakeEffectForLaterEvents) {
    std::vector<std::string> heard;
    std::optional<RunEvents::Subscription> late, victim;
    auto first = RunEvents::Subscribe([&](const RunEvent&) {
        heard.push_back("first");
        victim.reset();  // unsubscribes the listener after this one
        if (!late) late = RunEvents::Subscribe([&](const RunEvent&) { heard.push_back("late"); });
    });
    victim = RunEvents::Subscribe([&](const RunEvent&) { heard.push_back("victim"); });
    RunEvents::Subscription self;
    self = RunEvents::Subscribe([&](const RunEvent&) {
        heard.push_back("self");
        self.Release();  // a listener may drop itself while it runs
    });

    RunEvents::Emit({RunEventKind::EnemyKilled});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "self"}));
    heard.clear();
    RunEvents::Emit({RunEventKind::EnemyKilled});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST_F(RunEventsTest, ClearDropsEveryListenerAndLeavesTheHandlesEmpty) {
    int heard = 0;
    auto a = RunEvents::Subscribe([&](const RunEvent&) { ++heard; });
    auto b = RunEvents::Subscribe([&](const RunEvent&) { ++heard; });
    RunEvents::Clear();
    RunEvents::Emit({RunEventKind::RunStarted});
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(a.active());
    // A new subscription after the clear is not touched by the old handles going.
    auto c = RunEvents::Subscribe([&](const RunEvent&) { ++heard; });
    a.Release();
    b.Release();
    RunEvents::Emit({RunEventKind::RunStarted});
    EXPECT_EQ(heard, 1);
}

// A mission of the record following `counter`, `count` done of `need`.
dl::MissonElement Following(int counter, int count, int need = 1000) {
    dl::MissonElement m;
    m.parametrID = counter;
    m.parametrCurrentCount = count;
    m.parametrNeedCount = need;
    return m;
}

TEST_F(RunEventsTest, EachEventMovesItsMissionCountersByItsAmount) {
    namespace C = dl::MissionCounter;
    using dl::PowerUpKind;
    struct Case {
        RunEvent event;
        std::vector<std::pair<int, int>> after;  // counter -> count, from 5 each (others stay 5)
    };
    const Case cases[] = {
        {{RunEventKind::RunStarted}, {{C::FlightDistance, 0}, {C::FlightKills, 0}, {C::Flights, 6}}},
        {{RunEventKind::RunEnded, 412}, {{C::FlightDistance, 412}, {C::TotalDistance, 417}}},
        {{RunEventKind::RecordBeaten}, {{C::Records, 6}}},
        {{RunEventKind::CrystalsBanked, 45}, {{C::Crystals, 50}}},
        {{RunEventKind::PowerUpTaken, 1, PowerUpKind::Shield}, {{C::ShieldsTaken, 6}}},
        {{RunEventKind::PowerUpTaken, 1, PowerUpKind::Rocket}, {{C::RocketsTaken, 6}}},
        {{RunEventKind::PowerUpTaken, 1, PowerUpKind::X2}, {{C::X2Taken, 6}}},
        {{RunEventKind::PowerUpTaken, 1, PowerUpKind::Rage}, {{C::RagesTaken, 6}}},
        {{RunEventKind::PowerUpTaken, 1, PowerUpKind::Invisibility}, {{C::InvisibilitiesTaken, 6}}},
        {{RunEventKind::PowerUpTaken, 1, PowerUpKind::Magnet}, {}},
        {{RunEventKind::PowerUpStarted, 1, PowerUpKind::Shield}, {}},  // a continue's shield counts nothing
        {{RunEventKind::ShotFired}, {{C::Fireballs, 6}}},
        {{RunEventKind::EnemyDamaged, 30}, {{C::DamageDealt, 35}}},
        {{RunEventKind::EnemyKilled}, {{C::Kills, 6}, {C::FlightKills, 6}}},
        {{RunEventKind::AbilityUsed}, {{C::AbilitiesUsed, 6}}},
        {{RunEventKind::CrystalPicked}, {}},  // crystals count when banked
        {{RunEventKind::DamageTaken, 20}, {}},
    };
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    dl::DataPlayer& rec = *dl::DataPlayer::dataPlayer;
    auto link = dl::MissionCounters::Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << static_cast<int>(c.event.kind) << " power "
                                        << static_cast<int>(c.event.power));
        rec.missonElements.clear();
        rec.Achivments.clear();
        for (int id = 0; id <= 16; ++id) rec.missonElements.push_back(Following(id, 5));
        rec.Achivments.push_back(Following(C::Kills, 5));
        RunEvents::Emit(c.event);
        for (int id = 0; id <= 16; ++id) {
            int want = 5;
            for (const auto& [counter, count] : c.after)
                if (counter == id) want = count;
            EXPECT_EQ(rec.missonElements[static_cast<std::size_t>(id)].parametrCurrentCount, want) << "counter " << id;
        }
        // Achievements follow the same counters.
        const bool kills = c.event.kind == RunEventKind::EnemyKilled;
        EXPECT_EQ(rec.Achivments[0].parametrCurrentCount, kills ? 6 : 5);
    }
}

TEST_F(RunEventsTest, AFinishedPerFlightGoalKeepsItsCountWhenARunStarts) {
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    dl::DataPlayer& rec = *dl::DataPlayer::dataPlayer;
    rec.missonElements = {Following(dl::MissionCounter::FlightKills, 12, 10),
                          Following(dl::MissionCounter::FlightKills, 7, 10)};
    auto link = dl::MissionCounters::Connect();
    RunEvents::Emit({RunEventKind::RunStarted});
    EXPECT_EQ(rec.missonElements[0].parametrCurrentCount, 12);
    EXPECT_EQ(rec.missonElements[1].parametrCurrentCount, 0);
    // Without a live record nothing happens.
    dl::DataPlayer::dataPlayer.reset();
    RunEvents::Emit({RunEventKind::RunStarted});
}

} // namespace
