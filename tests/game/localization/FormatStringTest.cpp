// Amounts and countdowns as every screen shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "game/localization/Localizator.h"
#include "game/localization/TextTables.h"
#include "game/progression/FormatString.h"

namespace dl {
namespace {

// Checks how whole numbers and durations, given in seconds, become the text shown to the player.
// NumberString depends on its argument alone, while TimeString also takes its unit words from the
// shared Localizator::Current(). SetUp therefore loads English before a test body runs, and
// TearDown resets the shared object so that no language leaks into the next test. A test that
// needs another language switches it inside its own body.
class FormatStringTest : public ::testing::Test {
protected:
    void SetUp() override { Localizator::Current().Use(TextTables::English()); }
    void TearDown() override { Localizator::Current().Reset(); }
};

TEST_F(FormatStringTest, NumberStringGroupsThreesWithCommas) {
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {25000, "25,000"},
        {100000, "100,000"},
        {1100000, "1,100,000"},
        {-5, "-5"},
        {-999, "-999"},
        {-2500, "-2,500"},
        {std::numeric_limits<std::int32_t>::max(), "2,147,483,647"},
        {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(FormatString::NumberString(number), text) << number;
}

TEST_F(FormatStringTest, TimeStringShowsTheLargestPartsWithUnitWords) {
    const double inf = std::numeric_limits<double>::infinity();
    // Time is rounded to whole milliseconds and then cut down to seconds: 59.9994 gives 59999 ms
    // and "59s ", while 59.9996 gives 60000 ms and "1m 0s ". Negative input and NaN read as zero.
    // The text for infinity works out at 9,000,000,000,000,000 seconds, which as milliseconds
    // still fits a signed 64-bit integer.
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0s "},
        {-5, "0s "},
        {-inf, "0s "},
        {std::numeric_limits<double>::quiet_NaN(), "0s "},
        {0.4, "0s "},
        {1, "1s "},
        {59.4, "59s "},
        {59.9994, "59s "},
        {59.9996, "1m 0s "}, // rounds to 60000 ms first
        {61, "1m 1s "},
        {3599, "59m 59s "},
        {3600, "1h 0m "},
        {3661, "1h 1m "}, // seconds drop once hours show
        {2 * 3600 + 5 * 60, "2h 5m "},
        {86399.9996, "1d 0h 0m "},
        {86400, "1d 0h 0m "},
        {90061, "1d 1h 1m "},
        {1209600, "14d 0h 0m "}, // a season
        {inf, "104166666666d 16h 0m "}, // capped, not overflowed
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(FormatString::TimeString(time), text) << time;
}

TEST_F(FormatStringTest, TimeStringUsesTheCurrentLanguagesUnitWords) {
    Localizator::Current().Use(TextTables::Russian());
    EXPECT_EQ(FormatString::TimeString(3661), "1ч 1м ");
    EXPECT_EQ(FormatString::TimeString(90061), "1д 1ч 1м ");
    EXPECT_EQ(FormatString::TimeString(0), "0c ");
    // Numbers never change with the language.
    EXPECT_EQ(FormatString::NumberString(-2500), "-2,500");

    // Before any language is loaded the unit words are empty.
    Localizator::Current().Reset();
    // The separating spaces belong to the unit words, so one minute and one second run together as
    // "1" and "1".
    EXPECT_EQ(FormatString::TimeString(61), "11");
}

} // namespace
} // namespace dl
