/*
 * Turns text into Base64 cipher text under a password and back, through OpenSSL's EVP calls.
 * Encrypt and TryDecrypt both derive the key from the password and the stored salt and take the IV
 * from the same process-wide settings, so text encrypted before a Configure with other values does
 * not come back intact after it. Encryption reports an OpenSSL failure by throwing, while
 * decryption gives bad input back as an error text.
 */
#include "game/persistence/Cryptography.h"

#include "game/record/Utf8.h"
#include "engine/codec/Base64.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace dl {
namespace {

// Holds the defaults of SaveSettings until Configure replaces them.
SaveSettings& Settings() {
    static SaveSettings settings;
    return settings;
}

// Explicit fetches once per process: OpenSSL 3 otherwise looks the algorithm
// up again on every call, which costs more than hashing a few bytes.
const EVP_MD* Sha1() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    if (md == nullptr) throw std::runtime_error("OpenSSL has no SHA1");
    return md;
}

const EVP_CIPHER* Aes256Cbc() {
    static EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    if (c == nullptr) throw std::runtime_error("OpenSSL has no AES-256-CBC");
    return c;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

using Digest = std::array<std::uint8_t, 20>;

// Hashes a followed by b as one message without joining them in memory; either part may be empty.
Digest Sha1Of(std::string_view a, const std::uint8_t* b, std::size_t bSize) {
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    Digest out{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), Sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), a.data(), a.size()) != 1 || EVP_DigestUpdate(ctx.get(), b, bSize) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1 || len != out.size())
        throw std::runtime_error("SHA-1 failed");
    return out;
}

std::array<std::uint8_t, 16> Iv() {
    std::array<std::uint8_t, 16> iv{};
    // The copy relies on the vector being exactly 16 characters, which Configure enforces.
    std::memcpy(iv.data(), Settings().vector.data(), iv.size());
    return iv;
}

} // namespace

void Cryptography::Configure(const SaveSettings& settings) {
    if (settings.vector.size() != 16) throw std::invalid_argument("save cipher vector must be 16 characters");
    // The cast matters where char is signed: a byte such as 0xC3 would be negative and pass the
    // comparison. Both checks come before the assignment, so a refused configuration leaves the
    // old one in force.
    for (char c : settings.vector + settings.salt)
        if (static_cast<unsigned char>(c) >= 0x80)
            throw std::invalid_argument("save cipher salt and vector must be ASCII");
    Settings() = settings;
}

const std::string& Cryptography::Salt() { return Settings().salt; }
const std::string& Cryptography::Vector() { return Settings().vector; }

Cryptography::Key Cryptography::DeriveKey(std::string_view password, std::string_view salt) {
    // Iteration 1 hashes password and salt; each further iteration up to the
    // count hashes the previous digest. The last iteration's digest is block 0;
    // the digest before it (B) seeds the counter-prefixed blocks.
    Digest base = Sha1Of(password, reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size());
    // With _iterations at 2 this loop body does not run: the hash above is iteration 1 and block0
    // below is iteration 2. A count of 5 would run it three times.
    for (int i = 2; i < _iterations; ++i) base = Sha1Of({}, base.data(), base.size());
    Digest block0 = Sha1Of({}, base.data(), base.size());
    Digest block1 = Sha1Of("1", base.data(), base.size());
    Key key{};
    std::memcpy(key.data(), block0.data(), 20);
    // The 20 bytes of block0 leave 32 - 20 = 12 to take from block1, whose last 8 bytes are
    // dropped.
    std::memcpy(key.data() + 20, block1.data(), key.size() - 20);
    return key;
}

std::vector<std::uint8_t> Cryptography::EncryptBytes(std::string_view plain, const Key& key) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    auto iv = Iv();
    // Padding adds 1 to 16 bytes, so 14 plain bytes give 16 and 16 give 32; the extra block of
    // room covers both.
    std::vector<std::uint8_t> out(plain.size() + 16);
    int n1 = 0, n2 = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), Aes256Cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &n1, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
        throw std::runtime_error("AES encryption failed");
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

std::string Cryptography::Encrypt(std::string_view value, std::string_view password) {
    const Key key = DeriveKey(password, Salt());
    auto cipher = utf8::IsAscii(value) ? EncryptBytes(value, key) : EncryptBytes(utf8::ToAscii(value), key);
    return eng::base64::Encode(cipher.data(), cipher.size());
}

std::optional<std::string> Cryptography::TryDecrypt(std::string_view value, std::string_view password,
                                                    std::string& error) {
    auto cipher = eng::base64::Decode(value);
    if (!cipher) {
        error = "bad Base64";
        return std::nullopt;
    }
    if (cipher->empty() || cipher->size() % 16 != 0) {
        error = "wrong length: " + std::to_string(cipher->size()) + " cipher bytes";
        return std::nullopt;
    }
    // OpenSSL takes the length as an int, so larger sizes are refused before the cast below could
    // wrap.
    if (cipher->size() > static_cast<std::size_t>(INT32_MAX - 16)) {
        error = "wrong length: too long";
        return std::nullopt;
    }
    const Key key = DeriveKey(password, Salt());
    auto iv = Iv();
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    std::string plain(cipher->size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), Aes256Cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n1, cipher->data(), static_cast<int>(cipher->size())) != 1) {
        error = "decryption failed";
        return std::nullopt;
    }
    // The padding is checked only here, so a wrong password usually shows up as this error, though
    // a wrong key can by chance give valid padding.
    if (EVP_DecryptFinal_ex(ctx.get(), out + n1, &n2) != 1) {
        error = "bad padding";
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(n1 + n2));
    if (utf8::IsAscii(plain)) return plain;
    return utf8::Sanitize(plain);
}

// An empty string can also be the true plain text, so a caller that must tell the two apart uses
// TryDecrypt.
std::string Cryptography::Decrypt(std::string_view value, std::string_view password) {
    std::string error;
    return TryDecrypt(value, password, error).value_or(std::string());
}

} // namespace dl
