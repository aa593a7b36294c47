/*
 * Builds tables from two shared containers that are allocated even when empty, so lookups need no
 * null check; a row number is tried against the fixed rows first, then against the ranged map.
 */
#include "game/localization/TextTable.h"

#include <utility>

namespace dl {

namespace {
const std::string& EmptyText() {
    // Static because operator[] returns a reference, which must outlive the call for an absent row
    // too.
    static const std::string empty;
    return empty;
}
} // namespace

TextTable::TextTable()
    : rows_(std::make_shared<const std::vector<std::string>>()),
      ranged_(std::make_shared<const std::map<int, std::string>>()) {}

TextTable::TextTable(std::vector<std::string> rows, std::map<int, std::string> ranged)
    : rows_(std::make_shared<const std::vector<std::string>>(std::move(rows))),
      ranged_(std::make_shared<const std::map<int, std::string>>(std::move(ranged))) {}

TextTable TextTable::Blank(int count) {
    return TextTable(std::vector<std::string>(count > 0 ? static_cast<std::size_t>(count) : 0));
}

const std::string& TextTable::operator[](int row) const {
    if (row >= 0 && row < Length()) return (*rows_)[static_cast<std::size_t>(row)];
    const auto it = ranged_->find(row);
    return it != ranged_->end() ? it->second : EmptyText();
}

} // namespace dl
