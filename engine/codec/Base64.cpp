/*
 * Converts bytes to Base64 text and back by handing OpenSSL's block routines bounded pieces that
 * end on group borders, so the joined output equals one undivided conversion. Decode checks
 * length, alphabet and padding before OpenSSL sees the text, then inspects the decoded tail before
 * trimming it.
 */
#include "engine/codec/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace eng::base64 {
namespace {

// OpenSSL takes int lengths: long inputs go through in pieces of whole groups.
constexpr std::size_t kEncodePiece = std::size_t{3} << 20;  // bytes
constexpr std::size_t kDecodePiece = std::size_t{4} << 20;  // characters

constexpr std::array<bool, 256> kAlphabet = [] {
    std::array<bool, 256> in{};
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
        in[static_cast<unsigned char>(c)] = true;
    return in;
}();

bool InAlphabet(char c) { return kAlphabet[static_cast<unsigned char>(c)]; }

} // namespace

std::string Encode(const std::uint8_t* data, std::size_t size) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((size + 2) / 3 * 4, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    for (std::size_t at = 0; at < size; at += kEncodePiece) {
        const std::size_t n = std::min(kEncodePiece, size - at);
        // OpenSSL also writes a NUL that the returned count leaves out; the next piece overwrites
        // it, and the last one lands on the string's own terminator.
        o += EVP_EncodeBlock(o, data + at, static_cast<int>(n));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    // At least 4 characters are present here, so the second to last exists. "Q===" gets pad 2, and
    // its first "=" then fails the alphabet check.
    const std::size_t pad = text.back() != '=' ? 0 : (text[text.size() - 2] == '=' ? 2 : 1);
    if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(pad), InAlphabet)) return std::nullopt;

    // OpenSSL decodes the padding as zero bits and returns 3 bytes a group.
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    auto* o = out.data();
    for (std::size_t at = 0; at < text.size(); at += kDecodePiece) {
        const std::size_t n = std::min(kDecodePiece, text.size() - at);
        const int got = EVP_DecodeBlock(o, reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(n));
        if (got != static_cast<int>(n / 4 * 3)) return std::nullopt;
        o += got;
    }
    // Canonical Base64 leaves the bits under the padding zero.
    for (std::size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != 0) return std::nullopt;
    // "QQ==" shrinks from 3 bytes to 1; "QR==" was refused above because its second byte decodes
    // to 0x10.
    out.resize(out.size() - pad);
    return out;
}

} // namespace eng::base64
