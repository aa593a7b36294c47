#pragma once
// Cryptography — the save cipher: AES-256-CBC with PKCS #7 padding and a key
// derived from a password.
//
//   dl::Cryptography::Configure(settings);                  // once, from the app
//   std::string c = dl::Cryptography::Encrypt(json, key);   // Base64 text
//   std::string p = dl::Cryptography::Decrypt(c, key);      // "" on any failure
//
// Key derivation (password P, salt S; 32 key bytes):
//   B      = SHA-1(UTF-8(P) || ASCII(S))                 (iteration 1 of 2)
//   block0 = SHA-1(B)                                    (iteration 2: PBKDF1)
//   blockN = SHA-1(decimal(N) || B) for N = 1, 2, ...
//   key    = block0 (20 bytes) || first 12 bytes of block1
// The IV is the ASCII bytes of the configured vector. The plain text goes in
// one byte per character (characters outside ASCII become '?'), so a save
// decrypts with any standard AES-256-CBC tool given that key and IV.
#include "game/persistence/SaveSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

class Cryptography {
public:
    static constexpr int _iterations = 2;
    static constexpr int _keySize = 256;
    static constexpr std::string_view _hash = "SHA1";

    using Key = std::array<std::uint8_t, _keySize / 8>;

    // Takes the salt and the vector from the settings. Throws
    // std::invalid_argument when the vector is not 16 ASCII characters.
    static void Configure(const SaveSettings& settings);
    static const std::string& Salt();
    static const std::string& Vector();

    static std::string Encrypt(std::string_view value, std::string_view password);
    static std::string Decrypt(std::string_view value, std::string_view password);

    // Decrypt with the reason of a failure ("bad Base64", "wrong length",
    // "bad padding") for the caller's log line.
    static std::optional<std::string> TryDecrypt(std::string_view value, std::string_view password,
                                                 std::string& error);

    static Key DeriveKey(std::string_view password, std::string_view salt);
    // The raw cipher on bytes, for callers that already hold bytes.
    static std::vector<std::uint8_t> EncryptBytes(std::string_view plain, const Key& key);
};

} // namespace dl
