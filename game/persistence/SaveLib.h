#pragma once
// SaveLib — the encrypted save of the player record in the preferences store.
//
//   dl::SaveLib::Configure(settings);                 // app: the cipher's build settings
//   eng::ServiceScope in({.prefs = &prefs});         // app: the store SaveLib uses
//   dl::DataPlayer::dataPlayer = dl::SaveLib::ReadSave();   // boot; null when none/unreadable
//   dl::SaveLib::MarkDirty();                         // after every change that matters
//   dl::SaveLib::AttachFrameEnd(world);               // the scene: marked changes are written
//                                                     // once, at the end of their frame
//   dl::SaveLib::SaveNow();                           // pause, background, exit: at once
//
// One path to the disk: a change marks the live record, and the end-of-frame
// hook writes it once however many changes the frame made (FlushIfDirty);
// the moments that cannot wait for the frame's end (the pause, going to the
// background, the scene's end, the program's exit) save at once. Both go
// through WriteSave, which writes nothing while the tutorial is not finished
// (the record's FirstStudy is false): the mark is used up all the same, so
// the tutorial's changes reach the disk with the first save after it. With
// no live record or no preferences store, the mark is dropped and nothing is
// written.
//
// The save, from inside out: the record's JSON (DataPlayerJson.h) -> its
// ASCII bytes -> AES-256-CBC (Cryptography) -> Base64 -> the 14-character save
// key in front -> UTF-8 bytes (what the cloud copy holds) -> upper-case hex
// text in the preferences entry "manifest". WriteSave hands the store to its
// writer thread, which replaces the file atomically, so a crash mid-save
// leaves the previous save readable and no frame waits for the disk.
//
// The save key (KEY_VALUE_JSON) lives for the process: the first read sets it
// from the entry's first 14 characters (even if the rest then fails), or the
// first write makes one: 14 random characters of A-Z 0-9 encrypted with
// json_random_hash, first 14 characters of the Base64.
//
// ReadSave logs exactly one of "SaveLib: Doesn't have key",
// "SaveLib: Load save secsessful" or "SaveLib: Error on load save - <why>",
// and never changes the entry. Everything runs on the main thread.
#include "game/record/DataPlayer.h"
#include "game/persistence/SaveSettings.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Prefs;
}

namespace dl {

class SaveLib {
public:
    static constexpr std::string_view DEFUALT_PLAYER_KEY = "manifest";
    // An entry longer than this is not a save of ours (a large record is
    // about 100 kB of hex); reading it is refused before any decoding.
    static constexpr std::size_t kMaxEntryLength = 8u << 20;

    // The save key of this process; empty until a read or write sets it.
    static std::string KEY_VALUE_JSON;
    // Password that turns a random text into a save key (a build setting).
    static std::string json_random_hash;

    // Sets the cipher's salt and vector and json_random_hash. Throws
    // std::invalid_argument for a vector that is not 16 ASCII characters.
    static void Configure(const SaveSettings& settings);
    // The store used: eng::Services::prefs(). Throws std::logic_error when the
    // app has set none.
    static eng::Prefs& Store();

    // The record changed: it is written at the end of this frame.
    static void MarkDirty();
    static bool Dirty();
    // Writes the record if it is marked, and clears the mark (the frame-end hook).
    static void FlushIfDirty();
    // Writes the record at once and clears the mark.
    static void SaveNow();
    // Installs the end-of-frame hook on `world` (remove it with
    // world.RemoveFrameHook); a mark left from before is dropped.
    static eng::FrameHookId AttachFrameEnd(eng::World& world);

    // Encodes the live record and hands it to the store and the cloud copy
    // (nothing while the tutorial is not finished). Throws std::logic_error
    // when no store is set. The game calls MarkDirty or SaveNow instead.
    static void WriteSave();
    static std::unique_ptr<DataPlayer> ReadSave();
    static bool ReadSave(std::unique_ptr<DataPlayer>& outClass);
    static void CloudLoadSave(const std::vector<std::uint8_t>& bt);
    // Whether cloud bytes hold a save this build can read (checked before
    // CloudLoadSave replaces the local entry with them).
    static bool CloudCopyReadable(const std::vector<std::uint8_t>& bt);

    static std::string RandomString(int length);
    static std::vector<std::uint8_t> StringToByteArray(std::string_view hex);
    static std::string ByteArrayToString(const std::vector<std::uint8_t>& ba);

    // The generator behind RandomString and fresh IDs, seeded from the clock
    // at first use; Seed() makes a run reproducible (--seed, tests).
    static eng::Random& random();
    static void Seed(std::uint64_t seed);

    // The save's layers without the store, for ReadSave, tools, the fuzz
    // target and tests. EncodeEntry gives the preferences value of a record
    // under a save key. DecodeEntry reads one back: `key` is set once the
    // entry got as far as having a key (step 4 of the read), `record` only on
    // full success, `error` describes the first failure.
    struct Decoded {
        std::unique_ptr<DataPlayer> record;
        bool hasKey = false;
        std::string key;
        std::string error;
    };
    static std::string EncodeEntry(const DataPlayer& record, std::string_view key);
    static Decoded DecodeEntry(std::string_view entry);
    // A fresh save key (not stored anywhere).
    static std::string MakeSaveKey();
};

} // namespace dl
