/*
 * Converts bytes to padded Base64 text and back by way of 24-bit groups: three bytes on one side,
 * four 6-bit indexes on the other. Both directions rest on the same alphabet, from which the
 * decoder's reverse table is built at compile time, so they cannot disagree. Decode accepts only
 * the exact text that Encode would produce for the same bytes.
 */
#include "game/persistence/Base64.h"

#include <array>

namespace dl::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> r{};
    // -1 marks characters outside the alphabet, "=" among them; 0 would not do, since it is the
    // index of "A".
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return r;
}
constexpr auto kReverse = MakeReverse();

} // namespace

std::string Encode(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((size + 2) / 3 * 4);
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    // One or two bytes are left over, with zeros for the missing bits. The single byte 0x4D gives
    // indexes 19 and 16, so "TQ==".
    if (std::size_t rest = size - i; rest > 0) {
        std::uint32_t v = std::uint32_t{data[i]} << 16;
        if (rest == 2) v |= std::uint32_t{data[i + 1]} << 8;
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    // The checks above guarantee at least four characters, so looking at the last two is in range.
    // "TQ==" has pad 2 and decodes to 3 - 2 = 1 byte.
    const std::size_t pad = text.back() != '=' ? 0 : (text[text.size() - 2] == '=' ? 2 : 1);
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - pad);
    std::uint8_t* o = out.data();
    auto at = [&](std::size_t i) { return static_cast<std::int32_t>(kReverse[static_cast<unsigned char>(text[i])]); };

    // Every group but the last has four alphabet characters.
    const std::size_t whole = text.size() - 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        const std::int32_t a = at(i), b = at(i + 1), c = at(i + 2), d = at(i + 3);
        // The sign bit of a -1 survives the OR, so one test covers all four characters.
        if ((a | b | c | d) < 0) return std::nullopt;
        const auto v = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
        o += 3;
    }
    // The last group: 4 - pad characters, then the padding.
    const std::int32_t a = at(whole), b = at(whole + 1);
    // Padding is not looked up, because "=" maps to -1 and would fail the check below.
    const std::int32_t c = pad < 2 ? at(whole + 2) : 0;
    const std::int32_t d = pad < 1 ? at(whole + 3) : 0;
    if ((a | b | c | d) < 0) return std::nullopt;
    // "TQ==" leaves the low 16 bits zero and passes; "TR==" leaves 0x1000 there and is refused,
    // although its first byte would be the same.
    const auto v = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
    // Bits below the last whole byte must be zero in canonical Base64.
    if ((pad == 2 && (v & 0xFFFF) != 0) || (pad == 1 && (v & 0xFF) != 0)) return std::nullopt;
    o[0] = static_cast<std::uint8_t>(v >> 16);
    if (pad < 2) o[1] = static_cast<std::uint8_t>(v >> 8);
    if (pad < 1) o[2] = static_cast<std::uint8_t>(v);
    return out;
}

} // namespace dl::base64
