// The run's keys act only where a touch would reach the flight controls: a
// window on top (the pause, the death panel) takes the keys first, and a
// key a window uses never reaches the run in the same press.
#include "tests/game/scenes/SceneFixture.h"

#include "game/combat/PlayerController.h"

namespace scenetest {
namespace {

class RunKeys : public SceneFixture {
protected:
    dl::PlayerController& pc() { return *gm().playerController; }
    void Key(eng::Key k) {
        world->PostInput(eng::InputEvent::KeyDown(k));
        Advance(1.0 / 60.0);
        world->PostInput(eng::InputEvent::KeyUp(k));
        Advance(1.0 / 60.0);
    }
    void Fly() {
        MakeReturningPlayer(5);
        Enter();
        Open();
        Tap("StartGame");
        Advance(3.0);
        ASSERT_TRUE(pc().isMove);
    }
    float Gauge() { return static_cast<float>(gm().floatSupers); }
    void FillGauge() { gm().floatSupers = 1.0f; }
};

TEST_F(RunKeys, ThePausedRunIgnoresEveryRunKey) {
    Fly();
    FillGauge();
    const int lane = pc().currentTransform;
    Key(eng::Key::Escape);
    ASSERT_TRUE(Visible("PausePanel"));
    for (eng::Key k : {eng::Key::Left, eng::Key::Right, eng::Key::A, eng::Key::Up, eng::Key::Space, eng::Key::E}) {
        Key(k);
        EXPECT_EQ(pc().currentTransform, lane) << eng::KeyName(k);
        EXPECT_FALSE(pc().isJump) << eng::KeyName(k);
        EXPECT_FLOAT_EQ(Gauge(), 1.0f) << eng::KeyName(k);
    }
}

TEST_F(RunKeys, EnterOnTheDeathPanelBuysTheContinueAndFiresNothing) {
    Fly();
    record().Dimonds = 5000;
    pc().DragonDeadVoid();
    Advance(1.5);
    ASSERT_TRUE(Visible("DiePanel"));
    FillGauge();
    Key(eng::Key::E);  // a fallen dragon fires nothing
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    Key(eng::Key::Left);
    Key(eng::Key::Enter);
    EXPECT_EQ(record().Dimonds, 4000) << "the continue was bought";
    EXPECT_FLOAT_EQ(Gauge(), 1.0f) << "the same Enter fired the ability";

    // Back in flight with no window up the keys are the run's again.
    Advance(1.0);
    ASSERT_FALSE(Visible("DiePanel"));
    ASSERT_FALSE(pc().isDead);
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    const int lane = pc().currentTransform;
    Key(eng::Key::Left);
    EXPECT_EQ(pc().currentTransform, lane - 1);
    Key(eng::Key::Enter);
    EXPECT_LT(Gauge(), 1.0f) << "Enter fires the ability in free flight";
}

} // namespace
} // namespace scenetest
