// The pause of a run, its resume countdown, the background pause and the keys.
#include "RunEndFixture.h"

namespace {

using runendtest::RunEndTest;

TEST_F(RunEndTest, PauseStopsTheGameAndTheResumeWaitsThreeSecondsOfRealTime) {
    StartRun();
    dl::PanelMeneger& p = *screens.panels;
    const double before = gm->distance;
    Tap("PauseActive(true)");
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(p.PausePanel));
    EXPECT_TRUE(Shown(gm->Blur));
    for (const auto& o : gm->OffWhenDie) EXPECT_FALSE(o->activeSelf());
    // The world's clock moves on while the time scale is 0, so a run that ignored the scale would
    // gain distance here.
    world.Advance(5.0);
    EXPECT_EQ(static_cast<double>(gm->distance), before);  // nothing moves while paused

    Tap("PauseActive(false)");
    EXPECT_FALSE(Shown(p.PausePanel));
    EXPECT_TRUE(Shown(p.waitpan));
    // 2.9 of the 3 seconds have passed, so the label is on its last number. Another 0.2 makes 3.1
    // and the game runs again.
    world.Advance(2.9);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);  // still counting down
    EXPECT_EQ(p.waitpan->transform()->Find("WaitCountdown")->gameObject()->GetComponent<eng::Text>()->text, "1");
    world.Advance(0.2);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(p.waitpan));
    EXPECT_TRUE(gm->OffWhenDie[1]->activeSelf());
}

TEST_F(RunEndTest, TheAbilityButtonReturnsAfterThePauseOnlyAboveAFullGauge) {
    StartRun();
    // The limit is strict: a gauge of exactly 1.0 leaves the button hidden and 1.01 brings it
    // back.
    for (float gauge : {1.0f, 1.01f}) {
        screens.panels->PauseActive(true);
        // The gauge is set while the run stands still, so the resume is the first to act on it.
        gm->floatSupers = gauge;
        screens.panels->PauseActive(false);
        // At the moment the time runs again (the run loop shows a full gauge's button itself later).
        ASSERT_TRUE(AdvanceUntil([&] { return eng::Time::timeScale() > 0.0f; }, 4.0));
        EXPECT_EQ(gm->SuperGame->activeSelf(), gauge > 1.0f) << gauge;
        gm->SuperGame->SetActive(false);
    }
}

TEST_F(RunEndTest, PausingAgainDuringTheCountdownKeepsTheGameStopped) {
    StartRun();
    screens.panels->PauseActive(true);
    screens.panels->PauseActive(false);
    // The second pause comes one second into the countdown. With the 3 seconds after it, 4 have
    // passed since the resume, so a countdown left running would have restarted time by now.
    world.Advance(1.0);
    screens.panels->PauseActive(true);
    world.Advance(3.0);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(screens.panels->PausePanel));
    EXPECT_FALSE(Shown(screens.panels->waitpan));
}

TEST_F(RunEndTest, GoingToTheBackgroundPausesARunButNotTheLobby) {
    // The lobby goes first, while no run exists: the same pause and return must leave the panel
    // hidden and the time scale at 1.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_FALSE(Shown(screens.panels->PausePanel));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    StartRun();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_TRUE(Shown(screens.panels->PausePanel));  // coming back doesn't resume by itself
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST_F(RunEndTest, EscPausesAndResumesARunAndEnterConfirmsTheFrontWindow) {
    Key(eng::Key::Escape);  // the lobby: nothing to pause
    EXPECT_FALSE(Shown(screens.panels->PausePanel));

    StartRun();
    Key(eng::Key::Escape);
    EXPECT_TRUE(Shown(screens.panels->PausePanel));
    // The same key now resumes, but through the countdown, hence the wait of 3.1 seconds before
    // time runs again.
    Key(eng::Key::Escape);
    EXPECT_TRUE(Shown(screens.panels->waitpan));
    world.Advance(3.1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    // Exactly the price of a run's first continue, so Enter on the death panel brings the balance
    // to 0.
    rec().Dimonds = 1000;
    Fall(100.0f, 0);
    Key(eng::Key::Escape);  // no pause on the death panel
    EXPECT_FALSE(Shown(screens.panels->PausePanel));
    Key(eng::Key::Enter);   // the paid continue
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 0);
    EXPECT_FALSE(gm->fillDead);

    // The wait outlasts the invulnerability that follows a continue, so the second fall counts.
    // Nobody pays this time, and after 4.2 seconds the death countdown has opened the results,
    // which makes them the window Enter confirms.
    world.Advance(4.5);
    Fall(100.0f, 0);
    world.Advance(4.2);
    ASSERT_TRUE(Shown(gm->EndPanel()));
    Key(eng::Key::Enter);  // "Pick up"
    EXPECT_TRUE(gm->claiming);
}

} // namespace
