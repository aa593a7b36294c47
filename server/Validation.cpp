/*
 * Checks text from outside and turns decimal text into numbers, reporting failure by return value
 * and not by throwing. The name checks walk bytes and pass only listed ASCII characters, while the
 * two text checks step through DecodeUtf8 one sequence at a time and stop at the first bad one. No
 * state is kept between calls.
 */
#include "server/Validation.h"

#include <charconv>

namespace dls {
namespace {

bool IsAlnumUnderscore(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Decodes one UTF-8 sequence at s[i]; returns its length and the code point,
// or 0 for a malformed, overlong or surrogate sequence.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    // Where char is signed, 0xC3 would widen to a negative int without this cast and pass the test
    // for ASCII below.
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest value for each length rejects overlong forms: C0 80 decodes to 0, below 0x80.
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9 and passes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

bool IsStatisticName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!IsAlnumUnderscore(c)) return false;
    return true;
}

bool IsKeyName(std::string_view s) {
    if (s.empty() || s.size() > limits::kKeyMax) return false;
    for (char c : s)
        if (!IsAlnumUnderscore(c) && c != '.' && c != '-') return false;
    return true;
}

bool IsCustomId(std::string_view s) {
    if (s.empty() || s.size() > limits::kCustomIdMax) return false;
    // Bytes from 0x80 up fail either way: as signed char they are negative, as unsigned they
    // exceed '~'.
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

bool IsDisplayText(std::string_view s, std::size_t maxCodePoints) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) return false;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
        i += len;
        if (++count > maxCodePoints) return false;
    }
    return count > 0;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::optional<std::int64_t> ParseInteger(std::string_view s, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // Comparing ptr with end rejects trailing text: "80x" parses as 80 but stops at the x.
    if (s.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

} // namespace dls
