// The dragon needs of the run's director only what RunDirector declares: a
// stand-in director flies a whole take-off, run and crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"
#include "game/record/DataPlayer.h"

namespace {

// Flies the dragon under a minimal director that logs the calls it gets, to show that
// PlayerController works through the RunDirector interface alone. The test builds a world by hand,
// with a trigger box on the dragon and five lanes, starts the move, advances time and drops a rock
// on the dragon. Shared values such as distance and spawnobjects are read from the director, while
// the order of events is read from its log.
class StandIn : public eng::Component, public dl::RunDirector {
public:
    std::vector<std::string> calls;
    long long shown = -1;

    dl::PlayerController* Dragon() const override { return nullptr; }
    dl::InventoryCrad* Squad() const override { return nullptr; }
    dl::CameraController* FollowCamera() const override { return nullptr; }
    eng::RoutineHandle RunRoutine(eng::Routine routine) override { return StartCoroutine(std::move(routine)); }
    void DragonDied() override { calls.push_back("died"); }
    void ContinueRun() override { calls.push_back("continue"); }
    void OfferBoosters() override { calls.push_back("boosters"); }
    void HideBoosters() override { calls.push_back("hide boosters"); }
    void StartDayCycle() override { calls.push_back("day cycle"); }
    void ShowDistance(long long metres, bool) override { shown = metres; }
    void ClearDistance() override { calls.push_back("clear distance"); }
    void ShowAbility(const dl::CardData&) override { calls.push_back("ability"); }
    void HideAbilityButton() override {}
    void ShowBlizzard(bool) override {}
    void FadeBlizzard(float) override {}
    void HideTutorialHint(int) override {}
};

TEST(StandInDirector, TakeOffFlightAndCrashGoThroughTheInterface) {
    // The player record is global. It is created before the world and released after the inner
    // block has destroyed the world, so it outlives the objects that may use it.
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    dl::DataPlayer::dataPlayer->FirstStudy = true;
    {
        eng::World world;
        dl::CombatLayers::Configure(world.physics());
        StandIn* director = world.CreateObject("Director")->AddComponent<StandIn>();
        eng::GameObject* dragon = world.CreateObject("Dragon");
        dragon->layer = dl::CombatLayers::Dragon;
        dragon->transform()->SetPosition({0.0f, 10.0f, 100.0f});
        auto* box = dragon->AddComponent<eng::BoxCollider>();
        box->size = {4.0f, 3.0f, 6.0f};
        box->isTrigger = true;
        auto* pc = dragon->AddComponent<dl::PlayerController>();
        pc->gameMeneger = director;
        pc->colliders = box;
        // Five lanes 8 units apart; the middle one, at x = 0, is where the dragon already stands.
        for (float x : {-16.0f, -8.0f, 0.0f, 8.0f, 16.0f}) {
            eng::GameObject* lane = world.CreateObject("Lane");
            lane->transform()->SetPosition({x, 10.0f, 100.0f});
            pc->T_Points.push_back(lane->transform());
        }
        pc->T0 = pc->T_Points[2];

        pc->StartMove();
        world.Advance(2.05);
        ASSERT_TRUE(pc->isMove);
        EXPECT_TRUE(director->spawnobjects);
        world.Advance(1.0);
        EXPECT_GT(static_cast<float>(director->distance), 10.0f);
        // Ties round to the even number, so 12.5 m would show as 12 and 13.5 m as 14.
        EXPECT_EQ(director->shown, eng::RoundHalfEven(static_cast<float>(director->distance)));

        eng::GameObject* rock = world.CreateObject("Rock");
        rock->layer = dl::CombatLayers::Obstacle;
        // Placed where the dragon is now, so the two boxes overlap at once.
        rock->transform()->SetPosition(pc->transform()->position());
        rock->AddComponent<eng::BoxCollider>()->size = {3.0f, 3.0f, 3.0f};
        world.Advance(0.05);
        EXPECT_TRUE(pc->isDead);
        EXPECT_FALSE(director->spawnobjects);
        // Compares the whole log, so an extra, absent or reordered call fails. The silent
        // overrides, such as HideAbilityButton, leave no entry.
        EXPECT_EQ(director->calls, (std::vector<std::string>{"clear distance", "day cycle", "boosters",
                                                             "hide boosters", "died"}));
    }
    dl::DataPlayer::dataPlayer.reset();
}

} // namespace
