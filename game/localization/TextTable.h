#pragma once
// TextTable — one table of texts (a language's `UI`, `DRAGON`, ... rows).
//
//   const dl::TextTable& ui = dl::Localizator::Current().UI;
//   label.text = ui[57];              // row 57 of the current language
//   if (row < ui.Length()) ...        // bindings check the row first
//
// A table is an immutable array shared by every holder: a language's tables
// are made once and handed out by reference count, never copied, so making a
// language current is six pointer swaps. Reading a row that does not exist
// (negative, or at or past Length()) yields the empty text rather than a
// crash: a screen with a bad row number shows nothing instead of taking the
// game down. Code that must tell "absent" from "empty" asks Has(row).
// Past its fixed rows a table may hold rows given by number in ranges
// (later screens' rows): Has() and [] see them, Length() and Rows() don't.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dl {

class TextTable {
public:
    // A table without rows.
    TextTable();
    explicit TextTable(std::vector<std::string> rows, std::map<int, std::string> ranged = {});
    // A table of `count` empty rows (the placeholders before the first load).
    static TextTable Blank(int count);

    int Length() const { return static_cast<int>(rows_->size()); }
    bool Has(int row) const { return (row >= 0 && row < Length()) || ranged_->count(row) != 0; }
    const std::string& operator[](int row) const;

    // True when both hold the very same array (not merely equal texts).
    bool SharesRowsWith(const TextTable& other) const { return rows_ == other.rows_; }
    const std::vector<std::string>& Rows() const { return *rows_; }

private:
    std::shared_ptr<const std::vector<std::string>> rows_;
    std::shared_ptr<const std::map<int, std::string>> ranged_;
};

} // namespace dl
