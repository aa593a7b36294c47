#include "game/localization/TextTable.h"

#include <utility>

namespace dl {

namespace {
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
} // namespace

TextTable::TextTable() : rows_(std::make_shared<const std::vector<std::string>>()) {}

TextTable::TextTable(std::vector<std::string> rows)
    : rows_(std::make_shared<const std::vector<std::string>>(std::move(rows))) {}

TextTable TextTable::Blank(int count) {
    return TextTable(std::vector<std::string>(count > 0 ? static_cast<std::size_t>(count) : 0));
}

const std::string& TextTable::operator[](int row) const {
    return Has(row) ? (*rows_)[static_cast<std::size_t>(row)] : EmptyText();
}

} // namespace dl
