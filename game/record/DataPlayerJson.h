#pragma once
// DataPlayerJson — the record's two JSON forms.
//
// The save form (what the encrypted save holds) is one compact JSON object of
// the persisted fields in declaration order under their names, nested types
// the same way; SafeInt/SafeFloat as {"value": word, "salt": word}; byte
// arrays as arrays of byte numbers; a colour as {"r","g","b","a"}; absent
// (empty) lists and byte arrays as []. It is ASCII as long as lastSession is.
// Floats and doubles are the shortest text that reads back as the same value
// (std::to_chars: 0.7f is 0.7, 1.0f is 1, 1e15 is 1e+15), non-finite ones the
// strings "NaN", "Infinity" and "-Infinity", a negative zero -0.0 (and the
// two floats whose shortest text doesn't survive a reading through a double,
// +-7.038531e-26, their double's shortest text). nlohmann
// parses the text (RFC 8259 exactly, at most 64 levels deep).
//
//   std::string json = dl::ToSaveJson(rec);
//   std::unique_ptr<dl::DataPlayer> back = dl::FromSaveJson(json);  // throws SaveJsonError
//
// The reader is strict about types (a string where a number belongs, a
// fraction in a whole-number field, a value out of range: SaveJsonError
// naming the member) and lenient about presence: a missing member keeps its
// fresh value (a missing ID gets a new one), an unknown member is skipped.
//
// The plain form is for people and tools (the automation driver's `dump` and
// `record`): the same members and order, counters as plain numbers and byte
// arrays as their UTF-8 text.
//
//   nlohmann::ordered_json j = dl::ToPlainJson(rec);
//   dl::MergePlainJson(rec, R"({"Dimonds": 500, "cards": [{"Level": 3}]})"_json);
//
// MergePlainJson applies a JSON merge patch whose arrays merge element by
// element: element i of a patch array merges into element i of the record's
// list (elements past the end are appended as fresh entries merged with the
// patch), a null member resets that field to its fresh value. Throws
// std::invalid_argument, leaving the record untouched, when a value has the
// wrong type.
#include "game/record/DataPlayer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dl {

class SaveJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ToSaveJson(const DataPlayer& record);
std::unique_ptr<DataPlayer> FromSaveJson(std::string_view json);

nlohmann::ordered_json ToPlainJson(const DataPlayer& record);
void MergePlainJson(DataPlayer& record, const nlohmann::json& patch);

} // namespace dl
