// API: stable
#pragma once
// Prefs — the key-value preferences store, one JSON file per data directory.
//
//   eng::Prefs prefs(dataDir);                 // reads <dataDir>/prefs.json
//   prefs.SetString("manifest", hexText);
//   prefs.SetInt("sound_on", 1);
//   if (prefs.HasKey("sound_on")) volume = prefs.GetInt("sound_on", 1);
//   prefs.Save();                              // atomic; throws on I/O failure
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
// renamed aside to "prefs.json.corrupt-<UTC timestamp>", one warning is logged
// naming both files, and the store starts empty. The broken file is never
// overwritten.
//
// Getters on a missing entry, or on an entry of the other kind, return the
// default (as a game engine's preference store does). Everything runs on the
// main thread; the class has no locks.
//
// Current(): the app sets the process's store once (SetCurrent) so game code
// that has no other way to reach it can; tests construct their own on a
// temporary folder and may set it for the test's duration.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Prefs {
public:
    // Opens (does not create) <dataDir>/prefs.json. The folder is created by
    // the first Save().
    explicit Prefs(std::filesystem::path dataDir);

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

    const std::filesystem::path& FilePath() const { return file_; }
    // Where a broken file was moved at construction; empty when none was.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }

    static Prefs* Current();
    static void SetCurrent(Prefs* prefs);

private:
    using Value = std::variant<std::string, long long, double>;
    void Load();
    void RemoveStaleTemporaries() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::map<std::string, Value, std::less<>> entries_;
};

} // namespace eng
