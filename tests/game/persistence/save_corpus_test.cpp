// Every malformed "manifest" entry gives no record and the error line, never
// a crash and never a change to the entry. The corpus files are made by
// tools/fuzz/make_corpus.py with tools independent of ours; anything the
// fuzzer finds goes there too.
#include "game/persistence/SaveLib.h"

#include "tests/game/persistence/OpenSsl.h"
#include "tests/game/persistence/SaveFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using dl::SaveLib;

const fs::path kCorpus = fs::path(DL_SOURCE_DIR) / "tests" / "game" / "persistence" / "corpus";
const fs::path kSeeds = fs::path(DL_SOURCE_DIR) / "tools" / "fuzz" / "seeds";

// Which failure each family of corpus files must hit, so an entry can't pass
// by failing early for the wrong reason.
std::string ExpectedReason(const std::string& name) {
    struct Rule {
        const char* prefix;
        const char* reason;
    };
    static const Rule rules[] = {
        {"odd-length", "odd length"},      {"non-hex", "not hexadecimal"},
        {"too-short", "shorter than 14"},  {"empty-text", "not a player record"},
        {"empty", "shorter than 14"},      {"key-only", "no cipher text"},
        {"not-utf8", "bad Base64"},        {"bad-base64", "bad Base64"},
        {"base64-", "bad Base64"},         {"not-whole-blocks", "wrong length"},
        {"wrong-key", "bad padding"},      {"bad-padding", "bad padding"},
        {"entry-too-long", "too long"},
    };
    for (const auto& r : rules)
        if (name.rfind(r.prefix, 0) == 0) return r.reason;
    return "not a player record";
}

// What a record text that decrypts must be refused for, by the corpus file.
std::string RecordFault(const std::string& name) {
    static const std::map<std::string, std::string> faults = {
        {"bad-escape", "after backslash"},
        {"control-character", "control character"},
        {"deep-nesting", "nesting too deep"},
        {"empty-text", "unexpected end of input"},
        {"leading-zero", "unexpected number literal"},
        {"not-json", "invalid literal"},
        {"top-level-array", "expected an object"},
        {"trailing-comma", "object key - unexpected '}'"},
        {"trailing-text", "expected end of input"},
        {"truncated-json", "missing closing quote"},
        {"type-byte-out-of-range", "byte value 300 out of range for \"PlayerName\""},
        {"type-float-out-of-range", "number overflow parsing '1e999'"},
        {"type-fraction-in-word", "expected a whole number for \"Level\""},
        {"type-int-out-of-range", "whole number out of 32-bit range for \"locaction\""},
        {"type-number-for-bool", "expected true or false for \"FirstStudy\""},
        {"type-object-for-list", "expected an array for \"cards\""},
        {"type-string-for-bytes", "expected an array for \"ID\""},
        {"type-string-for-counter", "expected an object for \"Dimonds\""},
        {"type-string-for-double", "expected a number for \"eggs[0].time\""},
    };
    auto it = faults.find(name);
    return it == faults.end() ? std::string() : it->second;
}

class SaveCorpusTest : public testutil::SaveFixture {
protected:
    void ExpectRefused(const std::string& name, const std::string& entry) {
        SCOPED_TRACE(name);
        prefs->SetString("manifest", entry);
        prefs->Save();
        const std::string fileBefore = testutil::ReadAll(prefs->FilePath());
        SaveLib::KEY_VALUE_JSON.clear();
        eng::Log::CaptureScope log;
        EXPECT_EQ(SaveLib::ReadSave(), nullptr);
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("SaveLib: Error on load save - ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(ExpectedReason(name)), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(RecordFault(name)), std::string::npos) << lines[0];
        // The key is taken only from a text long enough to hold one.
        const std::string reason = ExpectedReason(name);
        const bool before14 = reason == "odd length" || reason == "not hexadecimal" || reason == "shorter than 14" ||
                              reason == "too long";
        EXPECT_EQ(SaveLib::KEY_VALUE_JSON.empty(), before14);
        EXPECT_EQ(Entry(), entry);
        EXPECT_EQ(testutil::ReadAll(prefs->FilePath()), fileBefore);
    }
};

TEST_F(SaveCorpusTest, EveryCorpusEntryIsRefused) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(kCorpus)) {
        if (e.path().extension() != ".hex") continue;
        ++files;
        ExpectRefused(e.path().stem().string(), testutil::ReadAll(e.path()));
    }
    EXPECT_GT(files, 0) << "corpus missing: " << kCorpus;
}

TEST_F(SaveCorpusTest, HugeEntriesAreRefusedBeforeDecoding) {
    ExpectRefused("entry-too-long", std::string(SaveLib::kMaxEntryLength + 2, '0'));
    // Within the limit but far beyond any record: decodes, fails, no crash.
    ExpectRefused("bad-base64-huge", "5155" + std::string(SaveLib::kMaxEntryLength - 8, 'A') + "2121");
}

// The generator's valid entries read, so the refusals above are about what
// each file breaks and not about the generator.
TEST_F(SaveCorpusTest, GeneratorsValidEntriesAreRead) {
    for (const char* name : {"valid-entry.hex", "valid-entry-large.hex"}) {
        SCOPED_TRACE(name);
        prefs->SetString("manifest", testutil::ReadAll(kSeeds / name));
        auto rec = SaveLib::ReadSave();
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(SaveLib::ByteArrayToString(rec->PlayerName), "Corpus");
        EXPECT_EQ(rec->cards.size(), 3u);
        EXPECT_EQ(rec->Dimonds.Words(), (dl::SafeWords{100, 0}));
    }
}

} // namespace
