#pragma once
// SafeInt, SafeFloat — a 32-bit integer or float that never holds its plain
// value in memory, so a memory scanner searching for "1500 crystals" finds
// nothing to edit.
//
//   dl::SafeInt crystals = 1500;           // reads and writes like an int
//   crystals += 250;  int shown = crystals;
//   dl::SafeFloat record = 1234.5f;
//   auto [value, salt] = crystals.Words(); // the two persisted words
//   dl::SafeInt back = dl::SafeInt::FromWords(value, salt);   // exact copy
//
// Encoding. Each value is two 32-bit words, `value` and `salt`:
//   salt  = a fresh random word drawn at every assignment
//   value = bits(plain) XOR Mask(salt)
// where bits() is the two's-complement word of an int or the IEEE-754 bit
// pattern of a float, and Mask is a fixed bijective 32-bit mix (the MurmurHash3
// finaliser over salt XOR a per-type constant). Mask depends on nothing but
// the salt, so the two words decode in any process and the save can carry them
// as they are; because the salt changes on every write, equal numbers look
// different in memory and in the save. Copies copy both words unchanged.
//
// Arithmetic is 32-bit two's complement (it wraps, as the game's integer
// counters always have). There is deliberately no operator== on the types:
// comparisons go through the plain number (`a == 5`, `a == b` compare values);
// compare Words() to test that two copies are word for word the same.
#include "game/record/SafeWords.h"

namespace dl {

class SafeInt {
public:
    SafeInt() { Set(0); }
    SafeInt(std::int32_t plain) { Set(plain); } // NOLINT: reads and writes as a plain number
    static SafeInt FromWords(std::int32_t value, std::int32_t salt) {
        SafeInt s(Raw{});
        s.words_ = {value, salt};
        return s;
    }

    std::int32_t Get() const {
        auto bits = static_cast<std::uint32_t>(words_.value) ^ Mask(static_cast<std::uint32_t>(words_.salt));
        return static_cast<std::int32_t>(bits);
    }
    void Set(std::int32_t plain) {
        std::uint32_t salt = safe_detail::NextSalt();
        words_.salt = static_cast<std::int32_t>(salt);
        words_.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(plain) ^ Mask(salt));
    }
    SafeWords Words() const { return words_; }

    operator std::int32_t() const { return Get(); } // NOLINT
    SafeInt& operator=(std::int32_t plain) {
        Set(plain);
        return *this;
    }
    SafeInt& operator+=(std::int32_t d) { return Assign(static_cast<std::uint32_t>(Get()) + static_cast<std::uint32_t>(d)); }
    SafeInt& operator-=(std::int32_t d) { return Assign(static_cast<std::uint32_t>(Get()) - static_cast<std::uint32_t>(d)); }
    SafeInt& operator*=(std::int32_t d) { return Assign(static_cast<std::uint32_t>(Get()) * static_cast<std::uint32_t>(d)); }
    SafeInt& operator++() { return *this += 1; }
    SafeInt& operator--() { return *this -= 1; }
    std::int32_t operator++(int) {
        std::int32_t old = Get();
        ++*this;
        return old;
    }
    std::int32_t operator--(int) {
        std::int32_t old = Get();
        --*this;
        return old;
    }

private:
    struct Raw {};
    explicit SafeInt(Raw) {}
    static std::uint32_t Mask(std::uint32_t salt) { return safe_detail::Mix(salt ^ safe_detail::kIntTweak); }
    SafeInt& Assign(std::uint32_t bits) {
        Set(static_cast<std::int32_t>(bits));
        return *this;
    }
    SafeWords words_;
};

} // namespace dl
