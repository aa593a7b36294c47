/*
 * Turns a language's JSON file into six checked tables and keeps each language once it is loaded.
 * A request goes through LoadOnce to LoadFile, which reads the whole file and passes its text to
 * Parse; Parse checks the table names and hands each table to ParseTable. A failed check throws
 * through Fail, so a caller gets a complete set or an exception, never a partly filled one. The
 * Store holds the folder and both languages, and the folder is fixed by the first successful load.
 */
#include "game/localization/TextTables.h"

#include <array>
#include <charconv>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <map>

namespace dl {

namespace {

struct TableInfo {
    const char* name; // as written in the files
    int rows;
    // A member pointer lets Parse fill the six fields in one loop and lets ParseTable recognise
    // the UI table.
    TextTable LanguageTables::*field;
};

constexpr std::array<TableInfo, 6> kTables{{
    {"DRAGON", TextTables::Rows::DRAGON, &LanguageTables::DRAGON},
    {"EGGS", TextTables::Rows::EGGS, &LanguageTables::EGGS},
    {"Missons", TextTables::Rows::MISSONS, &LanguageTables::MISSONS},
    {"SYSTEMS", TextTables::Rows::SYSTEMS, &LanguageTables::SYSTEMS},
    {"UI", TextTables::Rows::UI, &LanguageTables::UI},
    {"SCRIPT", TextTables::Rows::SCRIPT, &LanguageTables::SCRIPT},
}};

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    throw TextTableError(std::string(source) + ": " + what);
}

// A row key is a row number written the plain way: "0", "17", never "017" or "+1".
bool ParseRowKey(const std::string& key, int& row) {
    if (key.empty() || (key.size() > 1 && key[0] == '0')) return false;
    const char* end = key.data() + key.size();
    // from_chars stops at the first character it cannot use: "12a" gives 12 but leaves ptr short
    // of end, so the key is refused. A number too large for int is reported in ec.
    auto [ptr, ec] = std::from_chars(key.data(), end, row);
    return ec == std::errc() && ptr == end && row >= 0;
}

TextTable ParseTable(const nlohmann::json& table, const TableInfo& info, std::string_view source) {
    const std::string where = std::string("table ") + info.name;
    if (!table.is_object())
        Fail(source, where + ": expected an object from row number to text, got " + table.type_name());

    std::vector<std::string> rows(static_cast<std::size_t>(info.rows));
    // Presence is tracked apart from the text because an empty string is a valid row and could not
    // mark a missing one.
    std::vector<bool> seen(rows.size(), false);
    std::map<int, std::string> ranged;  // the UI table's rows in the later screens' ranges
    const bool ranges = info.field == &LanguageTables::UI;
    for (const auto& [key, value] : table.items()) {
        int row = 0;
        if (!ParseRowKey(key, row)) Fail(source, where + ": \"" + key + "\" is not a row number");
        // In the UI table 129 is the last fixed row, 130 to 149 are refused, and 150 to 999 go to
        // the ranged map. In the other tables a row at or past the fixed count is refused.
        const bool inRange = ranges && row >= TextTables::Rows::UI_RANGES_BEGIN && row < TextTables::Rows::UI_RANGES_END;
        if (row >= info.rows && !inRange)
            Fail(source, where + " row " + key + ": beyond the table's " + std::to_string(info.rows) + " rows");
        if (!value.is_string())
            Fail(source, where + " row " + key + ": expected a text, got " + value.type_name());
        if (inRange) {
            ranged[row] = value.get<std::string>();
            continue;
        }
        rows[static_cast<std::size_t>(row)] = value.get<std::string>();
        seen[static_cast<std::size_t>(row)] = true;
    }
    // Only fixed rows must be complete; the lowest missing one is reported.
    for (std::size_t row = 0; row < seen.size(); ++row)
        if (!seen[row]) Fail(source, where + " row " + std::to_string(row) + ": missing");
    return TextTable(std::move(rows), std::move(ranged));
}

std::filesystem::path DefaultDirectory() {
#ifdef DL_DATA_DIR
    return std::filesystem::path(DL_DATA_DIR) / "lang";
#else
    return std::filesystem::path("data") / "lang";
#endif
}

// Loaded languages and the folder they come from. Plain statics: everything
// here runs on the main thread.
struct Store {
    std::filesystem::path directory = DefaultDirectory();
    std::unique_ptr<const LanguageTables> english;
    std::unique_ptr<const LanguageTables> russian;
};

Store& TheStore() {
    static Store store;
    return store;
}

const LanguageTables& LoadOnce(std::unique_ptr<const LanguageTables>& slot, const char* fileName) {
    // The slot is assigned only after LoadFile returns, so a throw leaves it empty for the next
    // attempt. Once set it is not replaced, which keeps the returned references valid.
    if (!slot) slot = std::make_unique<const LanguageTables>(TextTables::LoadFile(TheStore().directory / fileName));
    return *slot;
}

} // namespace

LanguageTables TextTables::Parse(std::string_view json, std::string_view source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as TextTableError so that callers handle malformed JSON like the other faults
        // and see the source name.
        Fail(source, std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) Fail(source, std::string("expected an object of six tables, got ") + doc.type_name());

    // This pass refuses extra tables and the next one refuses missing ones; together they enforce
    // exactly the names in kTables.
    for (const auto& [key, value] : doc.items()) {
        (void)value;
        bool known = false;
        for (const auto& info : kTables) known = known || key == info.name;
        if (!known) Fail(source, "unknown table \"" + key + "\"");
    }

    LanguageTables tables;
    for (const auto& info : kTables) {
        auto it = doc.find(info.name);
        if (it == doc.end()) Fail(source, std::string("table ") + info.name + ": missing");
        tables.*info.field = ParseTable(*it, info, source);
    }
    return tables;
}

LanguageTables TextTables::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "cannot be opened");
    std::ostringstream text;
    // An empty file yields an empty string here, which Parse then refuses as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) Fail(file.string(), "cannot be read");
    return Parse(text.str(), file.string());
}

bool TextTables::SetDirectory(const std::filesystem::path& folder) {
    Store& store = TheStore();
    // One loaded language is enough to lock the folder; otherwise the two languages could come
    // from different folders.
    if (store.english || store.russian) return false;
    store.directory = folder;
    return true;
}

std::filesystem::path TextTables::Directory() { return TheStore().directory; }

const LanguageTables& TextTables::English() { return LoadOnce(TheStore().english, "en.json"); }

const LanguageTables& TextTables::Russian() { return LoadOnce(TheStore().russian, "ru.json"); }

const LanguageTables& TextTables::ForLanguage(int language) {
    return language == 0 ? Russian() : English();
}

} // namespace dl
