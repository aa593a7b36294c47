#pragma once
// TextTables — the six text tables of each language, loaded from data/lang/.
//
//   const dl::LanguageTables& en = dl::TextTables::English();   // loaded on first use
//   en.UI[57]                                                  // "Lack Of Energy"
//   dl::TextTables::ForLanguage(0)                             // 0 Russian, anything else English
//
//   // At start-up, before the first use, the app may point elsewhere:
//   dl::TextTables::SetDirectory(dataDir / "lang");
//
// File format (data/lang/en.json, data/lang/ru.json): one JSON object with
// exactly the six tables `DRAGON`, `EGGS`, `Missons`, `SYSTEMS`, `UI`,
// `SCRIPT`; each table is an object from row number ("0", "1", ...) to its
// text. Rows are keyed rather than listed so a translator can find "UI 57"
// without counting, and so a missing row is reported by its number. Every
// table must have exactly its fixed number of rows (kRows below): code reads
// rows by number, and both languages must mean the same thing by each one.
// The UI table may go on past its fixed rows in numbered ranges (Rows).
//
// Loading validates everything and throws TextTableError naming the file and
// the table and row at fault. The two languages are loaded at most once per
// process and live until exit; every holder shares them (TextTable).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/localization/TextTable.h"

namespace dl {

// The six tables of one language. Field names are the names the game reads
// them by (the `Missons` table of the files is `MISSONS` here).
struct LanguageTables {
    TextTable DRAGON;
    TextTable EGGS;
    TextTable MISSONS;
    TextTable SYSTEMS;
    TextTable UI;
    TextTable SCRIPT;
};

// A text table file that cannot be used; what() names the file and the fault.
class TextTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextTables {
public:
    // Fixed row counts of each table, the same in every language.
    struct Rows {
        static constexpr int DRAGON = 41;  // row 0 empty, then 4 rows per dragon
        static constexpr int EGGS = 5;     // row 0 a single space, then the egg kinds
        static constexpr int MISSONS = 47; // 17 daily titles, 9 achievement triples, 3 empty
        static constexpr int SYSTEMS = 4;  // unit words: seconds, hours, minutes, days
        static constexpr int UI = 130;     // 124 rows, then the rating cover, loading, the save notices, skip
        // Past them, UI rows given in ranges of the later screens (300-349
        // the lobby's navigation, ...), each present only where given.
        static constexpr int UI_RANGES_BEGIN = 150;
        static constexpr int UI_RANGES_END = 1000;
        static constexpr int SCRIPT = 1;
    };

    // Parses and validates one language file's text; `source` names it in errors.
    static LanguageTables Parse(std::string_view json, std::string_view source);
    // Reads and parses one file; a missing or unreadable file is a TextTableError.
    static LanguageTables LoadFile(const std::filesystem::path& file);

    // Folder holding en.json and ru.json. Defaults to the build's data folder
    // (DL_DATA_DIR/lang) or "data/lang" relative to the working directory.
    // Returns false (and changes nothing) once a language has been loaded.
    static bool SetDirectory(const std::filesystem::path& folder);
    static std::filesystem::path Directory();

    // The process-wide tables, loaded from Directory() on first use. A failed
    // load throws and is retried by the next call.
    static const LanguageTables& English();
    static const LanguageTables& Russian();
    // 0 = Russian, any other value = English (the record's `Language`).
    static const LanguageTables& ForLanguage(int language);
};

} // namespace dl
