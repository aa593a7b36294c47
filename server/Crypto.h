#pragma once
// Crypto — the few primitives the service needs, over OpenSSL and the OS.
//
//   std::string ticket = dls::NewToken();            // 256 random bits, base64url
//   std::string key    = dls::TokenHash(ticket);     // what the database keeps
//   dls::PasswordHash h = dls::HashSecret(secret, 600'000);
//   bool ok = dls::VerifySecret(secret, h);
//
// Tokens come straight from the kernel's random source (getrandom). Session
// and platform tickets are high-entropy, so one SHA-256 is the right hash for
// them; platform secrets get PBKDF2-HMAC-SHA256 with a per-account salt and
// the iteration count stored beside the hash, so it can be raised later.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dls {

// Fills `size` bytes from the operating system's random source; throws
// std::runtime_error if the source fails (never falls back to a weaker one).
std::vector<std::uint8_t> RandomBytes(std::size_t size);

// A fresh 256-bit token as 43 characters of unpadded base64url.
std::string NewToken();
// The hex SHA-256 of a token's text: the only form a ticket is stored in.
std::string TokenHash(std::string_view token);

// Lower-case hex of bytes, and back (nullopt on odd length or a non-hex digit).
std::string ToHex(const std::uint8_t* data, std::size_t size);
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex);

// Standard Base64 with padding (RFC 4648 section 4). Decoding is strict:
// nullopt for characters outside the alphabet, bad padding or length.
std::string Base64Encode(const std::uint8_t* data, std::size_t size);
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

struct PasswordHash {
    std::string saltHex;
    std::string hashHex;
    int iterations = 0;
};

PasswordHash HashSecret(std::string_view secret, int iterations);
// Recomputes with the stored salt and iteration count; constant-time compare.
bool VerifySecret(std::string_view secret, const PasswordHash& stored);

// Compares two strings in time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

} // namespace dls
