// The death panel, the paid continue, the results and the exit from the pause.
#include "RunEndFixture.h"

namespace {

using runendtest::RunEndTest;

TEST_F(RunEndTest, PaidContinuesCost1000Then2000Then4000AndANewRunStartsAgainAt1000) {
    rec().Dimonds = 10000;
    StartRun();
    const int prices[] = {1000, 2000, 4000};
    int left = 10000;
    for (int price : prices) {
        Fall(300.0f, 0);
        EXPECT_EQ(gm->death->DimondBuyText->text, std::to_string(price));
        EXPECT_EQ(gm->death->DimondBuyText->color, eng::Color::white);
        Tap("ContineGameButton(false)");
        left -= price;
        EXPECT_EQ(static_cast<int>(rec().Dimonds), left);
        EXPECT_FALSE(gm->fillDead);
        EXPECT_FALSE(Shown(gm->DiePanel()));
        EXPECT_TRUE(gm->spawnobjects);  // the run goes on
        // The payment is on disk by the end of the frame.
        world.Frames(1);
        EXPECT_EQ(static_cast<int>(dl::SaveLib::ReadSave()->Dimonds), left);
        world.Advance(4.5);  // past the invulnerability of the continue
    }
    // 3000 left: 8000 is shown in red and tapping it does nothing.
    Fall(300.0f, 0);
    EXPECT_EQ(gm->death->DimondBuyText->text, "8000");
    EXPECT_EQ(gm->death->DimondBuyText->color, eng::Color::red);
    Tap("ContineGameButton(false)");
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 3000);
    EXPECT_TRUE(gm->fillDead);
    world.Advance(4.2);  // the countdown ends the run
    EXPECT_TRUE(Shown(gm->EndPanel()));
    Tap("ClaimReward(false)");
    FinishClaim();

    StartRun();
    Fall(300.0f, 0);
    EXPECT_EQ(gm->death->DimondBuyText->text, "1000");
}

TEST_F(RunEndTest, ThePauseButtonAndTheDistanceStayHiddenWhileThePanelsCoverTheRun) {
    rec().Dimonds = 5000;
    StartRun();
    eng::GameObject* pause = world.Find("PauseActive(true)");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(Shown(pause));
    Fall(300.0f, 0);
    EXPECT_FALSE(Shown(pause)) << "under the death panel";
    Tap("ContineGameButton(false)");
    EXPECT_TRUE(Shown(pause));
    world.Advance(4.5);
    Fall(300.0f, 0);
    world.Advance(4.2);
    ASSERT_TRUE(Shown(gm->EndPanel()));
    EXPECT_FALSE(Shown(pause)) << "under the results";
    world.Frames(2);
    EXPECT_FALSE(gm->OffWhenDie[0]->activeSelf()) << "the distance counter stays hidden under the results";
}

struct XpCase {
    float distance;
    int xp;
};

TEST_F(RunEndTest, ExperienceIsTheDistanceOver1425RoundedHalfToEven) {
    const XpCase cases[] = {{712.0f, 0}, {712.5f, 0}, {713.0f, 1}, {1425.0f, 1}, {2137.0f, 1}, {2137.5f, 2}, {2138.0f, 2}};
    for (const XpCase& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(dl::GameMeneger::RunXp(c.distance), c.xp);
        rec().Xp = 0;
        rec().needXp = 100000;
        gm->MainMenu = false;
        gm->distance = c.distance;
        gm->EndPanelVoid();
        EXPECT_EQ(static_cast<int>(rec().Xp), c.xp);
        EXPECT_EQ(static_cast<int>(gm->xppc), c.xp);
        EXPECT_EQ(Shown(gm->results->xPObj), c.xp > 0);
        EXPECT_EQ(gm->results->XpCollected->text, std::string("+").append(std::to_string(c.xp)).append(" XP"));
    }
}

TEST_F(RunEndTest, ExperienceOfTheResultsWaitsForTheLobby) {
    rec().Level = 0;  // a fresh record's first level needs 0, the next 25
    rec().needXp = 0;
    StartRun();
    Fall(1425.0f * 40.0f, 0);
    world.Advance(4.2);
    EXPECT_EQ(static_cast<int>(rec().Xp), 40);
    EXPECT_EQ(static_cast<int>(rec().Level), 0);
    EXPECT_FALSE(Shown(gm->LevelUpWindow()));
    Tap("ClaimReward(false)");
    FinishClaim();
    EXPECT_TRUE(gm->MainMenu);
    // One level as the lobby reopens (40 of 0 needed), the next (25) as the cover lifts.
    EXPECT_EQ(static_cast<int>(rec().Level), 2);
    EXPECT_EQ(static_cast<int>(rec().Xp), 15);
    EXPECT_TRUE(Shown(gm->LevelUpWindow()));
}

TEST_F(RunEndTest, OnlyADistanceStrictlyAboveTheBestIsANewRecord) {
    rec().Achivments = {Following(12, 5)};
    rec().Record = 500.0f;
    gm->distance = 500.0f;
    gm->EndPanelVoid();
    EXPECT_FALSE(Shown(gm->results->NewRecord));
    EXPECT_EQ(static_cast<float>(rec().Record), 500.0f);
    EXPECT_EQ(rec().Achivments[0].parametrCurrentCount, 0);

    gm->distance = 500.5f;
    gm->EndPanelVoid();
    EXPECT_TRUE(Shown(gm->results->NewRecord));
    EXPECT_EQ(static_cast<float>(rec().Record), 500.5f);
    EXPECT_EQ(rec().Achivments[0].parametrCurrentCount, 1);
    EXPECT_EQ(gm->results->DistanceEndText->text, "500m");  // 500.5 rounds to the even 500
}

TEST_F(RunEndTest, ResultsBankTheCrystalsOnceAndSaveTheRecord) {
    rec().missonElements = {Following(0, 1000)};
    rec().Dimonds = 7;
    gm->DiamondCollected = 45;
    gm->EndPanelVoid();
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 52);
    EXPECT_EQ(static_cast<int>(gm->cn), 45);
    EXPECT_EQ(static_cast<int>(gm->DiamondCollected), 0);
    EXPECT_EQ(gm->results->DimondCollectedText->text, "45");
    EXPECT_EQ(rec().missonElements[0].parametrCurrentCount, 45);
    world.Frames(1);  // the frame ends: the marked record is written
    EXPECT_EQ(static_cast<int>(dl::SaveLib::ReadSave()->Dimonds), 52);
}

TEST_F(RunEndTest, CrystalsLeftInARunExitedFromThePauseAreBankedByTheNextResults) {
    rec().Dimonds = 0;
    rec().Record = 10000.0f;
    StartRun();
    gm->DiamondCollected = 30;
    gm->distance = 900.0f;
    Tap("PauseActive(true)");
    Tap("ExitOnPlay");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->spawnobjects);
    EXPECT_FALSE(Shown(screens.panels->PausePanel));
    FinishClaim();
    // No results: nothing banked, no experience, no record, no egg.
    EXPECT_TRUE(gm->MainMenu);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 0);
    EXPECT_EQ(static_cast<int>(gm->DiamondCollected), 30);
    EXPECT_EQ(static_cast<int>(rec().Xp), 0);
    EXPECT_TRUE(rec().eggs.empty());
    EXPECT_EQ(static_cast<float>(gm->distance), 0.0f);  // reported and cleared by the claim

    StartRun();
    gm->DiamondCollected += 20;
    gm->distance = 100.0f;
    pc->DragonDeadVoid();
    world.Advance(4.2 + dl::GameMeneger::kDeathSlowSeconds);  // the slow fall, then the countdown
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 50);
    EXPECT_EQ(gm->results->DimondCollectedText->text, "50");
}

TEST_F(RunEndTest, TheTutorialRunEndsOneSecondAfterTheFallWithAnEggOfKind2AndNoExperience) {
    rec().FirstStudy = false;
    StartRun();
    Fall(3000.0f, 5);
    EXPECT_TRUE(Shown(gm->DiePanel()));
    EXPECT_FALSE(Shown(gm->DiePanel2()));  // no continue offered
    world.Advance(0.9);
    EXPECT_FALSE(Shown(gm->EndPanel()));
    world.Advance(0.2);
    EXPECT_TRUE(Shown(gm->EndPanel()));
    ASSERT_EQ(rec().eggs.size(), 1u);
    EXPECT_EQ(rec().eggs[0].UNIVERSAL_ID, 2);
    EXPECT_EQ(rec().eggs[0].NameEgg, 3);
    EXPECT_TRUE(Shown(gm->results->EggObj));
    EXPECT_EQ(gm->results->EggIcon->sprite, "egg_blue");
    EXPECT_EQ(static_cast<int>(rec().Xp), 0);
    EXPECT_FALSE(Shown(gm->results->xPObj));
    EXPECT_FALSE(gm->OffWhenDie[2]->activeSelf());
}

// The rows shown stack inside the window, one under the other and over the
// buttons, and the window is only as tall as they need.
TEST_F(RunEndTest, TheResultsWindowShrinksToTheRowsItShows) {
    dl::ResultsScreen& r = *gm->results;
    auto rect = [](eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform())->worldRect(); };
    float withEgg = 0.0f, withoutEgg = 0.0f;
    for (int i = 0; i < 60 && (withEgg == 0.0f || withoutEgg == 0.0f); ++i) {
        gm->EndPanelVoid();
        const eng::Rect window = rect(gm->EndPanel());
        float above = window.yMax();
        for (eng::GameObject* row : {r.DistanceEndText->gameObject(), r.NewRecord.get(), r.xPObj.get(), r.EggObj.get(),
                                     world.Find("ClaimReward(false)")}) {
            if (!row->activeSelf()) continue;
            const eng::Rect at = rect(row);
            EXPECT_LE(at.yMax(), above) << row->name << " overlaps the row above it";
            EXPECT_GE(at.yMin(), window.yMin()) << row->name << " sticks out of the window";
            above = at.yMin();
        }
        (r.EggObj->activeSelf() ? withEgg : withoutEgg) = window.height;
    }
    ASSERT_GT(withEgg, 0.0f);
    ASSERT_GT(withoutEgg, 0.0f);
    EXPECT_GT(withEgg - withoutEgg, 200.0f) << "the egg's place goes with it";
}

TEST_F(RunEndTest, ResultsGiveAnEggAboutOneRunInFour) {
    int withEgg = 0;
    for (int i = 0; i < 400; ++i) {
        const std::size_t before = rec().eggs.size();
        gm->EndPanelVoid();
        if (rec().eggs.size() > before) {
            ++withEgg;
            EXPECT_EQ(rec().eggs.back(), gm->egc);
            EXPECT_GE(gm->egc.UNIVERSAL_ID, 0);
            EXPECT_LT(gm->egc.UNIVERSAL_ID, 4);
        } else {
            EXPECT_EQ(gm->egc.NameEgg, 0);  // nothing to double
        }
    }
    EXPECT_GT(withEgg, 60);   // 24 in 100 of 400 is 96
    EXPECT_LT(withEgg, 135);
}

} // namespace

namespace runendtest {
namespace {

// Leaving a run from the pause stops the director's routines; the note's and
// the popups' locks end on their own time whatever stopped their routines.
TEST_F(RunEndTest, LocksClearWhenTheirRoutinesAreStoppedSoNotesShowAgainAfterLeavingARun) {
    StartRun();
    gm->NoteText("first");
    Tap("PauseActive(true)");
    Tap("ExitOnPlay");
    // Whatever stops the lock routines: the screens' own go as well.
    gm->note->StopAllCoroutines();
    gm->reward->StopAllCoroutines();
    FinishClaim();
    EXPECT_FALSE(gm->note->Standing());
    rec().Energy = 0;
    gm->StartGame();  // too little energy: the note
    EXPECT_TRUE(gm->note->Standing()) << "a note shows again in this scene";
    EXPECT_EQ(gm->note->NTText->text, dl::LangManager::localizator.UI[57]);

    gm->GiveBeautifulResorse(1, 10);
    gm->reward->StopAllCoroutines();  // its lock routine goes at once
    gm->reward->Close();
    EXPECT_TRUE(gm->reward->IsOpen()) << "still within the lock";
    world.Advance(dl::RewardScreen::kLock + 0.1);
    gm->reward->Close();
    EXPECT_FALSE(gm->reward->IsOpen());
}

} // namespace
} // namespace runendtest
