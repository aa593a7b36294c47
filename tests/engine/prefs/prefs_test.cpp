#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testutil::TempDir;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Prefs, EntriesSurviveSaveAndReopenAsOneJsonObject) {
    TempDir dir;
    {
        eng::Prefs p(dir.path() / "data");
        p.SetString("manifest", "4142");
        p.SetString("name", "Дракон \"quoted\"");
        p.SetInt("sound_on", 1);
        p.SetInt("negative", -7);
        p.SetFloat("volume", 0.25f);
        p.SetInt("gone", 3);
        p.DeleteKey("gone");
        p.DeleteKey("never-there");
        p.Save(); // creates the missing folder
    }
    eng::Prefs back(dir.path() / "data");
    EXPECT_EQ(back.GetString("manifest"), "4142");
    EXPECT_EQ(back.GetString("name"), "Дракон \"quoted\"");
    EXPECT_EQ(back.GetInt("sound_on"), 1);
    EXPECT_EQ(back.GetInt("negative"), -7);
    EXPECT_FLOAT_EQ(back.GetFloat("volume"), 0.25f);
    EXPECT_FALSE(back.HasKey("gone"));

    auto doc = nlohmann::json::parse(ReadFile(back.FilePath()));
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["manifest"], "4142");
    EXPECT_EQ(doc["sound_on"], 1);
    EXPECT_EQ(doc.size(), 5u);
    // Nothing but the store itself is left in the folder.
    EXPECT_EQ(FilesIn(dir.path() / "data"), std::vector<fs::path>{"prefs.json"});
}

TEST(Prefs, GettersGiveTheDefaultForMissingOrOtherKindOfEntry) {
    TempDir dir;
    eng::Prefs p(dir.path());
    p.SetString("text", "12");
    p.SetInt("number", 5);
    EXPECT_EQ(p.GetInt("missing", 9), 9);
    EXPECT_EQ(p.GetString("missing", "d"), "d");
    EXPECT_EQ(p.GetInt("text", 9), 9);      // a string is not an integer
    EXPECT_EQ(p.GetString("number", "d"), "d");
    EXPECT_TRUE(p.HasKey("text"));
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("text"));
}

TEST(Prefs, NumbersFromTheFileReadAsIntegersOrFloats) {
    TempDir dir;
    WriteFile(dir.path() / "prefs.json", R"({"a": 3, "b": 2.75, "c": 10000000000, "d": "x"})");
    eng::Prefs p(dir.path());
    EXPECT_EQ(p.GetInt("a"), 3);
    EXPECT_EQ(p.GetInt("b"), 2);             // fraction truncated
    EXPECT_FLOAT_EQ(p.GetFloat("b"), 2.75f);
    EXPECT_EQ(p.GetInt("c", -1), -1);         // beyond 32 bits: not an int
    EXPECT_EQ(p.GetString("d"), "x");
    EXPECT_TRUE(p.SetAsidePath().empty());
}

// Anything that is not one object of strings and numbers is set aside, never
// overwritten, and reported once.
TEST(Prefs, BrokenFileIsSetAsideReportedOnceAndStoreStartsEmpty) {
    const std::vector<std::string> broken = {
        "{\"manifest\": \"41", // cut off mid-write by something else
        "",
        "[1, 2, 3]",
        "\"just a string\"",
        R"({"flag": true})",
        R"({"nested": {"a": 1}})",
        "{\"a\": 1} trailing",
    };
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        TempDir dir;
        WriteFile(dir.path() / "prefs.json", text);
        eng::Log::CaptureScope log;
        eng::Prefs p(dir.path());
        EXPECT_FALSE(p.HasKey("manifest"));
        EXPECT_FALSE(p.HasKey("a"));
        ASSERT_FALSE(p.SetAsidePath().empty());
        EXPECT_EQ(p.SetAsidePath().parent_path(), dir.path());
        EXPECT_EQ(p.SetAsidePath().filename().string().rfind("prefs.json.corrupt-", 0), 0u);
        EXPECT_EQ(ReadFile(p.SetAsidePath()), text);
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.json"));
        int reports = 0;
        for (const auto& line : log.Lines())
            if (line.find(p.SetAsidePath().filename().string()) != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1);

        p.SetInt("fresh", 1);
        p.Save();
        EXPECT_EQ(ReadFile(p.SetAsidePath()), text); // the new file went beside it
        eng::Prefs again(dir.path());
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_TRUE(again.SetAsidePath().empty());
    }
}

TEST(Prefs, SecondBrokenFileDoesNotReplaceTheFirstSetAside) {
    TempDir dir;
    WriteFile(dir.path() / "prefs.json", "first");
    fs::path first = eng::Prefs(dir.path()).SetAsidePath();
    WriteFile(dir.path() / "prefs.json", "second");
    fs::path second = eng::Prefs(dir.path()).SetAsidePath();
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "first");
    EXPECT_EQ(ReadFile(second), "second");
}

TEST(Prefs, SaveThatCannotWriteThrowsAndLeavesNoFile) {
    TempDir dir;
    WriteFile(dir.path() / "not-a-folder", "x");
    eng::Prefs p(dir.path() / "not-a-folder" / "data");
    p.SetInt("a", 1);
    EXPECT_THROW(p.Save(), std::system_error);
    EXPECT_EQ(ReadFile(dir.path() / "not-a-folder"), "x");
}

TEST(Prefs, TemporaryFileOfADeadWriterIsRemovedOnOpen) {
    TempDir dir;
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0); // now a pid with no process behind it
    const fs::path stale = dir.path() / ("prefs.json.tmp-" + std::to_string(child));
    const fs::path live = dir.path() / ("prefs.json.tmp-" + std::to_string(getppid()));
    WriteFile(stale, "{\"half");
    WriteFile(live, "{\"other writer");
    WriteFile(dir.path() / "prefs.json", R"({"a": 1})");
    eng::Prefs p(dir.path());
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live)); // a running process's file is not ours to remove
}

// Background saves: the newest copy reaches the disk, an older background copy
// never overwrites a newer synchronous save, and the destructor flushes.
TEST(Prefs, BackgroundSavesKeepTheNewestCopyOnDisk) {
    TempDir dir;
    {
        eng::Prefs p(dir.path());
        for (int n = 1; n <= 200; ++n) {
            p.SetInt("generation", n);
            p.SaveInBackground();
        }
        p.Flush();
        EXPECT_EQ(eng::Prefs(dir.path()).GetInt("generation"), 200);

        p.SetInt("generation", 201);
        p.SaveInBackground();
        p.SetInt("generation", 202);
        p.Save(); // newer than the copy still on its way
        p.Flush();
        EXPECT_EQ(eng::Prefs(dir.path()).GetInt("generation"), 202);

        p.SetInt("generation", 203);
        p.SaveInBackground();
    } // the destructor writes what is pending
    EXPECT_EQ(eng::Prefs(dir.path()).GetInt("generation"), 203);
}

TEST(Prefs, FailedBackgroundSaveIsLogged) {
    TempDir dir;
    WriteFile(dir.path() / "not-a-folder", "x");
    eng::Log::CaptureScope log;
    {
        eng::Prefs p(dir.path() / "not-a-folder" / "data");
        p.SetInt("a", 1);
        p.SaveInBackground();
        p.Flush();
    }
    EXPECT_TRUE(log.Contains("Prefs: can't save"));
    EXPECT_EQ(ReadFile(dir.path() / "not-a-folder"), "x");
}

} // namespace

namespace {

// A damaged file falls back to the save before it: a returning player stays one.
TEST(PrefsLastGood, ABrokenFileFallsBackToTheCopyTheLastSaveReplaced) {
    TempDir dir;
    {
        eng::Prefs p(dir.path());
        p.SetString("manifest", "first");
        p.Save();
        p.SetString("manifest", "second");
        p.Save(); // keeps "first" as the last good copy
    }
    WriteFile(dir.path() / "prefs.json", "{\"manifest\": \"sec");  // torn by something outside
    eng::Log::CaptureScope log;
    eng::Prefs p(dir.path());
    EXPECT_TRUE(p.RestoredLastGood());
    EXPECT_EQ(p.GetString("manifest"), "first");
    EXPECT_FALSE(p.SetAsidePath().empty());
    EXPECT_EQ(ReadFile(p.SetAsidePath()), "{\"manifest\": \"sec");
    // The next save writes a whole file again; the restored copy is not lost on the way.
    p.SetString("manifest", "third");
    p.Save();
    eng::Prefs reopened(dir.path());
    EXPECT_FALSE(reopened.RestoredLastGood());
    EXPECT_EQ(reopened.GetString("manifest"), "third");
}

TEST(PrefsLastGood, WithoutAGoodCopyTheStoreStartsEmpty) {
    TempDir dir;
    WriteFile(dir.path() / "prefs.json", "not json");
    WriteFile(dir.path() / "prefs.json.last-good", "[1, 2]");
    eng::Log::CaptureScope log;
    eng::Prefs p(dir.path());
    EXPECT_FALSE(p.RestoredLastGood());
    EXPECT_FALSE(p.HasKey("manifest"));
}

} // namespace
