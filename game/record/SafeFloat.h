#pragma once
// SafeFloat — a 32-bit float that never holds its plain value in memory; the
// float twin of SafeInt (see SafeInt.h for the encoding: the float's IEEE-754
// bit pattern XOR Mask(salt), with a tweak of its own).
//
//   dl::SafeFloat record = 1234.5f;  record = std::max<float>(record, distance);
#include "game/record/SafeWords.h"

namespace dl {

class SafeFloat {
public:
    SafeFloat() { Set(0.0f); }
    SafeFloat(float plain) { Set(plain); } // NOLINT: reads and writes as a plain number
    static SafeFloat FromWords(std::int32_t value, std::int32_t salt) {
        SafeFloat s(Raw{});
        s.words_ = {value, salt};
        return s;
    }

    float Get() const;
    void Set(float plain);
    SafeWords Words() const { return words_; }

    operator float() const { return Get(); } // NOLINT
    SafeFloat& operator=(float plain) {
        Set(plain);
        return *this;
    }
    SafeFloat& operator+=(float d) {
        Set(Get() + d);
        return *this;
    }
    SafeFloat& operator-=(float d) {
        Set(Get() - d);
        return *this;
    }
    SafeFloat& operator*=(float d) {
        Set(Get() * d);
        return *this;
    }

private:
    struct Raw {};
    explicit SafeFloat(Raw) {}
    SafeWords words_;
};

} // namespace dl
