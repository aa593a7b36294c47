/*
 * Makes random tokens, hashes tokens and secrets, and converts bytes to and from hex and Base64.
 * Random bytes feed both new tokens and new salts. A token is hashed once without a salt, so the
 * same text gives the same key and can be looked up. A secret goes through PBKDF2, and its salt,
 * hash and iteration count travel together in a PasswordHash, from which a later check repeats the
 * derivation and compares the hex texts. Malformed text is reported as nullopt or false, while a
 * failing random source or derivation throws.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace dls {
namespace {

// A digit's position here is its 6-bit value; Base64Value must stay the exact inverse.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kSaltBytes = 16;
// Changing this length makes every hash stored earlier fail VerifySecret, because the hex texts
// would differ in length. The salt length can change freely, since the stored salt is decoded at
// its own size.
constexpr std::size_t kHashBytes = 32;

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::uint8_t> Pbkdf2(std::string_view secret, const std::vector<std::uint8_t>& salt, int iterations) {
    std::vector<std::uint8_t> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
    std::vector<std::uint8_t> out(size);
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so ask for the
    // remainder until the buffer is full.
    while (filled < size) {
        const ssize_t got = getrandom(out.data() + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the operating system's random source failed");
        }
        filled += static_cast<std::size_t>(got);
    }
    return out;
}

std::string NewToken() {
    const auto bytes = RandomBytes(32);
    // 32 bytes are ten full groups and two bytes over: 44 characters, the last one '='. Without it
    // the text no longer passes Base64Decode, which wants a multiple of four.
    std::string text = Base64Encode(bytes.data(), bytes.size());
    // base64url without padding: safe in headers and URLs, 43 characters.
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::string TokenHash(std::string_view token) {
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    // The text itself is hashed, not the bytes it encodes, so a token must come back character for
    // character.
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return ToHex(digest, sizeof digest);
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 0x0f]);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex) {
    // Empty input is valid and gives an empty vector, not nullopt.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = HexValue(hex[2 * i]);
        const int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

std::string Base64Encode(const std::uint8_t* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < size; i += 3) {
        const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(kBase64[(v >> 6) & 63]);
        out.push_back(kBase64[v & 63]);
    }
    if (i + 1 == size) {
        // One byte over: its 8 bits fill two digits, the low four bits zero, so 0x4d becomes
        // "TQ==".
        const std::uint32_t v = std::uint32_t{data[i]} << 16;
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out += "==";
    } else if (i + 2 == size) {
        const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(kBase64[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the final group; anywhere else '='
            // falls through to Base64Value, which rejects it.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt; // data after padding
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t bits = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) |
                                   (std::uint32_t(v[2]) << 6) | std::uint32_t(v[3]);
        // Each '=' drops one output byte: "TQ==" gives the values 19, 16, 0, 0, so bits is
        // 0x4d0000 and only 0x4d is kept.
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

PasswordHash HashSecret(std::string_view secret, int iterations) {
    // A fresh salt per call means equal secrets get different hashes.
    const auto salt = RandomBytes(kSaltBytes);
    const auto hash = Pbkdf2(secret, salt, iterations);
    return PasswordHash{ToHex(salt.data(), salt.size()), ToHex(hash.data(), hash.size()), iterations};
}

bool VerifySecret(std::string_view secret, const PasswordHash& stored) {
    const auto salt = FromHex(stored.saltHex);
    // A default-constructed PasswordHash has zero iterations and so matches no secret.
    if (!salt || stored.iterations <= 0) return false;
    const auto hash = Pbkdf2(secret, *salt, stored.iterations);
    // ToHex writes lower case and the comparison is by character, so the stored hash must be lower
    // case too.
    return ConstantTimeEquals(ToHex(hash.data(), hash.size()), stored.hashHex);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Unlike memcmp, this does not stop at the first differing byte.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace dls
