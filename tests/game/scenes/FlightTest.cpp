// From the lobby into the air: the guided run of a first-time player with its
// three frozen prompts, and a returning player's paid run.
#include "tests/game/scenes/SceneFixture.h"

#include "engine/core/Time.h"
#include "game/combat/PlayerController.h"

namespace scenetest {
namespace {

class Flight : public SceneFixture {
protected:
    dl::PlayerController& pc() { return *gm().playerController; }
    float timeScale() { return world->time().timeScale; }
    bool Hint(int i) { return gm().startrocks[static_cast<std::size_t>(i)]->activeSelf(); }
};

TEST_F(Flight, GuidedRunWaitsAtEachPromptForItsMove) {
    Enter();
    Open();
    Tap("TpTx");
    EXPECT_EQ(record().Energy, 31) << "the guided run sets 32 energy and pays its 1";
    EXPECT_FALSE(Visible("TpTx"));
    gm().StartStudy();  // a second press starts nothing
    EXPECT_EQ(record().Energy, 31);

    // 1. After 3 s of real time the game freezes for a left swipe.
    Advance(3.2);
    ASSERT_EQ(timeScale(), 0.0f);
    ASSERT_TRUE(gm().mv1);
    EXPECT_TRUE(Hint(4));
    EXPECT_FALSE(gm().spawnObject_STUDY) << "obstacles and power-ups come with the first prompt";
    Swipe(300, 0);   // right: ignored
    Swipe(0, 300);   // up: ignored
    Advance(1.0);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(pc().currentTransform, 3);
    Swipe(-300, 0);
    EXPECT_EQ(pc().currentTransform, 2);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(Hint(4));

    // 2. Two seconds of game time later: a right swipe.
    Advance(1.8);
    EXPECT_FALSE(gm().mv2);
    Advance(0.4);
    ASSERT_TRUE(gm().mv2);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(Hint(5));
    Swipe(-300, 0);
    EXPECT_EQ(pc().currentTransform, 2);
    Swipe(300, 0);
    EXPECT_EQ(pc().currentTransform, 3);
    EXPECT_FALSE(Hint(5));

    // 3. An upward swipe, which jumps.
    Advance(3.1);
    ASSERT_TRUE(gm().mv3);
    EXPECT_TRUE(Hint(6));
    Swipe(0, 300);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(pc().isJump);

    // Then free flight with enemies and the note that says so.
    Advance(2.2);
    EXPECT_TRUE(gm().normMove);
    EXPECT_FALSE(gm().spawnEnemy_STUDY);
    EXPECT_EQ(Notes(), std::vector<std::string>{"Excellent"});
    EXPECT_TRUE(gm().spawnobjects);
    EXPECT_GT(static_cast<float>(gm().distance), 0.0f);
}

TEST_F(Flight, ReturningPlayerPaysTakesOffAndFlies) {
    MakeReturningPlayer(5);
    Enter();
    Open();
    EXPECT_TRUE(gm().MainMenu);
    // Space in the lobby presses Play, as the mouse would.
    world->PostInput(eng::InputEvent::KeyDown(eng::Key::Space));
    Advance(0.05);
    world->PostInput(eng::InputEvent::KeyUp(eng::Key::Space));
    EXPECT_EQ(record().Energy, 4);
    EXPECT_FALSE(gm().MainMenu);
    Advance(3.0);
    EXPECT_TRUE(gm().spawnobjects);
    EXPECT_TRUE(pc().isMove) << "the take-off is over and the flight controls are up";
    EXPECT_TRUE(Visible("TouchArea"));
    EXPECT_GT(static_cast<float>(gm().HealthDragon), 0.0f) << "the leading card's health";
    const float before = gm().distance;
    Advance(2.0);
    EXPECT_GT(static_cast<float>(gm().distance), before);
    EXPECT_GT(dl::PlayerController::SpeedJobects, 1.0f);
    // The keys steer through the same input as the swipes.
    world->PostInput(eng::InputEvent::KeyDown(eng::Key::Left));
    Advance(0.05);
    world->PostInput(eng::InputEvent::KeyUp(eng::Key::Left));
    EXPECT_EQ(pc().currentTransform, 2);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(Flight, TooLittleEnergyShowsTheNoteAndSpendsNothing) {
    MakeReturningPlayer(2);
    record().SecondDragon = record().ThirdDragon = true;
    Enter();
    Open();
    Tap("StartGame");
    Advance(0.1);
    EXPECT_EQ(record().Energy, 2);
    EXPECT_TRUE(gm().MainMenu);
    EXPECT_EQ(Notes(), std::vector<std::string>{"Lack Of Energy"});
    EXPECT_EQ(gm().sp->currentPage(), 0) << "the shop opens";
}

} // namespace
} // namespace scenetest
