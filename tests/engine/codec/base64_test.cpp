/*
 * Pins Base64 down from both sides: fixed pairs for Encode and Decode, a table of texts that
 * Decode must accept or refuse, and random round trips over many lengths. Decode returns an
 * optional, so the tests check that it has a value before reading it.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& [plain, text] : vectors) {
        SCOPED_TRACE(plain);
        const std::string p = plain;
        EXPECT_EQ(eng::base64::Encode(reinterpret_cast<const std::uint8_t*>(p.data()), p.size()), text);
        auto back = eng::base64::Decode(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(Text(*back), p);
    }
}

TEST(Base64, StrictDecodingTable) {
    struct Case {
        const char* text;
        bool ok;
        const char* bytes;
    };
    // Zh== and Zm9= have leftover bits that are not zero: h is 33, so its low four bits are 0001
    // and belong to no byte. Accepting them would give one byte string several spellings. -_-_
    // uses the URL-safe alphabet.
    const Case cases[] = {
        {"", true, ""},         {"Zg==", true, "f"},    {"Zm8=", true, "fo"},  {"Zm9v", true, "foo"},
        {"Zh==", false, ""},    {"Zm9=", false, ""},    {"Zg=", false, ""},    {"Z===", false, ""},
        {"====", false, ""},    {"Zm 9", false, ""},    {"Zg==Zg==", false, ""}, {"-_-_", false, ""},
        // What OpenSSL's own decoder lets through: white space around the
        // text, "=" inside a group or before the last one.
        {" Zm9v", false, ""},   {"Zm9v\n", false, ""},  {"Zm=v", false, ""},   {"AA==AAAA", false, ""},
        {"Zm9v====", false, ""}, {"Zm9v\r\n\r\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = eng::base64::Decode(c.text);
        ASSERT_EQ(d.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(Text(*d), c.bytes);
        }
    }
}

TEST(Base64, RoundTripsEveryLengthAndLongInputs) {
    std::mt19937 random(7);
    // Every remainder, and sizes across the pieces OpenSSL is handed at a time.
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n < 64; ++n) sizes.push_back(n);
    // These leave remainders 0, 1 and 2 when divided by 3, so long inputs end with no, two and one
    // padding signs.
    for (std::size_t n : {std::size_t{3} << 20, (std::size_t{3} << 20) + 1, (std::size_t{3} << 21) + 2}) sizes.push_back(n);
    for (std::size_t n : sizes) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        const std::string text = eng::base64::Encode(bytes);
        // The division rounds up to whole groups first: 4 bytes give 6 / 3 * 4 = 8 characters, 0
        // bytes give 0.
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
        auto back = eng::base64::Decode(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == bytes);
    }
}

} // namespace
