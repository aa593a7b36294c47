#pragma once
// RecordText — the record's byte texts and its random draws, below the save.
//
//   std::vector<std::uint8_t> id = dl::RecordText::StringToByteArray("ID...");
//   std::string shown = dl::RecordText::ByteArrayToString(id);
//   std::string salt = dl::RecordText::RandomString(10);   // A-Z 0-9
//   dl::RecordText::Seed(42);                              // --seed, tests
//
// The record keeps its identifier as bytes; these are the conversions the
// record, its JSON and the save share. SaveLib keeps its operations of the
// same names as forwarders, so callers of the save see one vocabulary.
#include "engine/core/Random.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dl::RecordText {

// `length` characters drawn from A-Z 0-9 (none for length <= 0).
std::string RandomString(int length);
// The text's bytes as they are.
std::vector<std::uint8_t> StringToByteArray(std::string_view text);
// The bytes read as UTF-8, every ill-formed sequence replaced by U+FFFD.
std::string ByteArrayToString(const std::vector<std::uint8_t>& ba);

// The generator behind RandomString and fresh IDs, seeded from the clock at
// first use; Seed() makes a run reproducible.
eng::Random& Generator();
void Seed(std::uint64_t seed);

} // namespace dl::RecordText
