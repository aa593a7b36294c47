// The save's exact text: a record gives the same bytes as the saves already on
// players' disks (golden/record.json was written by the writer those saves
// came from), and the reader's limits stay where they were.
#include "game/record/DataPlayerJson.h"

#include "tests/game/persistence/GoldenRecord.h"
#include "tests/game/persistence/OpenSsl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

const std::filesystem::path kGolden =
    std::filesystem::path(DL_SOURCE_DIR) / "tests" / "game" / "persistence" / "golden" / "record.json";

TEST(SaveJsonFormat, RecordWritesTheGoldenTextAndReadsBackFromIt) {
    const std::string golden = testutil::ReadAll(kGolden);
    ASSERT_FALSE(golden.empty()) << kGolden;
    EXPECT_EQ(dl::ToSaveJson(testutil::GoldenRecord()), golden);
    EXPECT_EQ(dl::ToSaveJson(*dl::FromSaveJson(golden)), golden);
}

TEST(SaveJsonFormat, ReaderAcceptsWhatTheSavesHold) {
    auto rec = dl::FromSaveJson(" {\"MusicF\": 1, \"SFXF\": -2e-3 , \"locaction\": -0, \"ftime\": 5E+2,"
                                "\"timeDayReward\": \"-Infinity\", \"lastSession\": \"\\u00e9\\ud83d\\ude00\\/\"}\n");
    EXPECT_EQ(rec->MusicF, 1.0f);
    EXPECT_EQ(rec->SFXF, -2e-3f);
    EXPECT_EQ(rec->locaction, 0);
    EXPECT_EQ(rec->ftime, 500.0);
    EXPECT_EQ(rec->timeDayReward, -INFINITY);
    EXPECT_EQ(rec->lastSession, "é😀/");
}

// The reader takes every number as a double first. For the two floats
// +-7.038531e-26 (an exhaustive search over all floats found no others) the
// shortest text lands on a tie between two floats; a negative zero written as
// "-0" would read as the whole number 0.
TEST(SaveJsonFormat, FloatsAtADoubleRoundingTieAndNegativeZeroReadBackExactly) {
    dl::DataPlayer r(dl::DataPlayer::NoId{});
    r.MusicF = 7.038531e-26f;
    r.SFXF = -7.038531e-26f;
    r.timeDayReward = -0.0;
    const std::string text = dl::ToSaveJson(r);
    EXPECT_NE(text.find("\"timeDayReward\":-0.0,"), std::string::npos) << text;
    auto back = dl::FromSaveJson(text);
    EXPECT_EQ(back->MusicF, r.MusicF);
    EXPECT_EQ(back->SFXF, r.SFXF);
    EXPECT_TRUE(std::signbit(back->timeDayReward));
    EXPECT_EQ(dl::ToSaveJson(*back), text);
}

TEST(SaveJsonFormat, NestingIsCappedAtSixtyFourLevels) {
    auto nested = [](int levels) {
        return "{\"future\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    EXPECT_NO_THROW((void)dl::FromSaveJson(nested(64)));
    EXPECT_THROW((void)dl::FromSaveJson(nested(65)), dl::SaveJsonError);
}

TEST(SaveJsonFormat, ValuesOutOfTheirFieldsRangeAreRefused) {
    for (const char* text : {R"({"MusicF":3.5e38})", R"({"MusicF":"nan"})", R"({"ftime":1e999})",
                             R"({"Level":{"value":2147483648,"salt":0}})", R"({"locaction":-2147483649})",
                             R"({"ID":[-1]})", R"({"ID":[1.0]})", R"({"Ban":null})", R"({"lastSession":5})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)dl::FromSaveJson(text), dl::SaveJsonError);
    }
}

} // namespace
