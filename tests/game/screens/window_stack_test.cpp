// The game's windows on the canvas's window stack: the keys reach the top
// window first, no run starts under a modal one, and a screen reports to
// whoever connected its signals (no director needed).
#include "RunEndFixture.h"

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/WindowStack.h"
#include "game/scenes/LobbyKeys.h"
#include "game/screens/UiKit.h"

namespace {

using runendtest::RunEndTest;
using Names = std::vector<std::string>;

TEST_F(RunEndTest, EnterAnswersTheWindowOpenedLastAndTheOneUnderItNext) {
    rec().Xp = 315;  // level 4
    gm->GiveXp(0);
    gm->GiveBeautifulResorse(1, 500);  // the popup over the level-up window
    EXPECT_EQ(screens.windows->OpenNames(), (Names{"LevelUpWindow", "Beat"}));
    EXPECT_GT(gm->Beat()->transform()->GetSiblingIndex(), gm->LevelUpWindow()->transform()->GetSiblingIndex())
        << "the top window is the one drawn on top";

    world.Advance(1.6);  // both locks are over
    Key(eng::Key::Enter);
    EXPECT_FALSE(Shown(gm->Beat()));
    EXPECT_TRUE(Shown(gm->LevelUpWindow())) << "one key, one window";
    Key(eng::Key::Enter);
    EXPECT_FALSE(Shown(gm->LevelUpWindow()));
    EXPECT_EQ(screens.windows->Top(), nullptr);
}

TEST_F(RunEndTest, EscapeOnALobbyWindowLeavesItOpenAndPausesNothing) {
    gm->BuyItem("Energy", "Buy?", 10, 1, nullptr, 2);
    Key(eng::Key::Escape);
    EXPECT_TRUE(Shown(gm->WindowBuy())) << "Escape is not a window's key unless it says so";
    EXPECT_FALSE(screens.panels->paused());
}

TEST_F(RunEndTest, EscapeInARunWithAWindowOpenPausesNothing) {
    StartRun();
    gm->BuyItem("Energy", "Buy?", 10, 1, nullptr, 2);  // a window without a key of its own
    Key(eng::Key::Escape);
    EXPECT_FALSE(screens.panels->paused()) << "the window keeps the key";
    EXPECT_TRUE(Shown(gm->WindowBuy()));
    Tap("CloseWindowBuy");
    Key(eng::Key::Escape);
    EXPECT_TRUE(screens.panels->paused()) << "no window: Escape pauses";
}

TEST_F(RunEndTest, SpaceStartsNoRunWhileAModalWindowIsOpen) {
    // A Play button drawn above every window, so only the stack keeps Space from it.
    eng::Button* play = dl::ui::Btn(world, "StartGame", canvas, "", {0.5f, 0.5f}, {0, 0}, {300, 200}, eng::Color::white,
                                    [g = eng::Ref<dl::GameMeneger>(gm)] {
                                        if (g) g->StartGame();
                                    });
    ASSERT_NE(play, nullptr);
    canvas->AddComponent<dl::LobbyKeys>()->gm = gm;
    rec().Energy = 10;
    gm->BuyItem("Energy", "Buy?", 10, 1, nullptr, 2);
    Key(eng::Key::Space);
    EXPECT_TRUE(gm->MainMenu);
    EXPECT_EQ(static_cast<int>(rec().Energy), 10);

    Tap("CloseWindowBuy");
    Key(eng::Key::Space);
    EXPECT_FALSE(gm->MainMenu) << "no window: Space presses Play";
}

TEST_F(RunEndTest, APurchaseScreenReportsToItsOwnSignals) {
    dl::PurchaseScreen* shop = dl::PurchaseScreen::Build(world, canvas, canvas, nullptr);
    int lacking = 0, bought = 0;
    std::vector<int> given;
    shop->onLacking = [&] { ++lacking; };
    shop->onBought = [&] { ++bought; };
    rec().Dimonds = 100;
    shop->Open("Rockets", "Buy?", 150, 3, [&](int id, dl::SafeInt n) { given = {id, static_cast<int>(n)}; }, 9);
    EXPECT_EQ(shop->countText->color, eng::Color::red);
    shop->Confirm();
    EXPECT_EQ(lacking, 1);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 100);

    rec().Dimonds = 200;
    shop->Confirm();
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 50);
    EXPECT_EQ(given, (std::vector<int>{9, 3}));
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(screens.windows->Registered(shop->WindowBuy)) << "built without a stack";
}

} // namespace
