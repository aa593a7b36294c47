/*
 * Walks byte strings one UTF-8 sequence at a time to repair, flatten or measure them, and gives a
 * result even for broken input. A helper judges the sequence at a position; the three public
 * walkers step by its length, or by one byte when it returns 0. They therefore agree on what one
 * character is and cannot stall. The two that build a string return pure ASCII input at once.
 */
#include "game/record/Utf8.h"

#include <cstring>

namespace dl::utf8 {
namespace {

// Length of the well-formed sequence at s[i], or 0 when it is ill-formed
// (overlong forms, surrogates and values above U+10FFFF are ill-formed).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    std::size_t len;
    // Narrowed for four lead bytes only: E0 80 80 fails because E0 needs at least A0 next, and ED
    // A0 80, a surrogate, fails because ED allows at most 9F.
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 == 0xE0) { len = 3; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
    else if (b0 == 0xED) { len = 3; hi = 0x9F; }
    else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
    else if (b0 == 0xF0) { len = 4; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
    else if (b0 == 0xF4) { len = 4; hi = 0x8F; }
    else return 0;
    if (i + len > s.size()) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b1 < lo || b1 > hi) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return len;
}

} // namespace

bool IsAscii(std::string_view s) {
    // Eight bytes at a time: any high bit set means a non-ASCII byte.
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

std::string Sanitize(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len = SequenceLength(bytes, i);
        if (len == 0) {
            // Only one byte is skipped, so the rest is judged afresh: E2 82 41 gives two U+FFFD
            // and then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string ToAscii(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = SequenceLength(text, i);
        if (len == 1) out += text[i];
        else out += '?';
        i += len == 0 ? 1 : len;
    }
    return out;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        std::size_t len = SequenceLength(text, i);
        // Steps over whole sequences, so the cut never splits one; a count past the end gives the
        // full size.
        i += len == 0 ? 1 : len;
    }
    return i;
}

} // namespace dl::utf8
