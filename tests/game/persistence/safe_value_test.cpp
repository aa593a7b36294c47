/*
 * Tests the number types that keep their content as two words, value and salt, in place of the
 * plain number. Assigning encodes the number anew, Get decodes it, and copying or FromWords takes
 * existing words over unchanged. Both types follow this scheme, but words made by one do not
 * decode to the same number in the other.
 */
#include "game/record/SafeFloat.h"
#include "game/record/SafeInt.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using dl::SafeFloat;
using dl::SafeInt;

TEST(SafeInt, RoundTripsEveryKindOfValueThroughItsWords) {
    for (std::int32_t v : {0, 1, -1, 1500, 123456789, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(v);
        SafeInt s = v;
        EXPECT_EQ(s.Get(), v);
        const auto w = s.Words();
        SafeInt back = SafeInt::FromWords(w.value, w.salt);
        EXPECT_EQ(back.Get(), v);
        EXPECT_EQ(back.Words(), w); // restored without re-encoding
        SafeInt copy = s;
        EXPECT_EQ(copy.Words(), w);
    }
}

// The object's bytes never contain the plain number, and the same number is
// stored differently each time it is assigned.
TEST(SafeInt, MemoryNeverHoldsThePlainValue) {
    const std::int32_t plain = 987654;
    SafeInt s = plain;
    int sameWords = 0;
    for (int i = 0; i < 1000; ++i) {
        unsigned char raw[sizeof(SafeInt)];
        std::memcpy(raw, &s, sizeof raw);
        // Tries each byte offset at which four bytes still fit, so an unaligned copy would be
        // found too. An object of 8 bytes would be searched at offsets 0 to 4.
        for (std::size_t at = 0; at + sizeof plain <= sizeof raw; ++at)
            EXPECT_NE(std::memcmp(raw + at, &plain, sizeof plain), 0) << "plain value at byte " << at;
        auto before = s.Words();
        s = plain;
        if (s.Words() == before) ++sameWords;
    }
    // One repeat in 1000 assignments is let pass as chance.
    EXPECT_LT(sameWords, 2);
}

TEST(SafeInt, ArithmeticReadsAndWritesAsAPlainCounterAndWraps) {
    SafeInt s = 10;
    s += 5;
    EXPECT_EQ(s, 15);
    s -= 20;
    EXPECT_EQ(s, -5);
    ++s;
    // Postfix gives the old value: s goes from -5 to -4 by ++s, this yields -4, and s is then -3.
    EXPECT_EQ(s++, -4);
    EXPECT_EQ(s, -3);
    s *= -3;
    EXPECT_EQ(s, 9);
    int plain = s + 1;
    EXPECT_EQ(plain, 10);
    SafeInt max = INT_MAX;
    // Overflow of a plain int is undefined behaviour in C++; the counter must wrap to INT_MIN
    // instead.
    max += 1;
    EXPECT_EQ(max, INT_MIN);
    SafeInt fresh;
    EXPECT_EQ(fresh, 0);
}

TEST(SafeFloat, RoundTripsBitExactlyIncludingSpecialValues) {
    const float values[] = {0.0f, -0.0f, 1234.5f, -3.25f, 1e-40f /* subnormal */, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float v : values) {
        SCOPED_TRACE(v);
        SafeFloat s = v;
        const auto w = s.Words();
        SafeFloat back = SafeFloat::FromWords(w.value, w.salt);
        // Bits are compared because NaN never equals itself and -0.0 equals 0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.Get()), std::bit_cast<std::uint32_t>(v));
        EXPECT_NE(w.value, std::bit_cast<std::int32_t>(v)) << "plain bits stored";
    }
    SafeFloat f = 1.5f;
    f += 2.0f;
    f *= 2.0f;
    EXPECT_FLOAT_EQ(f, 7.0f);
}

// Words of one type do not decode to the same number in the other type.
TEST(SafeFloat, UsesADifferentMaskThanSafeInt) {
    SafeInt i = 0x3F800000; // the bit pattern of 1.0f
    // With a shared mask these words would decode to exactly the bits of 1.0f.
    SafeFloat f = SafeFloat::FromWords(i.Words().value, i.Words().salt);
    EXPECT_NE(f.Get(), 1.0f);
}

} // namespace
