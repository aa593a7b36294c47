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

TextTable::TextTable(std::vector<std::string> rows, std::map<int, std::string> extra)
    : rows_(std::make_shared<const std::vector<std::string>>(std::move(rows))) {
    if (!extra.empty()) extra_ = std::make_shared<const std::map<int, std::string>>(std::move(extra));
}

TextTable TextTable::Blank(int count) {
    return TextTable(std::vector<std::string>(count > 0 ? static_cast<std::size_t>(count) : 0));
}

const std::string& TextTable::operator[](int row) const {
    if (row >= 0 && row < Length()) return (*rows_)[static_cast<std::size_t>(row)];
    if (extra_)
        if (auto it = extra_->find(row); it != extra_->end()) return it->second;
    return EmptyText();
}

} // namespace dl
