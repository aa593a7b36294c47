/*
 * Checks the save round trip: a player record becomes JSON, is encrypted under a 14-character key,
 * and is stored as the upper-case hex of key plus cipher text, with the unhexed bytes going to the
 * cloud. The tests write with WriteSave and read back with ReadSave, from a reopened store, from
 * cloud bytes or from an entry they build by hand. Both calls share static state, the live record
 * in DataPlayer::dataPlayer and the key in KEY_VALUE_JSON, so some tests clear or replace the key
 * before reading. The last two tests use the openssl command line as a second implementation of
 * the format, once in each direction.
 */
#include "game/persistence/SaveLib.h"

#include "game/record/DataPlayerJson.h"
#include "game/persistence/Cryptography.h"
#include "tests/game/persistence/OpenSsl.h"
#include "tests/game/persistence/SampleRecord.h"
#include "tests/game/persistence/SaveFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {

using dl::DataPlayer;
using dl::SaveLib;

// Turns each pair of hex digits into one byte, so "4A6F" gives "Jo". The i + 1 bound drops a
// trailing odd digit and handles an empty string, and std::stoi throws on a pair such as "zz".
std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string UpperHex(const std::string& bytes) {
    std::string h = testutil::Hex(bytes);
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return h;
}

// Padding ('=') is left out, so a key that contained any would fail the check. The cast is needed
// because isalnum is undefined for negative char values.
bool IsBase64Char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'; }

class SaveLibTest : public testutil::SaveFixture {};

TEST_F(SaveLibTest, WrittenRecordReadsBackEqualWithItsWordsUnchanged) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord());
    SaveLib::WriteSave();
    const std::string written = dl::ToSaveJson(*DataPlayer::dataPlayer);

    // With the key gone from memory, the read can only succeed by taking it from the stored entry.
    SaveLib::KEY_VALUE_JSON.clear();
    ReopenStore(); // from disk, as at the next start
    // The capture starts after the write, so the log check below sees only what the read prints.
    eng::Log::CaptureScope log;
    auto back = SaveLib::ReadSave();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dl::ToSaveJson(*back), written);
    // Compares the counter's stored words, not its plain number: a counter given a new salt with
    // the same value would fail here.
    EXPECT_EQ(back->cards[3].HP.Words(), DataPlayer::dataPlayer->cards[3].HP.Words());
    EXPECT_EQ(SaveLib::ByteArrayToString(back->PlayerName), "Огненный \"Ralyon\" 🐉");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"SaveLib: Load save secsessful"});
}

TEST_F(SaveLibTest, EntryIsUpperCaseHexOfTheKeyFollowedByTheCipherText) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(3, 1, 1));
    SaveLib::WriteSave();
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.size() % 2, 0u);
    EXPECT_TRUE(std::all_of(entry.begin(), entry.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'); }));

    const std::string key = SaveLib::KEY_VALUE_JSON;
    ASSERT_EQ(key.size(), 14u);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), IsBase64Char)) << key;
    // Each byte takes two hex digits, so the 14 key characters fill the first 28 digits.
    EXPECT_EQ(entry.substr(0, 28), UpperHex(key));

    // The cloud got the same save bytes the entry spells out.
    ASSERT_EQ(cloudWrites.size(), 1u);
    EXPECT_EQ(std::string(cloudWrites[0].begin(), cloudWrites[0].end()), Unhex(entry));

    // The key stays for the process.
    DataPlayer::dataPlayer->Dimonds = 1;
    SaveLib::WriteSave();
    EXPECT_EQ(SaveLib::KEY_VALUE_JSON, key);
    EXPECT_EQ(Entry().substr(0, 28), UpperHex(key));
    EXPECT_EQ(cloudWrites.size(), 2u);
}

TEST_F(SaveLibTest, RandomStringDrawsFromCapitalsAndDigits) {
    EXPECT_EQ(SaveLib::RandomString(0), "");
    // A negative length must give an empty string too, not turn into a huge unsigned size.
    EXPECT_EQ(SaveLib::RandomString(-3), "");
    std::string all;
    for (int i = 0; i < 200; ++i) {
        std::string s = SaveLib::RandomString(14);
        ASSERT_EQ(s.size(), 14u);
        all += s;
    }
    for (char c : all) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
    // 2800 draws reach every one of the 36 characters.
    std::sort(all.begin(), all.end());
    // std::unique removes only neighbouring repeats, which is why the characters are sorted first.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // For uniform draws the chance of missing some character is about 36 × (35/36)^2800, near
    // 2e-33, so chance alone will not fail this.
    EXPECT_EQ(all, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(SaveLibTest, NothingIsWrittenBeforeTheTutorialIsDone) {
    SaveLib::WriteSave(); // no live record at all
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(1, 1, 1));
    DataPlayer::dataPlayer->FirstStudy = false;
    SaveLib::WriteSave();
    EXPECT_FALSE(prefs->HasKey("manifest"));
    EXPECT_TRUE(cloudWrites.empty());
    // A refused write must not even create a key.
    EXPECT_TRUE(SaveLib::KEY_VALUE_JSON.empty());
    ReopenStore();
    EXPECT_FALSE(prefs->HasKey("manifest"));
}

TEST_F(SaveLibTest, MissingEntryIsReportedAndGivesNoRecord) {
    eng::Log::CaptureScope log;
    EXPECT_EQ(SaveLib::ReadSave(), nullptr);
    // Starts non-null so that the null afterwards proves the failed read cleared it.
    std::unique_ptr<DataPlayer> out = std::make_unique<DataPlayer>();
    EXPECT_FALSE(SaveLib::ReadSave(out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"SaveLib: Doesn't have key", "SaveLib: Doesn't have key"}));
}

TEST_F(SaveLibTest, CloudBytesLoadedIntoTheEntryReadBackAsWritten) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(5, 2, 2));
    SaveLib::WriteSave();
    const std::string written = dl::ToSaveJson(*DataPlayer::dataPlayer);
    const std::string writtenKey = SaveLib::KEY_VALUE_JSON;
    ASSERT_EQ(cloudWrites.size(), 1u);

    // Another device: nothing local, a different key in memory.
    prefs->DeleteAll();
    // Also 14 characters long, so a read that wrongly used this key would fail on the cipher text
    // and not on its length.
    SaveLib::KEY_VALUE_JSON = "SomeOtherKey12";
    SaveLib::CloudLoadSave(cloudWrites[0]);
    // Reopening makes the read depend on what CloudLoadSave put on disk.
    ReopenStore();
    auto back = SaveLib::ReadSave();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dl::ToSaveJson(*back), written);
    EXPECT_EQ(SaveLib::KEY_VALUE_JSON, writtenKey); // the read takes the save's own key
}

TEST_F(SaveLibTest, LowerCaseHexIsReadToo) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(1, 0, 0));
    SaveLib::WriteSave();
    std::string lower = Entry();
    // This lowers the hex digits of the key part as well; they still spell the same key bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    prefs->SetString("manifest", lower);
    EXPECT_NE(SaveLib::ReadSave(), nullptr);
}

// A read that gets as far as the key keeps it even when the rest fails, and
// the next write uses it.
TEST_F(SaveLibTest, FailedReadAfterTheKeyLeavesTheKeySetForLaterWrites) {
    const std::string key = "AbCdEfGhIjKlMn";
    // The space and '!' are outside the base64 alphabet, so decoding fails after the 14 key
    // characters have been split off.
    prefs->SetString("manifest", UpperHex(key + "not base64!"));
    EXPECT_EQ(SaveLib::ReadSave(), nullptr);
    EXPECT_EQ(SaveLib::KEY_VALUE_JSON, key);
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(1, 0, 0));
    SaveLib::WriteSave();
    EXPECT_EQ(Entry().substr(0, 28), UpperHex(key));
    EXPECT_NE(SaveLib::ReadSave(), nullptr);
}

// Interop: the openssl command line, with the key derived from the written-out
// recipe, decrypts our save and makes saves we read.
class SaveInteropTest : public testutil::SaveFixture {
protected:
    // The base fixture's members are built before this one, so dir is ready when its path is
    // passed.
    testutil::OpenSsl openssl{dir.path()};
};

TEST_F(SaveInteropTest, OpenSslDecryptsWhatWriteSaveStored) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord(4, 2, 1));
    SaveLib::WriteSave();
    // Once the hex is undone, the first 14 characters are the key and the rest is base64 cipher
    // text.
    const std::string saveText = Unhex(Entry());
    const std::string key = saveText.substr(0, 14);
    const std::string json =
        openssl.DecryptBase64(saveText.substr(14), openssl.DeriveKeyHex(key, "r5ynxkw0dmbe2hgtc"), "p3ukecw91zfnmxvo");

    // The record text: ASCII, members in declaration order, counters as their words.
    EXPECT_TRUE(std::all_of(json.begin(), json.end(), [](unsigned char c) { return c < 0x80; }));
    // ordered_json keeps the members as written. Plain nlohmann::json would sort them by name and
    // the order checks below would mean nothing.
    auto doc = nlohmann::ordered_json::parse(json);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    ASSERT_EQ(keys.size(), 37u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
              (std::vector<std::string>{"PlayerName", "ID", "Dimonds", "lastSession", "Energy"}));
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"cards", "eggs", "EggsSiting", "missonElements", "Achivments"}));
    const auto& d = doc["Dimonds"];
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.begin().key(), "value");
    EXPECT_EQ(d["value"], DataPlayer::dataPlayer->Dimonds.Words().value);
    EXPECT_EQ(d["salt"], DataPlayer::dataPlayer->Dimonds.Words().salt);
    // 0.33333334 is the float nearest to one third at single precision, and whole values are
    // written without ".0".
    EXPECT_NE(json.find(R"("BakcroundColor":{"r":0,"g":0.5,"b":0.33333334,"a":1})"), std::string::npos);
    EXPECT_EQ(doc["missonElements"][0].begin().key(), "UNIVERSAL_ID");
    EXPECT_EQ(json, dl::ToSaveJson(*DataPlayer::dataPlayer));
}

TEST_F(SaveInteropTest, ReadSaveReadsASaveMadeByOpenSsl) {
    const std::string key = "Qm9vb3N0ZXIh12";
    // The name and ID are arrays of byte values: 66, 111, 98 is "Bob" and 73, 68, 49 is "ID1".
    // Most members are left out on purpose, so this also shows that a partial record is accepted.
    const std::string json = R"({"PlayerName":[66,111,98],"ID":[73,68,49],"Dimonds":{"value":5,"salt":0},)"
                             R"("lastSession":"01/02/2025 03:04:05","FirstStudy":true,"MusicF":0.5,)"
                             R"("eggs":[{"NameEgg":2,"UNIVERSAL_ID":1,"sitting":true,"time":99.5}]})";
    const std::string b64 = openssl.EncryptBase64(json, openssl.DeriveKeyHex(key, "r5ynxkw0dmbe2hgtc"), "p3ukecw91zfnmxvo");
    prefs->SetString("manifest", UpperHex(key + b64));

    auto rec = SaveLib::ReadSave();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(SaveLib::ByteArrayToString(rec->PlayerName), "Bob");
    EXPECT_EQ(SaveLib::ByteArrayToString(rec->ID), "ID1");
    EXPECT_EQ(rec->Dimonds.Words(), (dl::SafeWords{5, 0}));
    EXPECT_EQ(rec->lastSession, "01/02/2025 03:04:05");
    EXPECT_TRUE(rec->FirstStudy);
    EXPECT_FLOAT_EQ(rec->MusicF, 0.5f);
    ASSERT_EQ(rec->eggs.size(), 1u);
    // The braces follow the struct's order: NameEgg, UNIVERSAL_ID, sitting, time.
    EXPECT_EQ(rec->eggs[0], (DataPlayer::Egg{2, 1, true, 99.5}));
    EXPECT_EQ(SaveLib::KEY_VALUE_JSON, key);
}

} // namespace
