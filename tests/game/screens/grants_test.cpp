// The resource grant with its popup, and the crystal purchase window.
#include "RunEndFixture.h"

namespace {

using runendtest::RunEndTest;

TEST(GrantIcons, TheIconAndBackgroundFollowTheKindAndAmount) {
    struct Row {
        int idRes, count, icon, material;
    };
    // The rows sit on both sides of the amount limits, which are inclusive: 10000 crystals still
    // give icon 0 and 10001 gives icon 1, and 1100000 is the last amount with icon 4. Past the top
    // limit the icon is -1 while the material keeps its value, as for kind 2 at 101. Kind 4 is the
    // reverse: it has an icon but material -1.
    const Row rows[] = {
        {1, 10000, 0, 0},  {1, 10001, 1, 0},  {1, 25001, 2, 0}, {1, 195000, 3, 0}, {1, 1100000, 4, 0},
        {1, 1100001, -1, 0}, {2, 10, 5, 1},   {2, 35, 6, 1},    {2, 100, 7, 2},    {2, 101, -1, 1},
        {3, 36, 7, 3},     {4, 1, 4, -1},     {8, 10, 8, 3},    {9, 10, 9, 4},     {10, 10, 10, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.idRes) + " x " + std::to_string(r.count));
        EXPECT_EQ(dl::GameMeneger::ResourceIconIndex(r.idRes, r.count), r.icon);
        EXPECT_EQ(dl::GameMeneger::ResourceMaterialIndex(r.idRes, r.count), r.material);
    }
}

TEST_F(RunEndTest, GrantsAddToTheirCounterAndShowThePopup) {
    rec().Dimonds = 1;
    rec().Energy = 1;
    rec().MagniteCount = rec().RocketCount = rec().X2Count = 1;
    const struct {
        int idRes;
        dl::SafeInt* counter;
    } kinds[] = {{1, &rec().Dimonds}, {2, &rec().Energy}, {8, &rec().MagniteCount}, {9, &rec().RocketCount},
                 {10, &rec().X2Count}};
    // Each counter starts at 1, so 101 proves that the grant adds and doesn't overwrite. The popup
    // isn't closed between rounds, so the last grant of the loop is still showing when the next
    // one comes.
    for (const auto& k : kinds) {
        gm->GiveBeautifulResorse(k.idRes, 100);
        EXPECT_EQ(static_cast<int>(*k.counter), 101) << k.idRes;
    }
    gm->GiveBeautifulResorse(5, 7);  // a popup only
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 101);
    EXPECT_TRUE(Shown(gm->Beat()));
    EXPECT_EQ(gm->reward->CountResorce->text, "7");
    // Counting the active icons catches one left on by an earlier grant, which the check of icon 5
    // alone would miss.
    int shown = 0;
    for (const auto& icon : gm->reward->idResSprite) shown += icon->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);  // the grant before it replaced
    EXPECT_TRUE(gm->reward->idResSprite[5]->activeSelf());
    EXPECT_EQ(gm->reward->BgRes->material, "reward_background_0");
}

TEST_F(RunEndTest, ThePopupStaysHalfASecondBeforeItCanBeClosed) {
    gm->GiveBeautifulResorse(1, 10001);
    EXPECT_TRUE(gm->reward->idResSprite[1]->activeSelf());
    // 0.4 seconds is inside the lock, so the tap is ignored. The next 0.2 bring the total to 0.6,
    // past the half second, and the same tap closes the popup.
    world.Advance(0.4);
    Tap("OffBeat");
    EXPECT_TRUE(Shown(gm->Beat()));
    world.Advance(0.2);
    Tap("OffBeat");
    EXPECT_FALSE(Shown(gm->Beat()));
}

TEST_F(RunEndTest, APurchaseTakesItsPriceOnlyWhenThereAreCrystalsEnough) {
    int calls = 0;
    // The checks in here run only if the purchase goes through, so the tests of the call count are
    // what prove that it did, or didn't.
    auto callback = [&calls](int id, dl::SafeInt count) {
        ++calls;
        EXPECT_EQ(id, 4);
        EXPECT_EQ(static_cast<int>(count), 12);
    };
    // One crystal short of 2500: the window still opens, with the balance in red, and the refused
    // tap leaves it open with nothing taken.
    rec().Dimonds = 2499;
    gm->BuyItem("Title", "Question?", 2500, 12, callback, 4);
    EXPECT_EQ(gm->purchase->countText->color, eng::Color::red);
    Tap("IETapBuy");
    EXPECT_TRUE(Shown(gm->WindowBuy()));
    EXPECT_EQ(gm->note->NTText->text, "Lacking crystals");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 2499);

    // A balance equal to the price is enough. The refused window is still up, so this call also
    // has to turn the red balance white again.
    rec().Dimonds = 2500;
    gm->BuyItem("Title", "Question?", 2500, 12, callback, 4);
    EXPECT_EQ(gm->purchase->countText->color, eng::Color::white);
    Tap("IETapBuy");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 0);
    EXPECT_FALSE(Shown(gm->WindowBuy()));
    world.Frames(1);  // the frame ends: the marked record is written
    EXPECT_EQ(static_cast<int>(dl::SaveLib::ReadSave()->Dimonds), 0);
}

TEST_F(RunEndTest, ANewPurchaseReplacesThePendingOne) {
    // 5000 would cover both prices, so the 2000 left at the end shows that only B's 3000 was
    // charged and A was dropped without payment.
    rec().Dimonds = 5000;
    int first = 0, second = 0;
    gm->BuyItem("A", "a?", 1000, 1, [&first](int, dl::SafeInt) { ++first; }, 1);
    gm->BuyItem("B", "b?", 3000, 2, [&second](int, dl::SafeInt) { ++second; }, 2);
    EXPECT_EQ(gm->purchase->BuyNameText->text, "B");
    gm->IETapBuy();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 2000);
}

} // namespace
