/*
 * Checks the text form in which session times are kept, month first with a 24-hour clock, and the
 * step from UTC to local time. Times are built with At, formatted, parsed back and compared. The
 * zone test changes the process-wide TZ variable, so it has to restore it before it ends.
 */
#include "game/record/DataPlayerTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono;

dl::LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return dl::LocalDateTime(local_days(year(y) / month(mo) / day(d)).time_since_epoch() + hours(h) + minutes(mi) +
                             seconds(s));
}

TEST(SessionTime, TextFormRoundTrips) {
    for (auto t : {At(2025, 7, 14, 18, 3, 27), At(1999, 12, 31, 23, 59, 59), At(2024, 2, 29, 0, 0, 0)}) {
        const std::string text = dl::FormatSessionTime(t);
        auto back = dl::ParseSessionTime(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, t);
    }
    EXPECT_EQ(dl::FormatSessionTime(At(2025, 7, 4, 9, 5, 0)), "07/04/2025 09:05:00");
    // Fractions of a second are cut, not rounded up, so only whole seconds survive a round trip.
    EXPECT_EQ(dl::FormatSessionTime(At(2025, 7, 4, 9, 5, 0) + milliseconds(999)), "07/04/2025 09:05:00");
}

TEST(SessionTime, ParserTakesShortFieldsAndRefusesAnythingElse) {
    EXPECT_EQ(dl::ParseSessionTime("7/4/2025 9:05:00"), At(2025, 7, 4, 9, 5, 0));
    for (const char* bad : {"", "07/04/2025", "13/01/2025 00:00:00", "02/30/2025 00:00:00", "07/04/2025 24:00:00",
                            "07/04/2025 10:60:00", "07/04/25 10:00:00", "07/04/2025 10:00:00 PM", "x7/04/2025 10:00:00",
                            "14.07.2025 18:03:27"})
        EXPECT_FALSE(dl::ParseSessionTime(bad)) << bad;
}

TEST(SessionTime, ToLocalAppliesTheZoneOffsetOfThatMoment) {
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "UTC-3", 1); // POSIX sign: three hours east of UTC
    tzset();
    const dl::UtcDateTime utc = sys_days(year(2025) / 1 / 1) + hours(22);
    // 22:00 plus three hours crosses midnight, so the date has to move as well.
    EXPECT_EQ(dl::ToLocal(utc), At(2025, 1, 2, 1, 0, 0));
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

} // namespace
