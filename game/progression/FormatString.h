#pragma once
// FormatString — how every screen writes amounts and countdowns.
//
//   dl::FormatString::NumberString(1100000)   // "1,100,000"   (any language)
//   dl::FormatString::NumberString(-2500)     // "-2,500"
//   dl::FormatString::TimeString(3661)        // "1h 1m "     (English unit words)
//   dl::FormatString::TimeString(59.4)        // "59s "
//   dl::FormatString::TimeString(-5)          // "0s "
//
// NumberString groups digits in threes with commas whatever the language (the
// culture-independent "N0" format), with a leading '-' for negatives.
//
// TimeString shows a countdown of at most three parts, largest first: days,
// hours, minutes when there are days; hours and minutes when there are hours;
// minutes and seconds when there are minutes; otherwise seconds. The time is
// first rounded to whole milliseconds (halves away from zero), so 59.9996 s
// already reads as one minute. Unit words are the current language's SYSTEMS
// rows (0 seconds, 1 hours, 2 minutes, 3 days), each carrying its own
// trailing space; nothing else separates the parts. Times not above zero
// (NaN included) read as "0" and the seconds word; times too large for a
// millisecond count (infinity included) read as the largest countdown rather
// than overflowing.
#include <cstdint>
#include <string>

namespace dl {

class FormatString {
public:
    static std::string NumberString(std::int32_t number);
    static std::string TimeString(double time);
};

} // namespace dl
