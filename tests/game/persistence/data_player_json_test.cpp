/*
 * Tests the two JSON forms of a player record. The save text keeps each counter as its stored pair
 * of words, value and salt, while the plain view shows it as a number and can be merged back into
 * a record. SaveTextTest takes the longer path: WriteSave stores the record held in the static
 * DataPlayer::dataPlayer, and ReadSave returns a separate one.
 */
#include "game/record/DataPlayerJson.h"

#include "game/persistence/SaveLib.h"
#include "tests/game/persistence/SampleRecord.h"
#include "tests/game/persistence/SaveFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using dl::DataPlayer;
using nlohmann::json;

TEST(SaveJson, MissingMembersKeepFreshValuesAndUnknownOnesAreSkipped) {
    auto rec = dl::FromSaveJson(R"({"Dimonds":{"value":1,"salt":2},"future":{"a":[1,{"b":null}],"c":"x"},)"
                                R"("eggs":null,"cards":[{"UNIVERSAL_ID":3,"extra":true}],"Ban":true})");
    // The words are compared, not the number: the reader takes over 1 and 2 as they stand,
    // whatever they decode to.
    EXPECT_EQ(rec->Dimonds.Words(), (dl::SafeWords{1, 2}));
    EXPECT_TRUE(rec->Ban);
    EXPECT_EQ(rec->Energy, 0);
    EXPECT_TRUE(rec->eggs.empty());
    ASSERT_EQ(rec->cards.size(), 1u);
    EXPECT_EQ(rec->cards[0].UNIVERSAL_ID, 3);
    // A record without an ID gets one, so it can still log in.
    EXPECT_EQ(dl::SaveLib::ByteArrayToString(rec->ID).size(), 17u);
    // An explicit null is not the same as a missing member: it leaves the ID empty and no new one
    // is made.
    EXPECT_TRUE(dl::FromSaveJson(R"({"ID":null})")->ID.empty());
}

TEST(SaveJson, NonFiniteNumbersAndExtremeValuesSurviveTheRoundTrip) {
    DataPlayer r(DataPlayer::NoId{});
    // JSON has no number literal for NaN or infinity, so these values test the writer's and
    // reader's special form for them.
    r.MusicF = std::numeric_limits<float>::quiet_NaN();
    r.SFXF = -std::numeric_limits<float>::infinity();
    r.ftime = std::numeric_limits<double>::infinity();
    r.timeGiveMisson = std::numeric_limits<double>::denorm_min();
    r.timeDayReward = -0.0;
    r.locaction = std::numeric_limits<std::int32_t>::min();
    r.lastSession = "tab\tquote\"backslash\\ \x01";
    auto back = dl::FromSaveJson(dl::ToSaveJson(r));
    // NaN is unequal even to itself, and -0.0 equals 0.0, so these two need isnan and signbit
    // where the others can be compared directly.
    EXPECT_TRUE(std::isnan(back->MusicF));
    EXPECT_EQ(back->SFXF, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(back->ftime, std::numeric_limits<double>::infinity());
    EXPECT_EQ(back->timeGiveMisson, std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::signbit(back->timeDayReward));
    EXPECT_EQ(back->locaction, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(back->lastSession, r.lastSession);
}

TEST(SaveJson, ShortIncubatorIsPaddedToThreeSeats) {
    auto rec = dl::FromSaveJson(R"({"EggsSiting":[{"NameEgg":1,"UNIVERSAL_ID":1,"sitting":true,"time":5}]})");
    ASSERT_EQ(rec->EggsSiting.size(), 3u);
    // Only the first seat was in the text; the added ones are default eggs.
    EXPECT_EQ(rec->EggsSiting[1], DataPlayer::Egg{});
    EXPECT_TRUE(dl::FromSaveJson("{}")->EggsSiting.empty()); // absent stays absent
}

class SaveTextTest : public testutil::SaveFixture {};

// lastSession is the record's one free text; outside ASCII it does not survive
// the cipher's one-byte-per-character input.
TEST_F(SaveTextTest, NonAsciiInTheRecordTextComesBackAsQuestionMarks) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(0, 0, 0));
    // The Cyrillic letter takes two bytes in UTF-8 but comes back as a single question mark, since
    // replacement goes by character.
    DataPlayer::dataPlayer->lastSession = "31.12.2024 г.";
    dl::SaveLib::WriteSave();
    auto back = dl::SaveLib::ReadSave();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->lastSession, "31.12.2024 ?.");
    // The name is saved as a list of byte numbers, which is plain ASCII, so the cipher has nothing
    // to replace.
    EXPECT_EQ(dl::SaveLib::ByteArrayToString(back->PlayerName), "Огненный \"Ralyon\" 🐉"); // bytes are safe
}

TEST(PlainJson, ShowsCountersAsNumbersAndTextsAsTextInSaveOrder) {
    const DataPlayer r = testutil::SampleRecord(2, 1, 1);
    const auto plain = dl::ToPlainJson(r);
    EXPECT_EQ(plain["Dimonds"], 123456);
    // 98765.4375 needs 17 bits before the point and 4 after it, which fits a float's 24, so the
    // exact comparison holds.
    EXPECT_EQ(plain["Record"], 98765.4375);
    EXPECT_EQ(plain["PlayerName"], "Огненный \"Ralyon\" 🐉");
    EXPECT_EQ(plain["cards"][2]["Level"], 3);
    EXPECT_EQ(plain["missonElements"][0]["NameMisson"], "Собери 1000 кристаллов");
    EXPECT_EQ(plain["EggsSiting"].size(), 3u);
    // ordered_json keeps members in the order of the text. The default json type sorts them by
    // name, which would hide the order compared here.
    const auto save = nlohmann::ordered_json::parse(dl::ToSaveJson(r));
    auto k1 = plain.begin();
    for (auto k2 = save.begin(); k2 != save.end(); ++k1, ++k2) ASSERT_EQ(k1.key(), k2.key());
    // By default dump throws on a string that is not valid UTF-8.
    EXPECT_NO_THROW((void)plain.dump()); // valid UTF-8 throughout
}

TEST(PlainJson, MergeAppliesValuesAndMergesArraysElementByElement) {
    DataPlayer r = testutil::SampleRecord(2, 1, 1);
    // Assigning even the same number normally gives new words, so equal words after the merge show
    // that this card was not written at all.
    const auto card0 = r.cards[0].HP.Words();
    // Null inside an array and an empty object both leave the element at that place alone, while
    // null for a whole list empties it. An element past the end of the list is added, with its
    // unnamed fields at their defaults.
    dl::MergePlainJson(r, json::parse(R"({
        "Dimonds": 500, "PlayerName": "Bob", "Record": 12.5, "FirstStudy": false,
        "cards": [null, {"Level": 9, "BakcroundColor": {"g": 1}}],
        "eggs": [{"time": 1.5}, {}, {"NameEgg": 3, "sitting": true}],
        "missonElements": null,
        "unknown": {"ignored": true}
    })"));
    EXPECT_EQ(r.Dimonds, 500);
    EXPECT_EQ(dl::SaveLib::ByteArrayToString(r.PlayerName), "Bob");
    EXPECT_FLOAT_EQ(r.Record, 12.5f);
    EXPECT_FALSE(r.FirstStudy);
    EXPECT_EQ(r.cards[0].HP.Words(), card0); // untouched elements keep their words
    EXPECT_EQ(r.cards[1].Level, 9);
    EXPECT_FLOAT_EQ(r.cards[1].BakcroundColor.g, 1.0f);
    // The patch names only g, so b keeps its value: nested objects are merged member by member
    // too.
    EXPECT_FLOAT_EQ(r.cards[1].BakcroundColor.b, 1.0f / 3.0f);
    EXPECT_EQ(r.cards[1].ConstSuperSpec_Inst, 7);
    ASSERT_EQ(r.eggs.size(), 3u);
    EXPECT_EQ(r.eggs[0].time, 1.5);
    EXPECT_EQ(r.eggs[0].NameEgg, 0);
    EXPECT_EQ(r.eggs[1].time, 3600.5);
    EXPECT_EQ(r.eggs[2], (DataPlayer::Egg{3, 0, true, 0.0}));
    EXPECT_TRUE(r.missonElements.empty());
    EXPECT_EQ(r.Achivments.size(), 1u);
}

TEST(PlainJson, MergeWithAWrongTypeThrowsAndChangesNothing) {
    // The first patch has a valid Dimonds before the bad Energy, so a merge that writes as it goes
    // would leave a 1 behind. 4294967296 is 2^32, which cut to 32 bits would pass as 0, and 256 is
    // one more than a byte holds.
    const char* patches[] = {
        R"({"Dimonds": 1, "Energy": "full"})",  R"({"Dimonds": 1.5})",
        R"({"Ban": 1})",                         R"({"cards": {"Level": 2}})",
        R"({"eggs": [{"time": "later"}]})",      R"({"PlayerName": [1, 256]})",
        R"({"Level": 4294967296})",              R"([1, 2])",
    };
    for (const char* p : patches) {
        SCOPED_TRACE(p);
        DataPlayer r = testutil::SampleRecord(1, 1, 1);
        // The save text contains the counters' words, so even a counter rewritten with its old
        // number would normally show up as a change.
        const std::string before = dl::ToSaveJson(r);
        EXPECT_THROW(dl::MergePlainJson(r, json::parse(p)), std::invalid_argument);
        EXPECT_EQ(dl::ToSaveJson(r), before);
    }
}

TEST(PlainJson, PlainViewMergedIntoAFreshRecordReproducesTheValues) {
    const DataPlayer r = testutil::SampleRecord(3, 2, 2);
    DataPlayer copy(DataPlayer::NoId{});
    dl::MergePlainJson(copy, dl::ToPlainJson(r));
    // Plain views are compared because the save texts would differ: counters set by the merge get
    // words of their own.
    EXPECT_EQ(dl::ToPlainJson(copy), dl::ToPlainJson(r));
}

} // namespace
