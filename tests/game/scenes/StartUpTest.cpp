// The game scene's start-up: the record completed against the templates,
// the settings, the frame-rate test and the two ways the lobby opens.
#include "tests/game/scenes/SceneFixture.h"

#include "engine/render/Graphics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/services/Services.h"
#include "game/combat/PlayerController.h"
#include "game/progression/InventoryCrad.h"

namespace scenetest {
namespace {

using dl::DataPlayer;
using dl::GameStart;

// Each scene test sets up the record first, because Enter() reads it while building the scene, and
// then calls Open() to run the opening sequence. Checks placed between the two calls see only what
// building and waking the scene did. The TEST cases further down need no scene and call the
// completion functions on a bare record.
class StartUp : public SceneFixture {};

TEST_F(StartUp, FreshRecordOpensOnTheGuidedRunSetup) {
    Enter();
    Open();
    const DataPlayer& rec = record();
    const std::size_t templates = dl::InventoryCrad::cardsDragonsUNIVERSALPREFAB.size();
    ASSERT_EQ(rec.cards.size(), templates);
    EXPECT_EQ(rec.cards[0].count, 1) << "a first-time player owns exactly the first dragon";
    for (std::size_t i = 1; i < templates; ++i) EXPECT_EQ(rec.cards[i].count, 0) << "card " << i;
    ASSERT_EQ(rec.EggsSiting.size(), 3u);
    // A default Egg stands for an empty seat: the three seats exist, but nothing sits in them.
    for (const DataPlayer::Egg& seat : rec.EggsSiting) EXPECT_EQ(seat, DataPlayer::Egg{});
    EXPECT_TRUE(rec.eggs.empty());
    EXPECT_EQ(rec.MusicF, 1.0f);
    EXPECT_EQ(rec.SFXF, 1.0f);
    EXPECT_EQ(rec.GraphicsLevel, 1) << "60 frames a second passes the frame-rate test";
    EXPECT_FALSE(rec.lastSession.empty());

    // The guided-run setup: overlay up, lobby see-through and untouchable, spawner held back.
    EXPECT_TRUE(Visible("StudyObject"));
    EXPECT_TRUE(Visible("TpTx"));
    // Transparency and blocking touches are separate settings of the group, so each is checked by
    // itself.
    EXPECT_EQ(gm().menuGroup->alpha, 0.0f);
    EXPECT_FALSE(gm().menuGroup->blocksRaycasts);
    EXPECT_TRUE(gm().spawnObject_STUDY && gm().spawnEnemy_STUDY && gm().spawnPowerUp_STUDY);
    // Hints 0 to 3 must be active and 4 to 8 inactive; comparing with i <= 3 checks both sides in
    // one loop.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(gm().startrocks[i]->activeSelf(), i <= 3) << "hint " << i;
    EXPECT_FALSE(gm().header->recordt->activeSelf());
    EXPECT_EQ(gm().StartGameGroup->alpha, 0.0f);
}

TEST_F(StartUp, SlowFramesChooseMediumGraphics) {
    Enter();
    // Frames of 40 ms on the manual clock, about 125 of them in the 5 seconds, so the result does
    // not depend on the speed of the machine.
    Open(1.0 / 25.0);
    EXPECT_EQ(record().GraphicsLevel, 0);
    EXPECT_EQ(eng::Services::graphics().pipeline.renderScale, 0.5f);
    // GraphicsLevel and the quality level count differently: GraphicsLevel 0 goes with quality
    // level 1 and half render scale.
    EXPECT_EQ(eng::Services::graphics().quality.GetQualityLevel(), 1);
}

TEST_F(StartUp, ReturningPlayerOpensOnTheLobbyWithItsSettings) {
    MakeReturningPlayer(10);
    record().cards[0].Level = 3;
    record().GraphicsLevel = 0;  // kept: no frame-rate test for a returning player
    Enter();
    // The scene's cards show the saved levels, and the squad's leader is the saved card.
    const auto* inventory = gm().inventoryCrad.get();
    // Stops the test before the next line reads through an empty reference.
    ASSERT_NE(inventory->cart1Set.get(), nullptr);
    EXPECT_EQ(inventory->cart1Set->cardData->Level, 3);
    Open();
    EXPECT_EQ(record().MusicF, 0.4f);
    // Open() runs at 60 frames a second here, which gives a fresh record level 1, so a 0 that
    // survives shows the test did not overwrite the saved choice.
    EXPECT_EQ(record().GraphicsLevel, 0);
    EXPECT_EQ(eng::Services::graphics().pipeline.renderScale, 0.5f);
    EXPECT_FALSE(Visible("StudyObject"));
    EXPECT_TRUE(Visible("StartGame"));
    EXPECT_FALSE(gm().spawnObject_STUDY || gm().spawnEnemy_STUDY || gm().spawnPowerUp_STUDY);
    EXPECT_EQ(gm().sp->currentPage(), GameStart::kMenuStartPage);
    // The 10 is the argument of MakeReturningPlayer() and the 32 its fixed maximum; it also sets
    // the energy timer so that no point is added while the scene opens.
    EXPECT_EQ(gm().header->EnergyText->text, "10 / 32");
}

TEST_F(StartUp, ReturningPlayerWithTheExperienceDueLevelsUp) {
    MakeReturningPlayer(10);
    record().Xp = 30;  // needXp is 25
    Enter();
    // Checked without Open(): the 30 points already cover the 25 needed, and the level goes from 1
    // to 2 while the scene starts.
    EXPECT_EQ(record().Level, 2);
}

// ---- the record against the templates (steps 10 and 11) ----------------------------------

DataPlayer::CardStruct Saved(int id, int count, int level, float hp) {
    DataPlayer::CardStruct c;
    c.UNIVERSAL_ID = id;
    c.count = count;
    c.Level = level;
    c.ConstHp_Inst = hp;
    // HP is made twice ConstHp_Inst, so a stat that was recomputed or copied from the wrong field
    // shows up.
    c.HP = hp * 2.0f;
    return c;
}

TEST(CompleteCards, KeepsMigratesOrFillsTheCollection) {
    const dl::CardList templates = dl::DragonTemplates::Load().cards;
    const std::size_t n = templates.size();
    // With three templates or more, the case of 2 saved cards really is short and leaves at least
    // one card to fill in.
    ASSERT_GE(n, 3u);
    struct Case {
        const char* what;
        std::size_t saved;        // cards in the record before
        bool kept;                // counters untouched
    };
    for (const Case& c : {Case{"as many as the templates", n, true}, Case{"fewer", 2, false},
                          Case{"more", n + 2, false}}) {
        SCOPED_TRACE(c.what);
        DataPlayer rec{DataPlayer::NoId{}};
        // The health differs per card, so a card that changed places is noticed: card 1 has
        // ConstHp_Inst 51 and HP 102.
        for (std::size_t i = 0; i < c.saved; ++i) rec.cards.push_back(Saved(static_cast<int>(i), 7, 4, 50.0f + i));
        GameStart::CompleteCards(rec, templates);
        ASSERT_EQ(rec.cards.size(), n);
        // In the case of n + 2 saved cards the last two are cut off, so only the first n can be
        // compared.
        for (std::size_t i = 0; i < std::min(c.saved, n); ++i) {
            EXPECT_EQ(rec.cards[i].ConstHp_Inst, 50.0f + i) << "saved fields stay, card " << i;
            EXPECT_EQ(rec.cards[i].HP, (50.0f + i) * 2.0f) << "saved stats stay, card " << i;
            // Any difference in size resets the counters but not the stats: with 2 saved cards,
            // count goes from 7 to 0 and Level from 4 to 0, while ConstHp_Inst stays 50 and 51.
            EXPECT_EQ(rec.cards[i].count, c.kept ? 7 : 0);
            EXPECT_EQ(rec.cards[i].Level, c.kept ? 4 : 0);
        }
        // Runs only when fewer cards were saved than there are templates.
        for (std::size_t i = c.saved; i < n; ++i) {
            EXPECT_EQ(rec.cards[i].UNIVERSAL_ID, templates[i]->UNIVERSAL_ID) << "from the template, card " << i;
            EXPECT_EQ(rec.cards[i].ConstHp_Inst, templates[i]->ConstHp_Inst);
        }
    }
    DataPlayer none{DataPlayer::NoId{}};
    GameStart::CompleteCards(none, templates);
    EXPECT_EQ(none.cards.size(), n);
}

TEST(CompleteEggs, EverySeatExistsAndNoEggIsLost) {
    for (std::size_t seats : {0u, 1u, 2u, 3u, 5u}) {
        DataPlayer rec{DataPlayer::NoId{}};
        for (std::size_t i = 0; i < seats; ++i) rec.EggsSiting.push_back({.NameEgg = 2, .UNIVERSAL_ID = 1, .sitting = true, .time = 9.0});
        GameStart::CompleteEggs(rec);
        // Three is a minimum, not a fixed size: 0, 1 and 2 seats grow to 3, while 5 stay 5.
        ASSERT_EQ(rec.EggsSiting.size(), std::max<std::size_t>(seats, 3)) << seats << " seats";
        // Saved seats have sitting set and added ones do not, so this also checks that new seats
        // go at the end: one saved seat gives true, false, false.
        for (std::size_t i = 0; i < rec.EggsSiting.size(); ++i)
            EXPECT_EQ(rec.EggsSiting[i].sitting, i < seats) << seats << " seats, seat " << i;
    }
}

// A record cut short by damage (odd-length seats, no cards) still opens the lobby.
TEST_F(StartUp, DamagedRecordIsCompletedNotFatal) {
    MakeReturningPlayer(5);
    // The damage has to come after MakeReturningPlayer(), which writes a whole collection into the
    // record.
    record().cards.resize(3);
    record().EggsSiting.resize(1);
    record().locaction = 7;  // no such location
    Enter();
    Open();
    EXPECT_EQ(record().cards.size(), dl::InventoryCrad::cardsDragonsUNIVERSALPREFAB.size());
    EXPECT_EQ(record().EggsSiting.size(), 3u);
    EXPECT_TRUE(Visible("StartGame"));
}

} // namespace
} // namespace scenetest
