#include "game/progression/FormatString.h"

#include <charconv>
#include <cmath>

#include "game/localization/Localizator.h"

namespace dl {

namespace {

// Rows of the SYSTEMS table.
constexpr int kSeconds = 0;
constexpr int kHours = 1;
constexpr int kMinutes = 2;
constexpr int kDays = 3;

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

// The largest millisecond count we convert to: below 2^63 with room to spare,
// still about 292 million years.
constexpr double kMaxMilliseconds = 9.0e18;

void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec; // 24 characters hold any 64-bit number
    out.append(digits, end);
}

void AppendPart(std::string& out, std::int64_t value, const std::string& unit) {
    AppendNumber(out, value);
    out += unit;
}

} // namespace

std::string FormatString::NumberString(std::int32_t number) {
    // Widen first: the magnitude of INT32_MIN does not fit in 32 bits.
    std::uint32_t magnitude = number < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(number))
                                         : static_cast<std::uint32_t>(number);
    // "-2,147,483,648" is 14 characters; fill from the right.
    char buffer[16];
    char* p = buffer + sizeof buffer;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (number < 0) *--p = '-';
    return std::string(p, buffer + sizeof buffer);
}

std::string FormatString::TimeString(double time) {
    const TextTable& units = Localizator::Current().SYSTEMS;
    std::string out;
    out.reserve(24);
    if (!(time > 0)) { // NaN lands here too
        out += '0';
        out += units[kSeconds];
        return out;
    }

    double rounded = std::round(time * 1000.0); // halves away from zero
    if (!(rounded < kMaxMilliseconds)) rounded = kMaxMilliseconds;
    const auto total = static_cast<std::int64_t>(rounded);
    const std::int64_t days = total / kMsPerDay;
    const std::int64_t hours = total % kMsPerDay / kMsPerHour;
    const std::int64_t minutes = total % kMsPerHour / kMsPerMinute;
    const std::int64_t seconds = total % kMsPerMinute / kMsPerSecond;

    if (days > 0) {
        AppendPart(out, days, units[kDays]);
        AppendPart(out, hours, units[kHours]);
        AppendPart(out, minutes, units[kMinutes]);
    } else if (hours > 0) {
        AppendPart(out, hours, units[kHours]);
        AppendPart(out, minutes, units[kMinutes]);
    } else if (minutes > 0) {
        AppendPart(out, minutes, units[kMinutes]);
        AppendPart(out, seconds, units[kSeconds]);
    } else {
        AppendPart(out, seconds, units[kSeconds]);
    }
    return out;
}

} // namespace dl
