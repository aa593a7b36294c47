// The collection in the game scene: the tutorial's lobby steps from a fresh
// record to the first save, the squad's operations (upgrade, places, the
// swap), the incubator's (seats, countdown, hatching, reveal sequences) and
// the pause that keeps a guided-run prompt frozen.
#include "tests/game/scenes/SceneFixture.h"

#include <map>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/progression/Card.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/screens/HatchReveal.h"
#include "game/ui/PanelMeneger.h"

namespace scenetest {
namespace {

using dl::DataPlayer;

class Collection : public SceneFixture {
protected:
    // Both accessors dereference what the director holds, so a test must call Enter before using
    // them.
    dl::InventoryCrad& squad() { return *gm().inventoryCrad; }
    dl::EggInventory& incubator() { return *gm().eggInventory; }
    // Gives the dragon's duplicate count, or -1 when the record has no entry for the id, so a
    // listed dragon with no duplicates (0) can be told from a missing one.
    int Owned(int id) {
        for (const auto& c : record().cards)
            if (c.UNIVERSAL_ID == id) return c.count;
        return -1;
    }
    // A hatch draws its dragon at random, but it adds one duplicate somewhere, so tests compare
    // this sum and need not know which card was drawn.
    int TotalDuplicates() {
        int n = 0;
        for (const auto& c : record().cards) n += c.count;
        return n;
    }
    // The record is prepared before Enter so that the scene is built from it.
    void EnterReturning() {
        MakeReturningPlayer(30);
        Enter();
        Open();
    }
};

TEST_F(Collection, TheBotFinishesTheTutorialInTheLobbyAndTheFirstSaveFollows) {
    std::vector<nlohmann::json> reports;
    dl::GameSceneOptions options;
    options.autoplay = true;
    options.report = [&](const std::string& line) { reports.push_back(nlohmann::json::parse(line)); };
    Enter(options);
    auto* bot = world->FindObjectOfType<dl::AutoPilot>();
    bot->tuning.dangerDepth = 0.0f;  // flights end within seconds
    bot->tuning.jumpDepth = 0.0f;
    bool savedEarly = false;
    // At most 600 simulated seconds, so a tutorial that gets stuck fails the assertion below and
    // does not hang the test.
    for (int step = 0; step < 600 && !record().FirstStudy; ++step) {
        Advance(1.0, 1.0 / 30.0);
        // Latches if the entry ever exists while the tutorial is unfinished. FirstStudy is read
        // again after the step, so a step that both finishes and saves is not counted as early.
        savedEarly = savedEarly || (!record().FirstStudy && prefs->HasKey("manifest"));
    }
    ASSERT_TRUE(record().FirstStudy) << "the lobby steps never ended (step " << gm().studyStep << ")";
    EXPECT_FALSE(savedEarly) << "nothing is written before the tutorial is finished";
    // Only the guided run has reported; the run under way has not ended yet.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0]["guided"].get<bool>());
    // The first real run is under way, led by the hatched dragon in place 1.
    EXPECT_TRUE(gm().spawnobjects);
    const DataPlayer::CardStruct& lead = record().cards[0];
    EXPECT_NE(lead.UNIVERSAL_ID, 0) << "the hatched dragon leads, not the starter";
    EXPECT_EQ(lead.count, 1);
    ASSERT_TRUE(squad().cart1Set);
    EXPECT_EQ(squad().cart1Set->cardData->UNIVERSAL_ID, lead.UNIVERSAL_ID);
    EXPECT_EQ(Owned(0), 1) << "the starter is among the other dragons";
    EXPECT_TRUE(record().EggsSiting[0] == DataPlayer::Egg{}) << "seat 1 was emptied by the hatch";
    // timeOpenn is static and was shortened for the tutorial, so later eggs would hatch too fast
    // if it were not put back.
    EXPECT_EQ(dl::EggInventory::timeOpenn, incubator().timeOpenInstatiate) << "the short incubation ended";
    // The write can follow a little after FirstStudy turns true, so time passes before the entry
    // is required.
    Advance(1.0);
    EXPECT_TRUE(prefs->HasKey("manifest")) << "the finished tutorial is saved";
}

TEST_F(Collection, AnEggSeatedByHandBeforeTheOverlayAsksStillLeadsToTheEnd) {
    Enter();
    Open();
    // The lobby after the guided run's claim: its two 5-second eggs, the first step up.
    dl::EggInventory::timeOpenn = gm().kStudyIncubation;
    record().eggs = {dl::EggInventory::EggGive(2), dl::EggInventory::EggGive(3)};
    // The list is not tied to the vector: after record().eggs is changed directly, UpdateCards has
    // to rebuild the items.
    incubator().UpdateCards(record().eggs);
    record().Energy = 31;
    gm().ShowStudyStep(0);
    Advance(0.1);
    // Takes the second egg in the list. List and seat indexes both start at 0, so SwapingCard(2)
    // below means seat 3.
    incubator().eggIndex(1)->TakeCard();
    incubator().SwapingCard(2);  // seat 3, by hand
    // Longer than the 5-second incubation, so the egg is ready and the open step can be up.
    Advance(6.0);
    ASSERT_EQ(gm().studyStep, 3) << "the seat choice was not taken as the step";
    Tap("StudyOpen");
    // The reveal ignores OffBeat while its lock runs, so the wait has to come before that tap.
    Advance(2.5);
    Tap("OffBeat");
    for (const char* step : {"StidyTakeDragon", "StidyTakeDragon2", "StidyTakeDragon3"}) {
        if (gm().studyStep == 7) break;  // a copy of the leader hatched: nothing to move
        Advance(0.5);
        Tap(step);
    }
    Advance(0.5);
    Tap("StudyEnd");
    Advance(0.5);
    EXPECT_TRUE(record().FirstStudy);
    EXPECT_TRUE(gm().spawnobjects);
    EXPECT_FALSE(record().EggsSiting[2].sitting);
}

TEST_F(Collection, ResumingFromThePauseKeepsAFrozenPromptFrozen) {
    Enter();
    Open();
    Tap("TpTx");
    Advance(3.5);
    ASSERT_TRUE(gm().mv1);
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    gm().panelMeneger->PauseActive(true);
    gm().panelMeneger->PauseActive(false);
    // Goes half a second past the countdown, because a resume that wrongly restored the time scale
    // would do so only at its end.
    Advance(dl::PanelMeneger::kResumeCountdown + 0.5);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the prompt still waits for its move";
    EXPECT_TRUE(gm().mv1);
}

// An empty list says how to fill it: the other dragons' and the eggs'.
TEST_F(Collection, AnEmptyListShowsItsNoteUntilItHasAnItem) {
    EnterReturning();
    // Starts at 1 so that the leader stays owned and only the list of other dragons becomes empty.
    for (std::size_t i = 1; i < record().cards.size(); ++i) record().cards[i].count = 0;
    squad().Rebuild();
    incubator().UpdateCards({});
    Advance(0.1);
    // The notes are looked up while they are shown, and the same pointers are checked again once
    // they should be hidden.
    eng::GameObject* noDragons = world->Find("OtherContentEmpty");
    eng::GameObject* noEggs = world->Find("EggContentEmpty");
    ASSERT_NE(noDragons, nullptr);
    ASSERT_NE(noEggs, nullptr);
    EXPECT_TRUE(noDragons->activeSelf());
    EXPECT_TRUE(noEggs->activeSelf());
    EXPECT_NE(noDragons->GetComponent<eng::Text>()->text, "");

    record().cards[3].count = 1;
    squad().Rebuild();
    incubator().UpdateCards({dl::EggInventory::EggGive(1)});
    Advance(0.1);
    EXPECT_FALSE(noDragons->activeSelf());
    EXPECT_FALSE(noEggs->activeSelf());
}

TEST_F(Collection, UpgradeAtExactlyThePriceAndNeverBeyondTheMaximum) {
    EnterReturning();
    // Exactly what level 2 costs: 15 duplicates and 2480 crystals. Both must end at 0, which shows
    // that having just enough is accepted.
    record().cards[0].count = 15;
    record().Dimonds = 2480;
    squad().Rebuild();
    dl::Card* lead = squad().cart1Set.get();
    ASSERT_NE(lead, nullptr);
    // Opening the card's info selects it and sets the price that UpdradeDragon then charges.
    lead->InfoCard();
    EXPECT_EQ(static_cast<int>(squad().IntUpdrade), 2480);
    squad().UpdradeDragon();
    EXPECT_EQ(record().cards[0].Level, 2);
    EXPECT_EQ(record().cards[0].count, 0);
    EXPECT_EQ(record().Dimonds, 0);
    EXPECT_TRUE(squad().m) << "the upgrade popup holds the busy flag";
    squad().OffBeat();
    EXPECT_TRUE(squad().Updrage->activeSelf()) << "the popup cannot close during its lock";
    // The same OffBeat call that was just refused must work once the lock has run out.
    Advance(dl::InventoryCrad::kUpgradeLock + 0.1);
    squad().OffBeat();
    EXPECT_FALSE(squad().Updrage->activeSelf());
    ASSERT_TRUE(squad().cart1Set) << "a card upgraded to its last duplicate stays shown";

    // Level 10 with plenty of duplicates and crystals: "Max. level", no upgrade.
    record().cards[0].Level = 10;
    record().cards[0].count = 500;
    record().Dimonds = 1000000;
    squad().Rebuild();
    squad().cart1Set->InfoCard();
    EXPECT_EQ(squad().InfoPrice->text, "Max. level");
    // Calls the upgrade directly, whatever the label says. Level, crystals and duplicates must all
    // stay put, so the refusal comes before anything is taken.
    squad().UpdradeDragon();
    EXPECT_EQ(record().cards[0].Level, 10);
    EXPECT_EQ(record().Dimonds, 1000000);
    EXPECT_EQ(record().cards[0].count, 500);
}

TEST_F(Collection, BuyingAPlaceSortsByCountStablyAndASwapExchangesWholeEntries) {
    // The sort alone: counts (0, 5, 3, 0, 3) keep the order of equal counts.
    std::vector<DataPlayer::CardStruct> cards(5);
    const int counts[5] = {0, 5, 3, 0, 3};
    for (int i = 0; i < 5; ++i) {
        cards[static_cast<std::size_t>(i)].UNIVERSAL_ID = i;
        cards[static_cast<std::size_t>(i)].count = counts[i];
    }
    dl::InventoryCrad::SortByCount(cards);
    std::vector<int> order;
    for (const auto& c : cards) order.push_back(c.UNIVERSAL_ID);
    // Dragon 1 has 5 duplicates, 2 and 4 tie at 3, and 0 and 3 tie at 0; each tied pair keeps its
    // earlier order.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 0, 3}));

    EnterReturning();
    record().cards[0].count = 0;
    record().cards[0].Level = 2;  // owned, upgraded to its last duplicate
    record().cards[1].count = 5;
    record().cards[2].count = 3;
    record().Dimonds = 10000;
    EXPECT_FALSE(dl::InventoryCrad::SlotOffered(record(), 3)) << "place 3 waits for place 2";
    // This only opens the purchase window. The crystals are spent and the place is granted by
    // IETapBuy below.
    squad().BuySlot(2);
    ASSERT_TRUE(gm().WindowBuy() && gm().WindowBuy()->activeSelf());
    gm().IETapBuy();
    EXPECT_TRUE(record().SecondDragon);
    EXPECT_TRUE(gm().SecondDragon);
    // The 10000 crystals were the exact price of place 2.
    EXPECT_EQ(record().Dimonds, 0);
    // The purchase sorted the record: dragons 1 and 2, with 5 and 3 duplicates, moved ahead of
    // dragon 0, which has none left.
    EXPECT_EQ(record().cards[0].UNIVERSAL_ID, 1) << "the most duplicates lead";
    EXPECT_EQ(record().cards[1].UNIVERSAL_ID, 2);
    EXPECT_EQ(squad().cart2Set->cardData->UNIVERSAL_ID, 2);

    // The card at array index 6 into place 1: entries 0 and 6 change places.
    record().cards[6].count = 1;
    squad().Rebuild();
    const int six = record().cards[6].UNIVERSAL_ID;
    // The list's order is not the record's, so the card is found by its number, which holds the
    // record index. The loop ends at the null that eggIndex returns past the last item.
    dl::Card* taken = nullptr;
    for (int i = 0; dl::Card* c = squad().eggIndex(i); ++i)
        if (c->number == 6) taken = c;
    ASSERT_NE(taken, nullptr);
    taken->TakeCard();
    squad().SwapingCard(0);
    squad().SwapingCard(1);  // a second tap during the flight does nothing
    squad().OffTakeCard();   // nor does closing the menu
    // The exchange is checked only after the card's flight has had time to finish.
    Advance(0.5);
    EXPECT_EQ(record().cards[0].UNIVERSAL_ID, six);
    EXPECT_EQ(record().cards[6].UNIVERSAL_ID, 1);
    // Place 2 still holds dragon 2, so the second tap during the flight was ignored.
    EXPECT_EQ(record().cards[1].UNIVERSAL_ID, 2);
    EXPECT_FALSE(squad().ItemCardMenu->activeSelf());
    EXPECT_EQ(squad().cart1Set->cardData->UNIVERSAL_ID, six);
}

TEST_F(Collection, ASeatCountsDownHatchesOnceAndATakenSeatRefuses) {
    EnterReturning();
    dl::EggInventory::timeOpenn = 3600.0f;
    record().eggs = {dl::EggInventory::EggGive(1), dl::EggInventory::EggGive(2)};
    incubator().UpdateCards(record().eggs);
    Advance(0.1);
    dl::EggUI* first = incubator().eggIndex(0);
    ASSERT_NE(first, nullptr);
    first->TakeCard();
    incubator().SwapingCard(0);
    Advance(0.5);
    ASSERT_TRUE(record().EggsSiting[0].sitting);
    EXPECT_EQ(record().eggs.size(), 1u);
    // Up to half a second may already have run, yet the label still shows the full hour. The
    // trailing space is part of the text.
    EXPECT_EQ(incubator().Lt[0]->text, "1h 0m ");

    // The second egg into the same seat: the note, nothing moves.
    incubator().eggIndex(0)->TakeCard();
    // The result is dropped here on purpose: this clears earlier notes so that the next call
    // returns only the refusal.
    Notes();
    incubator().SwapingCard(0);
    Advance(0.1);
    EXPECT_EQ(Notes(), std::vector<std::string>{"Is this seat taken!"});
    EXPECT_EQ(record().eggs.size(), 1u);
    incubator().OffTakeCard();

    // Not ready: the open button is hidden, and opening does nothing.
    const int before = TotalDuplicates();
    const eng::Ref<eng::GameObject> openButton = incubator().OpenButtons.at(0);
    EXPECT_FALSE(openButton->activeSelf());
    EXPECT_FALSE(incubator().OpenButtons.at(1)->activeSelf()) << "an empty seat";
    incubator().ButtonOpenEgg(0);
    EXPECT_TRUE(record().EggsSiting[0].sitting);
    // Drives the countdown directly, 3600 steps of one second, so the hour passes without
    // simulating its frames.
    for (int i = 0; i < 3600; ++i) incubator().UpdateTime(1.0);
    EXPECT_EQ(incubator().Lt[0]->text, "Ready!");
    EXPECT_TRUE(openButton->activeSelf());
    incubator().ButtonOpenEgg(0);
    EXPECT_EQ(TotalDuplicates(), before + 1);
    EXPECT_TRUE(record().EggsSiting[0] == DataPlayer::Egg{});
    EXPECT_FALSE(openButton->activeSelf());
    incubator().ButtonOpenEgg(0);  // an empty seat: nothing
    EXPECT_EQ(TotalDuplicates(), before + 1);
    // A hatch while the reveal holds the busy flag grants nothing.
    incubator().OpenEgg(dl::EggInventory::EggGive(0));
    EXPECT_EQ(TotalDuplicates(), before + 1);
}

TEST_F(Collection, TenEggsGrantTenDuplicatesAtOnceAndSkippingKeepsThem) {
    EnterReturning();
    const int before = TotalDuplicates();
    incubator().OpenManyEggs(10);
    // No time has been advanced yet, so all ten are granted before the sequence plays and cannot
    // be lost by leaving it.
    EXPECT_EQ(TotalDuplicates(), before + 10);
    // The counter shows the eggs still to come after the current one: 10 - 1 = 9.
    EXPECT_EQ(incubator().couner->text, "9");
    Advance(dl::EggInventory::kSequenceStep + 0.1);
    // During the sequence, OffBeat moves on to the next egg once the current step is over, so the
    // counter drops to 8.
    incubator().OffBeat();
    Advance(0.1);
    EXPECT_EQ(incubator().couner->text, "8");
    // Leaves with eight eggs not yet shown; the total below must still include them.
    incubator().StopSee();
    Advance(0.5);
    EXPECT_FALSE(incubator().IEOpenEggObj->activeSelf());
    EXPECT_FALSE(incubator().many);
    EXPECT_EQ(TotalDuplicates(), before + 10);
}

TEST_F(Collection, NumberKeysPlaceATakenCardOrEggAndEscapePutsItBack) {
    EnterReturning();
    // Holds the key down for one frame, releases it, then waits half a second so that a card or
    // egg in flight can land before the checks.
    auto press = [this](eng::Key k) {
        world->PostInput(eng::InputEvent::KeyDown(k));
        Advance(1.0 / 60.0);
        world->PostInput(eng::InputEvent::KeyUp(k));
        Advance(0.5);
    };
    // Dragon 3 now has duplicates, which puts it first in the list of other dragons, where
    // eggIndex(0) finds it.
    record().cards[3].count = 2;
    squad().Rebuild();
    Advance(0.1);
    squad().eggIndex(0)->TakeCard();
    ASSERT_TRUE(squad().ItemCardMenu->activeSelf());
    press(eng::Key::Escape);  // back to the list, nothing moved
    EXPECT_FALSE(squad().ItemCardMenu->activeSelf());
    EXPECT_EQ(record().cards[0].UNIVERSAL_ID, 0);
    squad().eggIndex(0)->TakeCard();
    press(eng::Key::Num1);
    EXPECT_EQ(record().cards[0].UNIVERSAL_ID, 3);
    EXPECT_FALSE(squad().ItemCardMenu->activeSelf());

    record().eggs = {dl::EggInventory::EggGive(1)};
    incubator().UpdateCards(record().eggs);
    Advance(0.1);
    incubator().eggIndex(0)->TakeCard();
    // The number keys count from 1, so Num3 fills EggsSiting[2].
    press(eng::Key::Num3);
    EXPECT_TRUE(record().EggsSiting[2].sitting);
    EXPECT_TRUE(record().eggs.empty());
}

TEST_F(Collection, AHatchGrantsFirstThenPlaysItsMomentAndItsLockStillClears) {
    EnterReturning();
    const int before = TotalDuplicates();
    incubator().OpenEgg(dl::EggInventory::EggGive(2));
    EXPECT_EQ(TotalDuplicates(), before + 1);  // before any of the moment
    auto* fx = incubator().IEOpenEggObj->GetComponent<dl::HatchReveal>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->egg->sprite, "egg_blue");

    // The egg shakes; the card is not there yet; the lock holds the window.
    Advance(0.3);
    EXPECT_FALSE(fx->burst());
    EXPECT_TRUE(fx->egg->gameObject()->activeSelf());
    EXPECT_FALSE(fx->card->activeSelf());
    incubator().OffBeat();
    EXPECT_TRUE(incubator().IEOpenEggObj->activeSelf());

    // Burst and flip: the face shows at full size, the egg is gone.
    Advance(1.2);
    EXPECT_TRUE(fx->burst());
    EXPECT_FALSE(fx->egg->gameObject()->activeSelf());
    ASSERT_TRUE(fx->card->activeSelf());
    // The flip works through the card's horizontal scale, so a value near 1 means it has finished
    // turning.
    EXPECT_NEAR(fx->card->transform()->localScale().x, 1.0f, 0.02f);
    incubator().OffBeat();  // 1.5 s: still locked
    EXPECT_TRUE(incubator().IEOpenEggObj->activeSelf());

    // 0.3 + 1.2 = 1.5 seconds have passed since the hatch, so this lands 0.1 seconds after the
    // lock ends.
    Advance(dl::EggInventory::kHatchLock - 1.5 + 0.1);
    EXPECT_FALSE(incubator().m);
    incubator().OffBeat();
    EXPECT_FALSE(incubator().IEOpenEggObj->activeSelf());
    EXPECT_EQ(TotalDuplicates(), before + 1);
}

// Runs without a scene, so it fills the static egg kinds itself and clears them at the end to
// leave nothing behind for other tests.
TEST(EggDraw, ADragonListedTwiceHatchesAboutTwiceAsOften) {
    const auto dragons = dl::DragonTemplates::Load().cards;
    dl::EggInventory::EggsStructPrefab = dl::EggInventory::LoadKinds(dragons);
    // The fixed seed gives the same 4000 draws on every run.
    eng::Random rng(7);
    DataPlayer::Egg egg;
    egg.UNIVERSAL_ID = 3;  // carts 2, 2, 7, 8
    std::map<int, int> hits;
    for (int i = 0; i < 4000; ++i) ++hits[dl::EggInventory::DrawCard(egg, rng)->UNIVERSAL_ID];
    // Checked before the lines below, because operator[] on a map would add any missing dragon and
    // change the size.
    EXPECT_EQ(hits.size(), 3u);
    // Two of the four entries are dragon 2, so about 2000 of 4000 draws. The spread of such a
    // share is about 0.008, which leaves 0.03 plenty of room.
    EXPECT_NEAR(hits[2] / 4000.0, 0.5, 0.03);
    EXPECT_NEAR(hits[7] / 4000.0, 0.25, 0.03);
    egg.UNIVERSAL_ID = 99;
    EXPECT_EQ(dl::EggInventory::DrawCard(egg, rng), nullptr);

    // The share a random egg hatches, which the card's rim shows: Ralyon is
    // 2 of 5 fiery and 1 of 4 blue, Orlangur 1 of 5 fiery alone.
    EXPECT_DOUBLE_EQ(dl::EggInventory::HatchShare(0), (0.4 + 0.25) / 4);
    // One of five in a single kind gives 0.2 / 4 = 0.05, far enough from 0.1625 that the two rims
    // must differ in colour.
    EXPECT_DOUBLE_EQ(dl::EggInventory::HatchShare(9), 0.2 / 4);
    EXPECT_DOUBLE_EQ(dl::EggInventory::HatchShare(42), 0.0);
    EXPECT_NE(dl::Card::RarityColor(dl::EggInventory::HatchShare(0)), dl::Card::RarityColor(dl::EggInventory::HatchShare(9)));
    dl::EggInventory::EggsStructPrefab.clear();
}

} // namespace
} // namespace scenetest
