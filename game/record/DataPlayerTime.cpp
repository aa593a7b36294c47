/*
 * Turns UTC instants into local wall-clock times, reads and writes the session text, and answers
 * what time it is now. LocalNow takes the simulated clock when one is set and the system clock
 * otherwise, and adds the shared shift to either. The simulated clock and the shift are plain
 * globals without a lock, and a change to them takes effect at the next LocalNow call.
 */
#include "game/record/DataPlayerTime.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace dl {

using namespace std::chrono;

LocalDateTime ToLocal(UtcDateTime utc) {
    // Rounds towards the past, so -500 ms looks up second -1, not 0. The offset is added to the
    // original value below, which keeps its milliseconds; if the lookup fails, the offset stays 0
    // and the result reads as UTC.
    const auto secs = floor<seconds>(utc);
    std::time_t tt = static_cast<std::time_t>(secs.time_since_epoch().count());
    std::tm tm{};
    long offset = 0;
    if (localtime_r(&tt, &tm) != nullptr) offset = tm.tm_gmtoff;
    return LocalDateTime(utc.time_since_epoch() + seconds(offset));
}

namespace {
struct SimulatedClock {
    LocalDateTime start;
    std::function<double()> elapsed;
};
SimulatedClock& Simulated() {
    static SimulatedClock clock;
    return clock;
}
milliseconds g_clockShift{0};
} // namespace

void SimulateClock(LocalDateTime start, std::function<double()> elapsedSeconds) {
    Simulated() = {start, std::move(elapsedSeconds)};
}

bool ClockSimulated() { return static_cast<bool>(Simulated().elapsed); }

void SetClockShift(milliseconds shift) { g_clockShift = shift; }
milliseconds ClockShift() { return g_clockShift; }

LocalDateTime LocalNow() {
    const SimulatedClock& sim = Simulated();
    if (sim.elapsed)
        return sim.start + milliseconds(static_cast<std::int64_t>(std::llround(sim.elapsed() * 1000.0))) + g_clockShift;
    // Shifting before the conversion makes ToLocal look up the zone offset of the shifted moment,
    // so a shift across a daylight saving change gets the right hour.
    return ToLocal(time_point_cast<milliseconds>(system_clock::now()) + g_clockShift);
}

std::string FormatSessionTime(LocalDateTime t) {
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> hms{t - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<LocalDateTime> ParseSessionTime(std::string_view text) {
    std::size_t pos = 0;
    auto number = [&](int minDigits, int maxDigits, int& out) {
        std::size_t start = pos;
        while (pos < text.size() && pos - start < static_cast<std::size_t>(maxDigits) && text[pos] >= '0' &&
               text[pos] <= '9')
            ++pos;
        if (pos - start < static_cast<std::size_t>(minDigits)) return false;
        // At most four digits reach this call, so it cannot overflow and its result needs no
        // check.
        std::from_chars(text.data() + start, text.data() + pos, out);
        return true;
    };
    auto sep = [&](char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    if (!(number(1, 2, mo) && sep('/') && number(1, 2, d) && sep('/') && number(4, 4, y) && sep(' ') &&
          number(1, 2, h) && sep(':') && number(2, 2, mi) && sep(':') && number(2, 2, s)) ||
        pos != text.size())
        return std::nullopt;
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() turns down dates such as 02/30; the digit counts alone would let them through.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return LocalDateTime(local_days(ymd).time_since_epoch() + hours(h) + minutes(mi) + seconds(s));
}

} // namespace dl
