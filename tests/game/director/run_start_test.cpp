// Starting a run: its energy cost, the "Lack Of Energy" path, the fade into
// the flight controls, and the run-start boosters.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/ui/PageView.h"
#include "game/screens/NoteScreen.h"

namespace {

// Covers the start of a run from StartGame to the flight controls, and the stored boosters offered
// at its beginning. StartGame either takes the energy and leaves the main menu, or refuses, shows
// a note and moves the pager to the shop. SetUp supplies the note screen and the EnegryMinus
// object, whose visibility tells the tests that energy was spent. Timed parts, such as the fade
// and the booster offer, are checked by advancing the world between expectations.
class RunStart : public directortest::DirectorTest {
protected:
    eng::Text* note = nullptr;

    void SetUp() override {
        DirectorTest::SetUp();
        auto* screen = world.CreateObject("Note")->AddComponent<dl::NoteScreen>();
        note = world.CreateObject("NTText")->AddComponent<eng::Text>();
        screen->NTText = note;
        gm->note = screen;
        gm->EnegryMinus = world.CreateObject("EnegryMinus");
        gm->EnegryMinus->SetActive(false);
    }
};

TEST_F(RunStart, CostsOnePlusOnePerExtraSeat) {
    struct Case {
        bool second, third;
        int energy;
        bool starts;
        int energyAfter;
    };
    // The cost is 1 plus 1 for each extra seat taken. With both seats it is 3, so 7 leaves 4,
    // while 2 is refused and stays 2: a refusal takes nothing.
    const Case cases[] = {
        {false, false, 1, true, 0}, {false, false, 0, false, 0}, {true, false, 2, true, 0},
        {true, false, 1, false, 1}, {true, true, 2, false, 2},   {true, true, 3, true, 0},
        {true, true, 7, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seats " << c.second << c.third << " energy " << c.energy);
        gm->SecondDragon = c.second;
        gm->ThirdDragon = c.third;
        // The cases share one director, so whatever the previous case changed is put back first.
        // Otherwise an old message or a menu already left would be read as this case's result.
        gm->MainMenu = true;
        gm->note->nt = false;
        note->text.clear();
        rec().Energy = c.energy;

        gm->StartGame();

        EXPECT_EQ(rec().Energy, c.energyAfter);
        EXPECT_EQ(gm->MainMenu, !c.starts);
        EXPECT_EQ(note->text, c.starts ? "" : "Lack Of Energy");
        EXPECT_EQ(gm->EnegryMinus->activeSelf(), c.starts);
        gm->EnegryMinus->SetActive(false);
        // What was spent is in the save once the frame ends.
        if (c.starts) {
            // The save isn't read straight after StartGame, because the write is only due by the
            // end of the frame.
            world.Frames(1);
            EXPECT_EQ(dl::SaveLib::ReadSave()->Energy, c.energyAfter);
        }
    }
}

TEST_F(RunStart, LackOfEnergyOpensTheShopAtTheBottomOfItsList) {
    // The main pager with three pages, showing page 2 (the lobby).
    eng::GameObject* pager = world.CreateObject("Pager");
    auto* pv = pager->AddComponent<eng::PageView>();
    eng::GameObject* pages = world.CreateObject("Pages", pager->transform());
    pv->content = pages->AddComponent<eng::RectTransform>();
    for (int i = 0; i < 3; ++i) world.CreateObject("Page", pages->transform())->AddComponent<eng::RectTransform>();
    // Starting away from page 0 makes the later check mean something. That check runs without
    // advancing the world, so the page number has to change within the call.
    pv->JumpToPage(2);
    gm->sp = pv;
    rec().Energy = 0;

    gm->StartGame();
    EXPECT_EQ(pv->currentPage(), 0);
    EXPECT_TRUE(gm->MainMenu);
    EXPECT_FALSE(dl::PlayerController::isDead);
}

TEST_F(RunStart, FadeHandsTouchesToTheFlightControls) {
    auto* menu = world.CreateObject("Menu")->AddComponent<eng::CanvasGroup>();
    auto* controls = world.CreateObject("Controls")->AddComponent<eng::CanvasGroup>();
    controls->alpha = 0.0f;
    controls->blocksRaycasts = false;
    gm->menuGroup = menu;
    gm->ControlGroup = controls;
    rec().Energy = 5;
    gm->StartGame();

    // The menu stops taking touches before any time passes, so it can't be tapped again while it
    // fades.
    EXPECT_FALSE(menu->blocksRaycasts);
    // This looks into the middle of the fade. At 0.4 seconds in total it must be over, with both
    // alphas exactly at their ends.
    world.Advance(0.1);
    EXPECT_GT(controls->alpha, 0.0f);
    EXPECT_LT(controls->alpha, 1.0f);
    world.Advance(0.3);
    EXPECT_EQ(controls->alpha, 1.0f);
    EXPECT_TRUE(controls->blocksRaycasts);
    EXPECT_EQ(menu->alpha, 0.0f);
    EXPECT_FALSE(gm->EnegryMinus->activeSelf());
}

TEST_F(RunStart, BoostersShowOnlyWhatIsStoredAndSpendOneEach) {
    gm->Stg = world.CreateObject("Stg");
    gm->S1 = world.CreateObject("S1");
    gm->S2 = world.CreateObject("S2");
    gm->S3 = world.CreateObject("S3");
    // The counts cover three situations: the last one of a kind, none at all, and several.
    rec().MagniteCount = 1;
    rec().RocketCount = 0;
    rec().X2Count = 3;

    gm->IeSeeByungObject();
    EXPECT_TRUE(gm->Stg->activeSelf());
    EXPECT_TRUE(gm->S1->activeSelf());
    EXPECT_FALSE(gm->S2->activeSelf());
    EXPECT_TRUE(gm->S3->activeSelf());

    // The numbers 1, 2 and 3 stand for magnet, rocket and x2, in the same order as the icons S1 to
    // S3.
    gm->UseBBBItem(2);  // no rockets: nothing happens
    EXPECT_FALSE(dl::PlayerController::Rocket);
    gm->UseBBBItem(1);
    EXPECT_EQ(rec().MagniteCount, 0);
    EXPECT_EQ(pc->MagniteDuration, 20.0f);
    EXPECT_FALSE(gm->S1->activeSelf());  // the last magnet is gone
    // A second use with nothing stored must leave the count at 0, not take it to -1.
    gm->UseBBBItem(1);
    EXPECT_EQ(rec().MagniteCount, 0);
    gm->UseBBBItem(3);
    EXPECT_EQ(rec().X2Count, 2);
    EXPECT_TRUE(pc->X2Score);
    // No booster has this number. Nothing is expected of the call except that it returns.
    gm->UseBBBItem(7);

    // The uses above took no world time, so 4.9 and then 5.1 seconds fall on either side of the
    // end of the offer.
    world.Advance(4.9);
    EXPECT_TRUE(gm->Stg->activeSelf());
    world.Advance(0.2);
    EXPECT_FALSE(gm->Stg->activeSelf());  // the offer lasts 5 s
}

} // namespace
