#pragma once
// A small record whose numbers cover every way the save writes one: shortest
// round-trip floats and doubles in fixed and exponent form, whole values,
// subnormals, the extremes, the non-finite strings, and a text with every
// character the writer escapes. tests/game/persistence/golden/record.json is
// its save text.
#include "game/record/DataPlayerFields.h"
#include "tests/game/persistence/SampleRecord.h"

#include <limits>

namespace testutil {

// Gives every counter fixed words in place of its random salt, so the text
// is the same on every run.
struct FixWords {
    std::int32_t next = 1;
    void Value(dl::SafeInt& v) { v = dl::SafeInt::FromWords(next, -next * 7919), ++next; }
    void Value(dl::SafeFloat& v) { v = dl::SafeFloat::FromWords(next, next * 104729), ++next; }
    template <class T>
    void Value(std::vector<T>& list) {
        for (auto& e : list) Value(e);
    }
    template <class T>
        requires requires(T& t, FixWords& f) { dl::fields::Record(t, f); }
    void Value(T& v) {
        dl::fields::Record(v, *this);
    }
    template <class T>
    void Value(T&) {}
    template <class T>
    void operator()(std::string_view, T& member) {
        Value(member);
    }
};

inline dl::DataPlayer GoldenRecord() {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    dl::DataPlayer r = SampleRecord(2, 1, 1);
    r.lastSession = "tab\tquote\"back\\slash/ nl\ncr\rbs\bff\f ctl\x01\x1f del\x7f é🐉";
    r.ID = {0, 1, 9, 10, 99, 100, 254, 255};
    r.Energy = std::numeric_limits<std::int32_t>::max();
    r.locaction = std::numeric_limits<std::int32_t>::min();
    r.Record = 1e20f;
    r.MusicF = F::quiet_NaN();
    r.SFXF = -F::infinity();
    r.ftime = D::infinity();
    r.timeGiveMisson = 1e15;
    r.timeDayReward = 0.0001;
    r.cards[0].BakcroundColor = {F::denorm_min(), F::max(), F::lowest(), 16777216.0f};
    r.cards[0].ConstHp_Inst = 1e-5f;
    r.cards[0].ConstDamage_Inst = 123456790.0f;
    r.cards[0].ConstSpeed_Inst = 0.0f;
    r.cards[0].UpdrageMultipler = -1.5f;
    r.cards[0].timeReload = 3.0f;
    r.cards[1].BakcroundColor = {F::min(), 1e-7f, 1.17549435e-38f, 0.3f};
    r.eggs[0].time = D::denorm_min();
    r.eggs[1].time = D::max();
    r.EggsSiting[0].time = 12345678901234568.0;
    r.EggsSiting[1].time = 1e-7;
    r.EggsSiting[2].time = -123.456;
    r.missonElements[0].Multipler = -7;
    r.cards[2].ConstSpeed_Inst = 2.5e-3f;
    r.cards[2].ConstHp_Inst = 1e16f;
    r.cards[2].timeReload = 1e21f;
    FixWords fix;
    dl::fields::Record(r, fix);
    return r;
}

} // namespace testutil
