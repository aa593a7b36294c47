/*
 * Tests the save cipher against an openssl helper and against its own Decrypt. Encrypt gives
 * Base64 text, Decrypt turns it back or gives empty text, and TryDecrypt also reports why it
 * failed. Salt and vector are static settings shared by the whole process, so the fixture
 * configures them anew before each test.
 */
#include "game/persistence/Cryptography.h"

#include "tests/game/persistence/OpenSsl.h"
#include "tests/engine/prefs/TempDir.h"
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

namespace {

using dl::Cryptography;

class CryptographyTest : public ::testing::Test {
protected:
    // Configure writes static state that outlives a test. Without this reset, the salt and vector
    // set by the last test could reach the others, which spell out the default values.
    void SetUp() override { Cryptography::Configure(dl::SaveSettings{}); }
    testutil::TempDir dir{"dl-crypto"};
    // Built from dir.path(), so it must stay declared after dir: members are initialized in
    // declaration order.
    testutil::OpenSsl openssl{dir.path()};
};

TEST_F(CryptographyTest, KeyDerivationMatchesTheWrittenOutRecipeHashedByOpenSsl) {
    for (std::string password : {"k2mwzpe8tunqy", "AbCdEfGhIjKlMn", "пароль"}) {
        SCOPED_TRACE(password);
        auto key = Cryptography::DeriveKey(password, Cryptography::Salt());
        std::string ours(key.begin(), key.end());
        EXPECT_EQ(testutil::Hex(ours), openssl.DeriveKeyHex(password, "r5pdclb0pdhw8oxqs"));
    }
}

TEST_F(CryptographyTest, CipherTextIsStandardAes256CbcPkcs7InBothDirections) {
    const std::string password = "Zx9Qw8Er7Ty6Ui";
    const std::string keyHex = openssl.DeriveKeyHex(password, "r5pdclb0pdhw8oxqs");
    // Lengths 0, 1, 16 and 1007 need 16, 15, 16 and 1 bytes of padding, so both ends of the PKCS#7
    // range are met.
    for (const std::string& plain :
         std::vector<std::string>{"", "x", "0123456789abcdef", std::string(1000, 'q') + "{\"a\":1}"}) {
        SCOPED_TRACE(plain.size());
        const std::string ours = Cryptography::Encrypt(plain, password);
        EXPECT_EQ(ours, openssl.EncryptBase64(plain, keyHex, "p3ukecw91zfnmxvo"));
        EXPECT_EQ(openssl.DecryptBase64(ours, keyHex, "p3ukecw91zfnmxvo"), plain);
        EXPECT_EQ(Cryptography::Decrypt(ours, password), plain);
    }
}

TEST_F(CryptographyTest, SixteenBytesGetAWholeBlockOfPadding) {
    const std::string c = Cryptography::Encrypt("0123456789ABCDEF", "key");
    // 16 bytes of text and 16 of padding make 32, and Base64 turns 32 bytes into 11 groups of 4
    // characters, 44 in all.
    EXPECT_EQ(c.size(), 44u);
    EXPECT_EQ(eng::base64::Decode(c)->size(), 32u);
}

TEST_F(CryptographyTest, CharactersOutsideAsciiComeBackAsQuestionMarks) {
    EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt("{\"n\":\"Дра gon é\"}", "k"), "k"), "{\"n\":\"??? gon ?\"}");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt("a\xFF" "b", "k"), "k"), "a?b"); // a stray byte too
}

TEST_F(CryptographyTest, DecryptGivesEmptyTextOnEveryFailure) {
    const std::string good = Cryptography::Encrypt("some record text", "right");
    struct Case {
        const char* what;
        std::string text;
        std::string password;
        const char* reason;
    };
    // The good text is 16 bytes long, so its cipher text is 32 bytes. Its first block alone
    // decrypts to the text itself, whose last byte 't' (116) is no valid padding length.
    const Case cases[] = {
        {"not Base64", "@@@@", "right", "bad Base64"},
        {"Base64 length not a multiple of 4", good.substr(1), "right", "bad Base64"},
        {"padding in the middle", "AA==" + good, "right", "bad Base64"},
        {"not whole blocks", eng::base64::Encode(reinterpret_cast<const std::uint8_t*>("fifteen bytes!!"), 15), "right",
         "wrong length"},
        {"no cipher text", "", "right", "wrong length"},
        {"wrong password", good, "wrong", "bad padding"},
        {"cut to one block", eng::base64::Encode(eng::base64::Decode(good)->data(), 16), "right", "bad padding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cryptography::Decrypt(c.text, c.password), "");
        std::string why;
        EXPECT_FALSE(Cryptography::TryDecrypt(c.text, c.password, why).has_value());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(CryptographyTest, ConfiguredSaltAndVectorChangeTheCipher) {
    const std::string before = Cryptography::Encrypt("text", "pw");
    Cryptography::Configure({.salt = "othersalt", .vector = "0000000000000000", .keyPassword = "x"});
    const std::string after = Cryptography::Encrypt("text", "pw");
    EXPECT_NE(before, after);
    EXPECT_EQ(openssl.DecryptBase64(after, openssl.DeriveKeyHex("pw", "othersalt"), "0000000000000000"), "text");
    // A CBC vector must fill one 16-byte AES block, and this one has five characters.
    EXPECT_THROW(Cryptography::Configure({.salt = "s", .vector = "short", .keyPassword = "x"}), std::invalid_argument);
    EXPECT_EQ(Cryptography::Vector(), "0000000000000000"); // a rejected setting changes nothing
}

} // namespace
