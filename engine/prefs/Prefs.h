#pragma once
// Prefs — the key-value preferences store, one JSON file per data directory.
//
//   eng::Prefs prefs(dataDir);                 // reads <dataDir>/prefs.json
//   prefs.SetString("manifest", hexText);
//   prefs.SetInt("sound_on", 1);
//   if (prefs.HasKey("sound_on")) volume = prefs.GetInt("sound_on", 1);
//   prefs.Save();                              // atomic; throws on I/O failure
//   prefs.SaveInBackground();                  // the same, on the store's writer thread
//
// The file is one JSON object: entry name -> JSON string or JSON number
// (integers; a number with a fraction reads as its float value and truncates
// for GetInt). Setters change memory only; Save() writes the whole store.
//
// Durability. Save() writes a temporary file in the same folder, flushes it to
// disk (fsync), renames it over prefs.json and fsyncs the folder. A process
// killed at any instant therefore leaves either the previous or the new file,
// never a torn one. Temporary files left by killed writers are removed the
// next time a store is opened on the folder.
//
// A broken file. When prefs.json exists but is not such an object (bad JSON,
// another top-level type, an entry that is neither string nor number), it is
// renamed aside to "prefs.json.corrupt-<UTC timestamp>" and the store falls
// back to the last good copy: every save keeps the file it replaces as
// "prefs.json.last-good" (a hard link, no extra write), so the store opens
// with the entries of the save before the damaged one (RestoredLastGood()).
// Without a readable copy it starts empty. One warning is logged naming the
// files. The broken file is never overwritten.
//
// Background saves. SaveInBackground() copies the entries and returns at
// once; the store's writer thread writes the copy exactly as Save() does, so a
// kill at any instant still leaves the old or the new file. When saves come
// faster than the disk, the newest copy wins and older ones are skipped, and a
// copy never overwrites a newer one written by Save(). A failed background
// save is logged, as there is no caller left to throw to. Flush() waits for
// the copies handed over so far; the destructor flushes.
//
// Getters on a missing entry, or on an entry of the other kind, return the
// default (as a game engine's preference store does). Everything runs on the
// main thread; the class has no locks.
//
// The app installs the process's store in the service registry
// (eng::Services::prefs(), engine/services/Services.h) so game code that has
// no other way to reach it can; tests construct their own on a temporary
// folder and install it with an eng::ServiceScope for the test's duration.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Prefs {
public:
    // Opens (does not create) <dataDir>/prefs.json. The folder is created by
    // the first Save().
    explicit Prefs(std::filesystem::path dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store atomically. Throws std::system_error (with the path in
    // the message) when the folder or the file can't be written; the previous
    // file is then left as it was.
    void Save() const;
    // Hands a copy of the store to the writer thread and returns at once.
    void SaveInBackground();
    // Waits until every background save handed over so far is on disk (or failed).
    void Flush();

    const std::filesystem::path& FilePath() const { return file_; }
    // Where a broken file was moved at construction; empty when none was.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }
    // The file was broken and the last good copy was read instead.
    bool RestoredLastGood() const { return restoredLastGood_; }
    std::filesystem::path LastGoodPath() const;

private:
    using Value = std::variant<std::string, long long, double>;
    using Entries = std::map<std::string, Value, std::less<>>;
    class Writer;

    void Load();
    void RemoveStaleTemporaries() const;
    // Writes one copy unless a newer one is on disk already; the caller holds diskMutex_.
    void WriteGeneration(const Entries& entries, std::uint64_t generation) const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool restoredLastGood_ = false;
    Entries entries_;

    // Every save takes the next generation number (without waiting for a write
    // in progress); written_, under diskMutex_, is the newest on disk.
    mutable std::atomic<std::uint64_t> generation_{0};
    mutable std::mutex diskMutex_;
    mutable std::uint64_t written_ = 0;
    std::unique_ptr<Writer> writer_; // started by the first SaveInBackground()
};

} // namespace eng
