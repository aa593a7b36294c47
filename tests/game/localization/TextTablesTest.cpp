// The text tables as shipped (data/lang/*.json) and the loader's validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/localization/Localizator.h"
#include "game/localization/TextTables.h"

namespace dl {
namespace {

// Checks the shipped language files and the rules that the JSON loader enforces. The first group
// reads both languages through TextTables and compares row counts, exact texts and the shape of
// paired rows. The second builds a valid document in memory, damages one thing at a time and
// expects a TextTableError that says where the fault is. The last tests cover how loaded tables
// are shared, first between calls and then with a Localizator. A list of member pointers lets the
// same loops run over the six tables without naming them again.
struct NamedTable {
    const char* name;
    TextTable LanguageTables::*field;
    int rows;
};

// The name is the key used in the JSON files and the pointer selects the C++ member. They differ
// for "Missons", which the loader matches by exact case, so the two spellings cannot be swapped. A
// new table needs an entry here, or the loops below pass it by.
const std::vector<NamedTable> kAllTables = {
    {"DRAGON", &LanguageTables::DRAGON, TextTables::Rows::DRAGON},
    {"EGGS", &LanguageTables::EGGS, TextTables::Rows::EGGS},
    {"Missons", &LanguageTables::MISSONS, TextTables::Rows::MISSONS},
    {"SYSTEMS", &LanguageTables::SYSTEMS, TextTables::Rows::SYSTEMS},
    {"UI", &LanguageTables::UI, TextTables::Rows::UI},
    {"SCRIPT", &LanguageTables::SCRIPT, TextTables::Rows::SCRIPT},
};

TEST(ShippedTables, BothLanguagesHaveTheSameTablesAndRowCounts) {
    const LanguageTables& en = TextTables::English();
    const LanguageTables& ru = TextTables::Russian();
    for (const auto& t : kAllTables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ((en.*t.field).Length(), t.rows);
        EXPECT_EQ((ru.*t.field).Length(), t.rows);
    }
    // The files themselves hold exactly the six tables (the loader rejects
    // others; this pins the names the files use).
    for (const char* file : {"en.json", "ru.json"}) {
        // Parses the file directly instead of through the loader, so the check on key names does
        // not depend on the loader's own list.
        std::ifstream in(TextTables::Directory() / file);
        const auto doc = nlohmann::json::parse(in);
        std::vector<std::string> names;
        for (const auto& [key, value] : doc.items()) names.push_back(key);
        // The JSON library keeps object keys sorted, so the expected list is in byte order, not in
        // the order of the file. Capitals sort before small letters, but "Missons" still precedes
        // "SCRIPT" because M comes before S.
        EXPECT_EQ(names, (std::vector<std::string>{"DRAGON", "EGGS", "Missons", "SCRIPT", "SYSTEMS", "UI"})) << file;
    }
}

struct QuotedRow {
    int language; // 0 Russian, 1 English
    // A pointer to member, so the same row description can be applied to whichever language object
    // the test selects.
    TextTable LanguageTables::*table;
    int row;
    const char* text;
};

// Rows whose exact text the game depends on: odd spacing, odd wording, the
// unit words, and every Russian row the game's texts fix.
const std::vector<QuotedRow> kQuotedRows = {
    {1, &LanguageTables::DRAGON, 1, "Ralyon"},
    {1, &LanguageTables::DRAGON, 22, " Kai can use his dominance ability to increase his damage by 50%"},
    {1, &LanguageTables::DRAGON, 26, " Saphiron can do anything! That's just you never know what he will do"},
    {1, &LanguageTables::DRAGON, 28, "?"},
    {1, &LanguageTables::DRAGON, 38, "Orlangur likes fast flight, before the flight he says \" I am speed\":)"},
    {1, &LanguageTables::DRAGON, 40, " Seconds"},
    {1, &LanguageTables::EGGS, 0, " "},
    {1, &LanguageTables::EGGS, 4, " Green"},
    {1, &LanguageTables::MISSONS, 1, "Fly 5,000 meters at a time"},
    {1, &LanguageTables::MISSONS, 16, "Use sposobnosti dragons"},
    {1, &LanguageTables::MISSONS, 27, "Collect "},
    {1, &LanguageTables::MISSONS, 43, "skills"},
    {1, &LanguageTables::SYSTEMS, 0, "s "},
    {1, &LanguageTables::SYSTEMS, 1, "h "},
    {1, &LanguageTables::SYSTEMS, 2, "m "},
    {1, &LanguageTables::SYSTEMS, 3, "d "},
    {1, &LanguageTables::UI, 0, "English"},
    {1, &LanguageTables::UI, 3, "By clicking the \"Next\" button, you agree to the Privacy Policy and Terms of Use"},
    {1, &LanguageTables::UI, 57, "Lack Of Energy"},
    {1, &LanguageTables::UI, 61, "Want to cupidity +10 units of energy?"},
    {1, &LanguageTables::UI, 65, "Want to cupidity 100 units of energy?"},
    {1, &LanguageTables::UI, 88, "Medium"},
    {1, &LanguageTables::UI, 89, "High"},
    {1, &LanguageTables::UI, 93, "Account identifier: "},
    {1, &LanguageTables::UI, 113, "DAY "},
    {1, &LanguageTables::UI, 117, "LEVEL "},
    {1, &LanguageTables::UI, 121, "Beginner's Kit"},
    {1, &LanguageTables::UI, 123, "Achievements"},
    {0, &LanguageTables::DRAGON, 1, "Ралион"},
    {0, &LanguageTables::DRAGON, 5, "Скай"},
    {0, &LanguageTables::DRAGON, 9, "Эмирисс"},
    {0, &LanguageTables::DRAGON, 13, "Рагнарёк"},
    {0, &LanguageTables::DRAGON, 17, "Таерар"},
    {0, &LanguageTables::DRAGON, 21, "Кай"},
    {0, &LanguageTables::DRAGON, 25, "Сапфирон"},
    {0, &LanguageTables::DRAGON, 29, "Тиранностраз"},
    {0, &LanguageTables::DRAGON, 33, "Нефарион"},
    {0, &LanguageTables::DRAGON, 37, "Орлангур"},
    {0, &LanguageTables::EGGS, 0, " "},
    {0, &LanguageTables::EGGS, 1, "Огненное"},
    {0, &LanguageTables::EGGS, 2, "Фиолетовое"},
    {0, &LanguageTables::EGGS, 3, "Синее"},
    {0, &LanguageTables::EGGS, 4, "Зеленое"},
    {0, &LanguageTables::MISSONS, 17, "Богатый Дракон"},
    {0, &LanguageTables::MISSONS, 18, "Собрать"},
    {0, &LanguageTables::MISSONS, 19, "кристаллов"},
    {0, &LanguageTables::SYSTEMS, 0, "c "}, // the Latin letter c
    {0, &LanguageTables::SYSTEMS, 1, "ч "},
    {0, &LanguageTables::SYSTEMS, 2, "м "},
    {0, &LanguageTables::SYSTEMS, 3, "д "},
    {0, &LanguageTables::UI, 0, "Русский"},
    {0, &LanguageTables::UI, 28, "Случайное"},
    {0, &LanguageTables::UI, 29, "Случайных"},
    {0, &LanguageTables::UI, 113, "ДЕНЬ "},
    {0, &LanguageTables::UI, 117, "УРОВЕНЬ "},
};

TEST(ShippedTables, QuotedRowsAreExact) {
    for (const auto& q : kQuotedRows) {
        const LanguageTables& lang = TextTables::ForLanguage(q.language);
        // The comparison is on the complete string, so a changed space at either end fails just as
        // a changed word does. The message carries language and row but not the table, which has
        // to be found from the quoted text.
        EXPECT_EQ((lang.*q.table)[q.row], q.text) << "language " << q.language << " row " << q.row;
    }
}

TEST(ShippedTables, EmptyRowsArePresentNotAbsent) {
    for (int language : {0, 1}) {
        const LanguageTables& t = TextTables::ForLanguage(language);
        // Has and the text are checked separately because reading an absent row also gives empty
        // text; the text alone could not tell a blank row from a missing one.
        for (int row : {44, 45, 46}) {
            EXPECT_TRUE(t.MISSONS.Has(row));
            EXPECT_EQ(t.MISSONS[row], "");
        }
        EXPECT_TRUE(t.DRAGON.Has(0));
        EXPECT_EQ(t.DRAGON[0], "");
        EXPECT_TRUE(t.SCRIPT.Has(0));
        EXPECT_EQ(t.SCRIPT[0], "");
        // A row past the end is absent and reads as empty text.
        EXPECT_FALSE(t.UI.Has(TextTables::Rows::UI));
        EXPECT_EQ(t.UI[TextTables::Rows::UI], "");
        EXPECT_EQ(t.UI[-1], "");
    }
}

// What a translation must keep from its English row: numbers, tags, line
// breaks, quotes and spaces at either end. Text is appended to these rows on
// screen ("LEVEL " + 5), so a lost trailing space shows as "LEVEL5".
struct RowShape {
    bool leadingSpace;
    bool trailingSpace;
    bool empty;
    std::vector<std::string> fixed; // numbers, {placeholders}, <tags>, line breaks, in order
    // Compares the members in turn, and the list element by element, so the same numbers in a
    // different order count as a different shape.
    bool operator==(const RowShape&) const = default;
};

// Reduces a text to the parts that must match across languages. "LEVEL " gives a trailing space
// and no fixed parts. "Fly 5,000 meters at a time" gives "5" and "000", since the comma ends a run
// of digits; a translation may thus write "5 000" but not "5000". A tag is taken whole, including
// digits inside it. The emptiness test comes before front and back, which must not be called on an
// empty string.
RowShape ShapeOf(const std::string& text) {
    static const std::regex fixedParts(R"([0-9]+|\{[^}]*\}|<[^>]*>|\n)");
    RowShape shape{!text.empty() && text.front() == ' ', !text.empty() && text.back() == ' ', text.empty(), {}};
    for (auto it = std::sregex_iterator(text.begin(), text.end(), fixedParts); it != std::sregex_iterator(); ++it)
        shape.fixed.push_back(it->str());
    return shape;
}

TEST(ShippedTables, RussianRowsKeepTheShapeOfTheirEnglishRows) {
    const LanguageTables& en = TextTables::English();
    const LanguageTables& ru = TextTables::Russian();
    for (const auto& t : kAllTables) {
        for (int row = 0; row < t.rows; ++row) {
            const std::string& english = (en.*t.field)[row];
            const std::string& russian = (ru.*t.field)[row];
            RowShape want = ShapeOf(english);
            // The Russian green egg is written without the English row's leading space.
            if (t.field == &LanguageTables::EGGS && row == 4) want.leadingSpace = false;
            EXPECT_TRUE(ShapeOf(russian) == want) << t.name << " row " << row << ": \"" << english << "\" vs \""
                                                  << russian << "\"";
        }
    }
}

// ---- validation -----------------------------------------------------------

// A valid document with every row present ("T<row>"), to be broken by a test.
nlohmann::json ValidDocument() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& t : kAllTables) {
        nlohmann::json table = nlohmann::json::object();
        for (int row = 0; row < t.rows; ++row) {
            const std::string key = std::to_string(row);
            std::string text = "T";
            text += key;
            table[key] = text;
        }
        doc[t.name] = table;
    }
    return doc;
}

TEST(TextTableLoading, ValidDocumentLoadsEveryRowByNumber) {
    const LanguageTables t = TextTables::Parse(ValidDocument().dump(), "fixture.json");
    EXPECT_EQ(t.UI.Length(), TextTables::Rows::UI);
    EXPECT_EQ(t.UI[0], "T0");
    // Sorted as strings, the keys run "0", "1", "10", "100", so a loader that filled rows in the
    // order it met them would put the wrong text here. "T123" in row 123 shows that the key
    // decides the position.
    EXPECT_EQ(t.UI[123], "T123");
    EXPECT_EQ(t.MISSONS[46], "T46");
}

TEST(TextTableLoading, UiRowsInAFeaturesRangeLoadPastTheRequiredRows) {
    nlohmann::json doc = ValidDocument();
    doc["UI"]["250"] = "Later";
    // Row 251 may be left out because it lies past the required UI rows; removing row 57 is a
    // fault in the next test. The table keeps its full length either way, so a gap does not shift
    // the rows after it.
    doc["UI"].erase("251");
    const LanguageTables t = TextTables::Parse(doc.dump(), "fixture.json");
    EXPECT_EQ(t.UI.Length(), TextTables::Rows::UI);
    EXPECT_EQ(t.UI[250], "Later");
    EXPECT_EQ(t.UI[251], "");  // the rows between read empty
    for (int language : {0, 1}) EXPECT_NE(TextTables::ForLanguage(language).UI[300], "") << "shipped in both";
}

TEST(TextTableLoading, FaultsAreReportedWithFileTableAndRow) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected; // fragment of the message after the file name
    };
    // Applies one change to a fresh valid document and returns it as text, so whatever the loader
    // rejects comes from that change. Input that a JSON object cannot express, such as a cut-off
    // file, is written out as a literal instead.
    auto broken = [](auto change) {
        nlohmann::json doc = ValidDocument();
        change(doc);
        return doc.dump();
    };
    // Each fragment pins the kind of fault and, where there is one, its place. The unknown
    // "MISSONS" is added beside "Missons", so the complaint is about the extra table and not a
    // missing one. SYSTEMS has rows 0 to 3, which makes 4 the first row beyond it. "057" is
    // refused although row 57 exists, so two keys cannot claim the same row. In the last case the
    // byte C3 opens a two-byte character, but a quote follows it.
    const std::vector<Case> cases = {
        {"not JSON", "{\"UI\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "expected an object of six tables"},
        {"table missing", broken([](auto& d) { d.erase("SCRIPT"); }), "table SCRIPT: missing"},
        {"unknown table", broken([](auto& d) { d["MISSONS"] = d["Missons"]; }), "unknown table \"MISSONS\""},
        {"table is a list", broken([](auto& d) { d["EGGS"] = nlohmann::json::array({" ", "a"}); }),
         "table EGGS: expected an object"},
        {"row missing", broken([](auto& d) { d["UI"].erase("57"); }), "table UI row 57: missing"},
        {"row beyond the table", broken([](auto& d) { d["SYSTEMS"]["4"] = "w "; }), "table SYSTEMS row 4: beyond"},
        {"UI row past the features' ranges", broken([](auto& d) { d["UI"]["1000"] = "w"; }), "table UI row 1000: beyond"},
        {"ranged row not a text", broken([](auto& d) { d["UI"]["300"] = 3; }), "table UI row 300: expected a text"},
        {"row not a text", broken([](auto& d) { d["DRAGON"]["7"] = 7; }), "table DRAGON row 7: expected a text"},
        {"row null", broken([](auto& d) { d["UI"]["0"] = nullptr; }), "table UI row 0: expected a text"},
        {"padded row key", broken([](auto& d) { d["UI"]["057"] = "x"; }), "table UI: \"057\" is not a row number"},
        {"negative row key", broken([](auto& d) { d["EGGS"]["-1"] = "x"; }), "table EGGS: \"-1\" is not a row number"},
        {"ill-formed UTF-8", "{\"UI\": {\"0\": \"\xC3\"}}", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Reaching the line after this call means that the loader took the bad input. That is
            // recorded as a failure without leaving the loop, so the remaining cases still run.
            TextTables::Parse(c.text, "lang/xx.json");
            ADD_FAILURE() << "accepted";
        } catch (const TextTableError& e) {
            const std::string message = e.what();
            // A match at position 0 means the message begins with the file name that was passed
            // in; the name is a label here, as the text comes from memory.
            EXPECT_EQ(message.rfind("lang/xx.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(TextTableLoading, MissingFileIsNamed) {
    const auto file = std::filesystem::path("no-such-folder") / "en.json";
    try {
        TextTables::LoadFile(file);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const TextTableError& e) {
        // The expected name is built from the same path object, so the check holds whichever
        // folder separator the platform uses.
        EXPECT_NE(std::string(e.what()).find(file.string() + ": cannot be opened"), std::string::npos);
    }
}

TEST(TextTableLoading, LanguagesAreLoadedOnceAndShared) {
    const LanguageTables& first = TextTables::English();
    // Addresses are compared, not contents: a second load would give equal text at a different
    // address. References to these tables can therefore be kept and shared. Number 7 returns the
    // same object as 1, in line with the rule that a non-zero language is English.
    EXPECT_EQ(&first, &TextTables::English());
    EXPECT_EQ(&TextTables::ForLanguage(0), &TextTables::Russian());
    EXPECT_EQ(&TextTables::ForLanguage(1), &first);
    EXPECT_EQ(&TextTables::ForLanguage(7), &first);
    // Once loaded, the folder is fixed: a late change would split the languages.
    EXPECT_FALSE(TextTables::SetDirectory("elsewhere"));
}

TEST(LocalizatorTables, PlaceholdersUntilALanguageIsUsedThenSharedTables) {
    // A local object, not the shared Current(), so nothing needs resetting afterwards. Before Use
    // it already has tables of fixed lengths, which lets a row such as 150 be read before a
    // language is loaded. These lengths are not those of the shipped tables: SYSTEMS starts with
    // 10 rows, while a language has 4.
    Localizator texts;
    EXPECT_EQ(texts.SYSTEMS.Length(), 10);
    EXPECT_EQ(texts.UI.Length(), 200);
    EXPECT_EQ(texts.SCRIPT.Length(), 10);
    EXPECT_EQ(texts.DRAGON.Length(), 100);
    EXPECT_EQ(texts.EGGS.Length(), 10);
    EXPECT_EQ(texts.MISSONS.Length(), 100);
    EXPECT_EQ(texts.UI[150], "");

    texts.Use(TextTables::English());
    EXPECT_EQ(texts.UI[57], "Lack Of Energy");
    // Use points the tables at the rows already loaded instead of copying them, and the UI length
    // changes from the placeholder's 200 to that of the real table.
    EXPECT_TRUE(texts.UI.SharesRowsWith(TextTables::English().UI));
    EXPECT_TRUE(texts.MISSONS.SharesRowsWith(TextTables::English().MISSONS));
    EXPECT_EQ(texts.UI.Length(), TextTables::Rows::UI);
}

} // namespace
} // namespace dl
