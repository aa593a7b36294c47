// Card stats by level, the dragon templates, and the squad places the run reads.
#include <gtest/gtest.h>

#include <map>

#include "DirectorFixture.h"
#include "game/localization/TextTables.h"
#include "game/progression/Card.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/progression/InventoryCrad.h"

namespace {

using dl::Card;
using dl::CardData;

// Pins the rounding with inputs that land exactly on a half, where rounding up and rounding to
// even give different answers.
TEST(CardStats, SinglePrecisionProductsRoundHalvesToEven) {
    struct Case {
        float hp, dmg, spd, mult;
        int superSpec, level;
        float wantHp, wantDmg, wantSpd, wantSpec;
    };
    // Every expected row fits the same arithmetic. For level 3 of the first card, damage is 2 × 3
    // × 1.25 = 7.5, to even 8, and speed is 1 × 3 × 1.25 = 3.75, rounded in tenths to 3.8. The
    // special value is base × level × growth, as in 60 × 2 × 1.1 = 132, but stays at its base of
    // 20 where the growth is 0.5.
    const Case cases[] = {
        // 50 × 1 × 1.15 is 57.5 in single precision: to even, 58. 150 × 1.15 = 172.5: 172.
        {50, 2, 1, 0.5f, 20, 1, 58, 2, 1.2f, 20},
        {50, 2, 1, 0.5f, 20, 3, 172, 8, 3.8f, 20},
        {50, 2, 1, 0.5f, 20, 10, 575, 25, 12.5f, 20},  // a growth below 1 never grows
        {87, 20, 1.3f, 1.1f, 60, 1, 100, 25, 1.6f, 66},
        {87, 20, 1.3f, 1.1f, 60, 2, 200, 50, 3.2f, 132},
        {10, 10, 1, 1.0f, 5, 5, 58, 62, 6.2f, 25},     // 57.5 → 58, 62.5 → 62, 62.5 → 62 → 6.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " level " << c.level);
        CardData card;
        card.ConstHp_Inst = c.hp;
        card.ConstDamage_Inst = c.dmg;
        card.ConstSpeed_Inst = c.spd;
        card.UpdrageMultipler = c.mult;
        card.ConstSuperSpec_Inst = c.superSpec;
        card.Level = c.level;
        Card::ComputeStats(card);
        EXPECT_EQ(static_cast<float>(card.HP), c.wantHp);
        EXPECT_EQ(static_cast<float>(card.Damage), c.wantDmg);
        // Speed is kept in tenths, which binary floats cannot hold exactly, so it is compared with
        // a tolerance. The other stats are whole numbers and must match exactly.
        EXPECT_FLOAT_EQ(card.Speed, c.wantSpd);
        EXPECT_EQ(static_cast<float>(card.SuperSpecial), c.wantSpec);
    }
}

TEST(CardStats, DuplicatesAndPriceByLevel) {
    // Each row is level, duplicates needed, price. Both grow in step with the level: 15 duplicates
    // and 2480 per level, so level 5 needs 75 and costs 12400.
    const int levels[][3] = {{1, 15, 2480}, {2, 30, 4960}, {5, 75, 12400}, {9, 135, 22320}};
    for (const auto& l : levels) {
        EXPECT_EQ(Card::NeedCart(l[0]), l[1]);
        // The price takes the duplicate count as an input, so an error in NeedCart would show up
        // here as well.
        EXPECT_EQ(Card::UpgradePrice(Card::NeedCart(l[0]), l[0]), l[2]);
    }
}

// Each dragon's ability number is the one its description names.
TEST(DragonTemplates, AbilityNumbersMatchTheDescriptions) {
    // Nine names serve ten dragons, so at least two dragons share an ability. A name outside this
    // table stops the test at the lookup below.
    const std::map<std::string, int> byAbilityName = {
        {"Lightning Strike", 1}, {"Snow Storm", 2}, {"Life Force", 3}, {"Double Shot", 4}, {"Domination", 6},
        {"Random Ability", 7}, {"Shield", 8}, {"Emerald Shot", 9}, {"Rocket", 10}};
    const auto& en = dl::TextTables::English();
    const dl::DragonTemplates t = dl::DragonTemplates::Load();
    ASSERT_EQ(t.cards.size(), 10u);
    ASSERT_EQ(t.looks.size(), 10u);
    for (std::size_t i = 0; i < t.cards.size(); ++i) {
        const CardData& c = *t.cards[i];
        SCOPED_TRACE(en.DRAGON[c.NameDragons]);
        EXPECT_EQ(c.UNIVERSAL_ID, static_cast<int>(i));
        // Each dragon takes four text rows, with its name first and its ability's name two rows
        // later. Card 0 uses rows 1 and 3, card 9 rows 37 and 39.
        EXPECT_EQ(c.NameDragons, 1 + 4 * static_cast<int>(i));
        EXPECT_EQ(c.NameSpec, c.NameDragons + 2);
        auto it = byAbilityName.find(en.DRAGON[c.NameSpec]);
        ASSERT_NE(it, byAbilityName.end());
        EXPECT_EQ(c.numberSpecial, it->second);
        EXPECT_GT(c.timeReload, 0.0f);
        EXPECT_EQ(c.Level, 1);
        EXPECT_GT(c.HP, 0.0f);  // stats computed for level 1
    }
}

// ---- the squad screen ----------------------------------------------------------------

class Squad : public directortest::DirectorTest {
protected:
    dl::InventoryCrad* inv = nullptr;
    eng::Transform* squad = nullptr;
    eng::Transform* others = nullptr;

    // The base SetUp must come first: it creates the director that is linked to the squad screen
    // at the end.
    void SetUp() override {
        DirectorTest::SetUp();
        inv = world.CreateObject("Squad")->AddComponent<dl::InventoryCrad>();
        squad = world.CreateObject("SquadContent")->transform();
        others = world.CreateObject("Others")->transform();
        inv->SquadContent = squad;
        inv->OtherContent = others;
        // Set1 is a child of the squad list without being a card, which is why the tests count
        // only children that have a Card component.
        inv->Set1 = world.CreateObject("Set1", squad);
        inv->CardPrefab = eng::Template([](eng::World& w) {
            eng::GameObject* o = w.CreateObject("CardWidget");
            o->AddComponent<Card>();
            return o;
        });
        gm->inventoryCrad = inv;
    }

    // Takes a (duplicates, level) pair for each card and numbers the cards by position. The player
    // record is rebuilt from the same list, so the record and the returned cards start out equal.
    dl::CardList Cards(std::initializer_list<std::pair<int, int>> countLevel) {
        dl::CardList out;
        int id = 0;
        for (auto [count, level] : countLevel) {
            auto c = std::make_shared<CardData>();
            c->UNIVERSAL_ID = id++;
            c->ConstHp_Inst = 100;
            c->count = count;
            c->Level = level;
            out.push_back(c);
        }
        rec().cards = dl::DataPlayer::FromCardMassive(out);
        return out;
    }
};

TEST_F(Squad, PlacesFollowTheBoughtSeatsAndSkipUnownedCards) {
    struct Case {
        bool second, third;
        int squadWidgets, otherWidgets;
        bool has2, has3;
    };
    // Cards: owned, owned, unowned, owned (level 2 with 0 duplicates), owned.
    const Case cases[] = {{false, false, 1, 3, false, false},
                          {true, false, 2, 2, true, false},
                          {true, true, 2, 2, true, false}};  // place 3 holds an unowned card: no widget
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << c.third);
        gm->SecondDragon = c.second;
        gm->ThirdDragon = c.third;
        // Card 2 is the unowned one, with level 1 but no duplicates; card 3 counts as owned
        // through its level 2. With one seat, card 0 is in the squad and 1, 3 and 4 are outside.
        // With two seats card 1 moves in. The third seat would hold card 2, so nothing changes.
        inv->UpdateCards(Cards({{1, 1}, {3, 1}, {0, 1}, {0, 2}, {2, 1}}));
        world.Frames(1);  // old widgets go at the end of the frame
        int inSquad = 0, inOthers = 0;
        for (eng::Transform* t : squad->children()) inSquad += t->gameObject()->GetComponent<Card>() ? 1 : 0;
        for (eng::Transform* t : others->children()) inOthers += t->gameObject()->GetComponent<Card>() ? 1 : 0;
        EXPECT_EQ(inSquad, c.squadWidgets);
        EXPECT_EQ(inOthers, c.otherWidgets);
        ASSERT_TRUE(inv->cart1Set);
        EXPECT_EQ(inv->cart1Set->cardData->UNIVERSAL_ID, 0);
        // 100 base health × level 1 × 1.15 gives 115.
        EXPECT_EQ(inv->cart1Set->cardData->HP, 115.0f);  // stats drawn for the run
        EXPECT_EQ(static_cast<bool>(inv->cart2Set), c.has2);
        EXPECT_EQ(static_cast<bool>(inv->cart3Set), c.has3);
        EXPECT_FALSE(inv->Set1->activeSelf());
    }
}

// The correction has to reach both places: the card object passed in and the player record.
TEST_F(Squad, AnOwnedCardAtLevelZeroBecomesLevelOneInTheRecord) {
    dl::CardList cards = Cards({{2, 0}, {0, 0}});
    inv->UpdateCards(cards);
    EXPECT_EQ(cards[0]->Level, 1);
    EXPECT_EQ(rec().cards[0].Level, 1);
    EXPECT_EQ(rec().cards[1].Level, 0);  // not owned: left alone
}

} // namespace
