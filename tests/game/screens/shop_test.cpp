// The shop page's offers through the purchase window, the two packs earned by
// an ad (granted whole before anything is shown), and the review prompt at
// the first claimed run after the tutorial.
#include <numeric>
#include <set>

#include "RunEndFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/progression/ShopOffers.h"
#include "game/scenes/GameSceneParts.h"
#include "platform/review/DesktopReview.h"

namespace {

using runendtest::RunEndTest;

class Shop : public RunEndTest {
protected:
    std::unique_ptr<plat::DesktopReview> review;
    std::optional<eng::ServiceScope> installedReview;

    void SetUp() override {
        RunEndTest::SetUp();
        review = std::make_unique<plat::DesktopReview>(world, plat::DesktopReviewSettings{});
        installedReview.emplace(eng::ServiceSlots{.review = review.get()});
        // Every dragon in the record, so hatched eggs count as duplicates.
        rec().cards = dl::DataPlayer::FromCardMassive(dl::InventoryCrad::cardsDragonsUNIVERSALPREFAB);
        eggs->EgsssPrefab = dl::EggInventory::EggsStructPrefab;
        // The incubator's purchases go through the director's window, as the scene wires them.
        eggs->BuyItem = [g = gm](const std::string& t, const std::string& q, int price, int count,
                                 std::function<void(int, dl::SafeInt)> cb, int id) { g->BuyItem(t, q, price, count, cb, id); };
        // The lobby's pages lie under the windows, as in the scene.
        eng::GameObject* shop = eng::CreateUIObject(world, "PageShop", canvas, {1080, 1500});
        eng::GameObject* play = eng::CreateUIObject(world, "PagePlay", canvas, {1080, 1500});
        play->transform()->SetSiblingIndex(0);
        shop->transform()->SetSiblingIndex(0);  // under the play page's offers
        dl::BuildShopPage(world, *gm, shop);
        dl::BuildPackOffers(world, *gm, play);
        world.Frames(1);
    }
    void TearDown() override {
        installedReview.reset();
        review.reset();
        RunEndTest::TearDown();
    }

    int Duplicates() {
        return std::accumulate(rec().cards.begin(), rec().cards.end(), 0,
                               [](int n, const dl::DataPlayer::CardStruct& c) { return n + static_cast<int>(c.count); });
    }
    // Duplicates of the dragons that eggs of `kind` hatch.
    int DuplicatesOf(int kind) {
        std::set<int> ids;
        for (const auto& c : dl::EggInventory::EggsStructPrefab[static_cast<std::size_t>(kind)].carts) ids.insert(c->UNIVERSAL_ID);
        int n = 0;
        for (const auto& c : rec().cards)
            if (ids.count(c.UNIVERSAL_ID)) n += c.count;
        return n;
    }
    // What an offer adds to: its booster, the energy, or the dragons' duplicates.
    int Stock(const dl::ShopOffer& o) {
        switch (o.kind) {
        case dl::ShopKind::Booster:
            return static_cast<int>(o.id == 1 ? rec().MagniteCount : o.id == 2 ? rec().RocketCount : rec().X2Count);
        case dl::ShopKind::Energy: return rec().Energy;
        case dl::ShopKind::Eggs: return Duplicates();
        }
        return 0;
    }
    // Past the reveals' and the popup's locks, and both closed.
    void CloseWindows() {
        world.Advance(2.1);
        eggs->StopSee();
        if (Shown(gm->Beat())) Tap("OffBeat");
    }
};

TEST_F(Shop, EveryOfferSellsAtExactlyItsPriceAndNotOneCrystalShort) {
    for (const dl::ShopOffer& o : dl::ShopOffers()) {
        const std::string button = dl::ShopButtonName(o);
        SCOPED_TRACE(button);
        // One crystal short: red on the card and in the window, "Lacking crystals", nothing changes.
        rec().Dimonds = o.price - 1;
        if (o.kind == dl::ShopKind::Energy) gm->TapValute();  // the energy is at the bottom of the list
        else gm->scrollRectShop->SetVerticalNormalizedPosition(1.0f);
        world.Frames(1);
        for (const auto& card : gm->shop->cards)
            if (card.offer == &o) {
                EXPECT_NE(card.price->color, eng::Color::white);
            }
        const int before = Stock(o);
        Tap(button);
        ASSERT_TRUE(Shown(gm->WindowBuy()));
        EXPECT_EQ(gm->purchase->countText->color, eng::Color::red);
        world.Advance(1.6);  // the note before has gone
        Tap("IETapBuy");
        EXPECT_TRUE(Shown(gm->WindowBuy()));
        EXPECT_EQ(gm->note->NTText->text, "Lacking crystals");
        EXPECT_EQ(static_cast<int>(rec().Dimonds), o.price - 1);
        EXPECT_EQ(Stock(o), before);
        Tap("CloseWindowBuy");
        // Exactly the price: all of it goes, the amount comes.
        rec().Dimonds = o.price;
        Tap(button);
        EXPECT_EQ(gm->purchase->countText->color, eng::Color::white);
        Tap("IETapBuy");
        EXPECT_FALSE(Shown(gm->WindowBuy()));
        EXPECT_EQ(static_cast<int>(rec().Dimonds), 0);
        EXPECT_EQ(Stock(o), before + o.amount);
        CloseWindows();
    }
}

TEST_F(Shop, TheStartPackIsGrantedWholeTheMomentItsAdEndsAndOnlyOnce) {
    rec().StartPack = false;
    gm->StartPackObject->SetActive(true);
    const int crystals = rec().Dimonds, rockets = rec().RocketCount, all = Duplicates(), kind0 = DuplicatesOf(0);
    world.Advance(runendtest::kLoad + 0.1);
    Tap("ShowStartPackAd");
    ASSERT_TRUE(AdvanceUntil([&] { return gm->adsManeger->giver; }, kWatchTime() + 1.0));
    // All of it in the frame the reward came, before any reveal or popup.
    EXPECT_EQ(static_cast<int>(rec().Dimonds), crystals + 10000);
    EXPECT_EQ(static_cast<int>(rec().RocketCount), rockets + 10);
    EXPECT_EQ(Duplicates(), all + 5);
    EXPECT_EQ(DuplicatesOf(0), kind0 + 5);  // five eggs of kind 0, whatever other kinds exist
    EXPECT_TRUE(rec().StartPack);
    EXPECT_FALSE(Shown(gm->Beat()));
    // The scene goes before the pack has been shown: the save holds the whole pack.
    world.Destroy(gm->gameObject());
    world.Frames(1);
    const auto saved = dl::SaveLib::ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(static_cast<int>(saved->Dimonds), crystals + 10000);
    EXPECT_EQ(static_cast<int>(saved->RocketCount), rockets + 10);
    EXPECT_TRUE(saved->StartPack);
}

TEST_F(Shop, TheStartPackShowsASecondLaterAndIsNeverGivenTwice) {
    rec().StartPack = false;
    gm->StartPackObject->SetActive(true);
    gm->adsManeger->RewardedAdStartPack_OnUserEarnedReward();
    const int crystals = rec().Dimonds, all = Duplicates();
    world.Advance(1.1);
    EXPECT_TRUE(Shown(gm->Beat()));  // the crystals' popup
    EXPECT_TRUE(eggs->many);         // and the five reveals
    EXPECT_FALSE(Shown(gm->StartPackObject));
    // Earned again (the ad's guard, then a new scene's component): nothing more, the offer hides.
    gm->adsManeger->RewardedAdStartPack_OnUserEarnedReward();
    gm->adsManeger->giver = false;
    gm->StartPackObject->SetActive(true);
    gm->adsManeger->RewardedAdStartPack_OnUserEarnedReward();
    world.Advance(1.1);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), crystals);
    EXPECT_EQ(Duplicates(), all);
    EXPECT_FALSE(Shown(gm->StartPackObject));
}

TEST_F(Shop, TheLevelUpPackIsOfferedByALevelUpAndEarnedOncePerOffer) {
    gm->GiveXp(rec().needXp);  // level 4: the offer shows
    ASSERT_TRUE(Shown(gm->UniversalAd));
    world.Advance(1.6);
    Tap("OffBeat2");
    const int crystals = rec().Dimonds, magnets = rec().MagniteCount, all = Duplicates();
    Tap("ShowLevelPackAd");
    ASSERT_TRUE(AdvanceUntil([&] { return gm->adsManeger->giver2; }, kWatchTime() + 1.0));
    EXPECT_EQ(static_cast<int>(rec().Dimonds), crystals + 10000);
    EXPECT_EQ(static_cast<int>(rec().MagniteCount), magnets + 10);
    EXPECT_EQ(Duplicates(), all + 5);
    world.Advance(1.1);
    EXPECT_FALSE(Shown(gm->UniversalAd));
    // A second reward while the guard stands grants nothing; after it, the next offer's does.
    gm->adsManeger->RewardedAdLevelUp_OnUserEarnedReward();
    EXPECT_EQ(static_cast<int>(rec().Dimonds), crystals + 10000);
    world.Advance(dl::GameMeneger::kPackGuardSeconds);
    EXPECT_FALSE(gm->adsManeger->giver2);
    gm->adsManeger->RewardedAdLevelUp_OnUserEarnedReward();
    EXPECT_EQ(static_cast<int>(rec().Dimonds), crystals + 20000);
}

class Review : public Shop {
protected:
    // A run claimed; true when the lobby interstitial showed on the way back.
    bool ClaimARun() {
        StartRun();
        Fall(100.0f, 0);
        world.Advance(4.2);
        Tap("ClaimReward(false)");
        const bool interstitial = AdvanceUntil([&] { return ads->Showing(); }, 8.0);
        FinishClaim();
        return interstitial;
    }
};

TEST_F(Review, TheFirstClaimAfterTheTutorialAsksForAReviewAndEveryLaterOneShowsTheInterstitial) {
    rec().Review = false;
    EXPECT_FALSE(ClaimARun());
    EXPECT_TRUE(review->Showing());
    EXPECT_TRUE(dl::SaveLib::ReadSave()->Review);
    Tap("ReviewStar4");
    world.Frames(2);
    EXPECT_FALSE(review->Showing());
    EXPECT_EQ(prefs->GetInt(dl::GameMeneger::kReviewRatingKey), 4);
    EXPECT_TRUE(ClaimARun());
    EXPECT_FALSE(review->Showing());
}

TEST_F(Review, AFailedRequestEndsSilentlyAndIsNeverAskedAgain) {
    rec().Review = false;
    review->SetFailRequests(true);
    EXPECT_FALSE(ClaimARun());
    EXPECT_FALSE(review->Showing());
    EXPECT_TRUE(rec().Review);
    EXPECT_FALSE(prefs->HasKey(dl::GameMeneger::kReviewRatingKey));
    review->SetFailRequests(false);
    EXPECT_TRUE(ClaimARun());
    EXPECT_FALSE(review->Showing());
}

} // namespace
