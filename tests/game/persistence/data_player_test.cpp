/*
 * Tests what a new player record holds and how cards move between their stored form, CardStruct,
 * and the live form, CardData. FromStruct takes the stored fields from the struct and the picture
 * names from the template with the same UNIVERSAL_ID; FromCard goes back, and the Massive variants
 * do this for lists. FindCard searches the cards of the static live record. Templates and live
 * record are shared by the process, so the card fixture fills and clears them around each test.
 */
#include "game/record/DataPlayer.h"

#include "game/record/DataPlayerJson.h"
#include "game/persistence/SaveLib.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using dl::CardData;
using dl::DataPlayer;

TEST(DataPlayer, FreshRecordIsAllZeroFalseAndAbsentExceptANewId) {
    DataPlayer r;
    // The casts read the counters as plain int, since a braced list in a range-for needs elements
    // of one type.
    for (int v : {int(r.Dimonds), int(r.Energy), int(r.EnergyMax), int(r.Level), int(r.Xp), int(r.needXp),
                  int(r.RocketCount), int(r.X2Count), int(r.MagniteCount), int(r.ChestStarts), int(r.ChestLevel),
                  int(r.LastDay), r.locaction, r.lastSeson, r.GraphicsLevel, r.Language})
        EXPECT_EQ(v, 0);
    for (double v : {double(r.Record), double(r.MusicF), double(r.SFXF), r.ftime, r.timeGiveMisson, r.timeDayReward})
        EXPECT_EQ(v, 0.0);
    for (bool v : {r.InvertControl, r.Ban, r.Review, r.FirstStudy, r.StartPack, r.SecondDragon, r.ThirdDragon})
        EXPECT_FALSE(v);
    EXPECT_TRUE(r.PlayerName.empty());
    EXPECT_TRUE(r.lastSession.empty());
    EXPECT_TRUE(r.cards.empty() && r.eggs.empty() && r.EggsSiting.empty());
    EXPECT_TRUE(r.missonElements.empty() && r.Achivments.empty());

    const std::string id = dl::SaveLib::ByteArrayToString(r.ID);
    // regex_match must cover the whole text: 2 letters, 10 capitals or digits and 5 digits, 17
    // characters in all.
    EXPECT_TRUE(std::regex_match(id, std::regex("ID[A-Z0-9]{10}[0-9]{5}"))) << id;
    // Skips "ID" and the ten characters after it. A number from 10000 up has no leading zero, so
    // stoi loses nothing.
    const int number = std::stoi(id.substr(12));
    EXPECT_GE(number, 10000);
    EXPECT_LE(number, 99998);
}

TEST(DataPlayer, IdsDifferAndFollowTheSeed) {
    dl::SaveLib::Seed(5);
    const std::string a = dl::SaveLib::ByteArrayToString(DataPlayer().ID);
    const std::string b = dl::SaveLib::ByteArrayToString(DataPlayer().ID);
    EXPECT_NE(a, b);
    // Each new record draws from the same generator, which is why a and b differ. Seeding again
    // restarts the sequence, so the next ID is the first one, a.
    dl::SaveLib::Seed(5);
    EXPECT_EQ(dl::SaveLib::ByteArrayToString(DataPlayer().ID), a);
}

class CardConversions : public ::testing::Test {
protected:
    void SetUp() override {
        auto& templates = dl::CardTemplates::cardsDragonsUNIVERSALPREFAB;
        // The list is static and may still hold templates from elsewhere; the tests count on
        // exactly these three.
        templates.clear();
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_shared<CardData>();
            // The ID equals the position, and each picture name ends in it, so a test can tell
            // which template a name came from.
            t->UNIVERSAL_ID = i;
            t->DragonPrewie = "dragon-" + std::to_string(i);
            t->Background = "bg-" + std::to_string(i);
            t->BodyTexture = "body-" + std::to_string(i);
            t->BodyInvisible = "ghost-" + std::to_string(i);
            t->EyesTextute = "eyes-" + std::to_string(i);
            t->GradientMaterial = "grad-" + std::to_string(i);
            t->BulletPrefab = "bullet-" + std::to_string(i);
            t->IconSuperSpec = "icon-" + std::to_string(i);
            t->BakgroundPrewie = "preview-" + std::to_string(i);
            t->ConstHp_Inst = 100.0f; // a template value the struct will contradict
            templates.push_back(t);
        }
    }
    void TearDown() override {
        dl::CardTemplates::cardsDragonsUNIVERSALPREFAB.clear();
        // FindCard's test begins by checking the result without a live record, so none may be left
        // over.
        DataPlayer::dataPlayer.reset();
    }
    // The four text numbers are 1 to 4 plus 4 * id, so they differ between fields and between
    // cards. Card(1) has NameDragons 5, Reader 6, NameSpec 7 and AddText 8, and a swapped field
    // would show.
    static DataPlayer::CardStruct Card(int id) {
        DataPlayer::CardStruct s;
        s.UNIVERSAL_ID = id;
        s.BakcroundColor = {0.1f, 0.2f, 0.3f, 0.4f};
        s.NameDragons = 1 + 4 * id;
        s.Reader = 2 + 4 * id;
        s.ConstHp_Inst = 55.5f;
        s.ConstDamage_Inst = 6.5f;
        s.ConstSpeed_Inst = 1.25f;
        s.numberSpecial = 4;
        s.NameSpec = 3 + 4 * id;
        s.ConstSuperSpec_Inst = 30;
        s.UpdrageMultipler = 1.5f;
        s.AddText = 4 + 4 * id;
        s.timeReload = 12.0f;
        s.count = 7;
        s.Level = 3;
        s.HP = 191.0f;
        s.Speed = 4.7f;
        s.Damage = 24.0f;
        s.SuperSpecial = 135.0f;
        return s;
    }
};

TEST_F(CardConversions, FromStructTakesStoredFieldsWordForWordAndTemplatePictures) {
    const DataPlayer::CardStruct s = Card(1);
    auto card = DataPlayer::FromStruct(s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->ConstHp_Inst, 55.5f); // the struct's, not the template's
    EXPECT_EQ(card->NameSpec, 7);
    // Equal words show that the counter was copied in its stored form; reading and assigning the
    // number would normally give other words.
    EXPECT_EQ(card->count.Words(), s.count.Words());
    EXPECT_EQ(card->SuperSpecial.Words(), s.SuperSpecial.Words());
    EXPECT_EQ(card->DragonPrewie, "dragon-1");
    EXPECT_EQ(card->Background, "bg-1");
    EXPECT_EQ(card->BodyTexture, "body-1");
    EXPECT_EQ(card->BodyInvisible, "ghost-1");
    EXPECT_EQ(card->EyesTextute, "eyes-1");
    EXPECT_EQ(card->GradientMaterial, "grad-1");
    EXPECT_EQ(card->BulletPrefab, "bullet-1");
    EXPECT_EQ(card->IconSuperSpec, "icon-1");
    EXPECT_EQ(card->BakgroundPrewie, "preview-1");
    EXPECT_NE(card, DataPlayer::FromStruct(s)); // a new object each time

    // Back to the stored form: every persisted field, counters unchanged.
    DataPlayer rec(DataPlayer::NoId{});
    rec.cards = {DataPlayer::FromCard(*card)};
    // orig starts as a copy of rec, so the two save texts can differ only through the converted
    // card.
    DataPlayer orig = rec;
    orig.cards = {s};
    EXPECT_EQ(dl::ToSaveJson(rec), dl::ToSaveJson(orig));
}

TEST_F(CardConversions, CardWithUnknownTemplateKeepsItsDataWithoutPictures) {
    // Templates exist for 0 to 2, so 3 is just past the end and -1 just before the start. 1 << 28
    // is huge, yet 4 * id in Card gives 2^30, which still fits an int.
    for (int id : {3, -1, 1 << 28}) {
        auto card = DataPlayer::FromStruct(Card(id));
        EXPECT_EQ(card->UNIVERSAL_ID, id);
        EXPECT_EQ(card->Level, 3);
        EXPECT_TRUE(card->DragonPrewie.empty());
    }
}

TEST_F(CardConversions, MassiveConversionsKeepLengthAndOrderAndEmptyGivesEmpty) {
    EXPECT_TRUE(DataPlayer::FromStructMassive({}).empty());
    EXPECT_TRUE(DataPlayer::FromCardMassive({}).empty());
    auto cards = DataPlayer::FromStructMassive({Card(2), Card(0), Card(1)});
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->DragonPrewie, "dragon-2");
    EXPECT_EQ(cards[1]->UNIVERSAL_ID, 0);
    cards.push_back(nullptr); // a hole keeps its place
    auto back = DataPlayer::FromCardMassive(cards);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].UNIVERSAL_ID, 2);
    EXPECT_EQ(back[2].UNIVERSAL_ID, 1);
    // A null card becomes an entry with ID 0, which is also the ID of a real card, so the ID alone
    // does not mark a hole.
    EXPECT_EQ(back[3].UNIVERSAL_ID, 0);
}

TEST_F(CardConversions, FindCardGivesTheFirstMatchOrZero) {
    CardData probe;
    probe.UNIVERSAL_ID = 1;
    EXPECT_EQ(DataPlayer::FindCard(probe), 0); // no live record
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(DataPlayer::NoId{});
    // The wanted IDs sit at positions that differ from the IDs themselves, so returning the ID in
    // place of the index would fail.
    DataPlayer::dataPlayer->cards = {Card(4), Card(2), Card(1), Card(1)};
    struct Case {
        int id;
        int index;
    };
    // A miss gives 0, the same result as a match in first place; callers cannot tell the two apart
    // from the index.
    for (Case c : {Case{4, 0}, Case{2, 1}, Case{1, 2} /* first of two */, Case{9, 0} /* none */}) {
        probe.UNIVERSAL_ID = c.id;
        EXPECT_EQ(DataPlayer::FindCard(probe), c.index) << c.id;
    }
}

} // namespace
