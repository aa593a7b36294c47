#include "game/persistence/SaveLib.h"

#include "game/record/DataPlayerJson.h"
#include "game/persistence/CloudSaveManeger.h"
#include "game/persistence/Cryptography.h"
#include "game/record/RecordText.h"
#include "game/record/Utf8.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace dl {

std::string SaveLib::KEY_VALUE_JSON;
std::string SaveLib::json_random_hash = SaveSettings{}.keyPassword;

namespace {

constexpr std::size_t kKeyLength = 14;

bool gDirty = false;  // the live record changed since its last save


// Hex in both directions, written as plain arithmetic over the bytes (no
// tables, no early exits) so the compiler can vectorise the loops: a large
// save is 100 000 hex characters. OpenSSL's OPENSSL_hexstr2buf_ex converts a
// character at a time through a call and gives no position of a bad digit,
// which the reader's error messages name (FirstNonHex).
std::string ToHex(std::string_view bytes) {
    std::string hex(bytes.size() * 2, '\0');
    auto* o = reinterpret_cast<unsigned char*>(hex.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char hi = in[i] >> 4, lo = in[i] & 15;
        o[2 * i] = static_cast<unsigned char>(hi + '0' + (hi > 9 ? 'A' - '0' - 10 : 0));
        o[2 * i + 1] = static_cast<unsigned char>(lo + '0' + (lo > 9 ? 'A' - '0' - 10 : 0));
    }
    return hex;
}

// Nibble value of each hex digit (either case); 0x10 marks every other byte,
// so OR-ing the looked-up values of a whole entry shows any bad character.
constexpr std::array<unsigned char, 256> MakeNibbles() {
    std::array<unsigned char, 256> t{};
    for (auto& v : t) v = 0x10;
    for (int c = 0; c < 10; ++c) t[static_cast<std::size_t>('0' + c)] = static_cast<unsigned char>(c);
    for (int c = 0; c < 6; ++c) {
        t[static_cast<std::size_t>('A' + c)] = static_cast<unsigned char>(10 + c);
        t[static_cast<std::size_t>('a' + c)] = static_cast<unsigned char>(10 + c);
    }
    return t;
}
constexpr auto kNibble = MakeNibbles();

// Decodes pairs of hex digits into out (size/2 bytes); false when any
// character is not a hex digit.
bool FromHex(std::string_view hex, std::string& out) {
    out.resize(hex.size() / 2);
    const auto* in = reinterpret_cast<const unsigned char*>(hex.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    unsigned bad = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned hi = kNibble[in[2 * i]], lo = kNibble[in[2 * i + 1]];
        bad |= hi | lo;
        o[i] = static_cast<unsigned char>((hi << 4) | (lo & 15));
    }
    return (bad & 0x10) == 0;
}

std::size_t FirstNonHex(std::string_view hex) {
    for (std::size_t i = 0; i < hex.size(); ++i)
        if (kNibble[static_cast<unsigned char>(hex[i])] & 0x10) return i;
    return hex.size();
}

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

} // namespace

void SaveLib::Configure(const SaveSettings& settings) {
    Cryptography::Configure(settings);
    json_random_hash = settings.keyPassword;
}

eng::Prefs& SaveLib::Store() {
    eng::Prefs* prefs = eng::Services::prefs();
    if (prefs == nullptr) throw std::logic_error("SaveLib: no preferences store is installed (eng::ServiceScope)");
    return *prefs;
}

eng::Random& SaveLib::random() { return RecordText::Generator(); }

void SaveLib::Seed(std::uint64_t seed) { RecordText::Seed(seed); }

std::string SaveLib::RandomString(int length) { return RecordText::RandomString(length); }

std::vector<std::uint8_t> SaveLib::StringToByteArray(std::string_view text) { return RecordText::StringToByteArray(text); }

std::string SaveLib::ByteArrayToString(const std::vector<std::uint8_t>& ba) { return RecordText::ByteArrayToString(ba); }

std::string SaveLib::MakeSaveKey() {
    // 14 random characters encrypt to one 16-byte block, 24 Base64
    // characters; the first 14 never reach the "=" padding.
    std::string t = Cryptography::Encrypt(RandomString(static_cast<int>(kKeyLength)), json_random_hash);
    return t.substr(0, kKeyLength);
}

std::string SaveLib::EncodeEntry(const DataPlayer& record, std::string_view key) {
    std::string saveText(key);
    saveText += Cryptography::Encrypt(ToSaveJson(record), key);
    return ToHex(saveText);
}

SaveLib::Decoded SaveLib::DecodeEntry(std::string_view entry) {
    Decoded out;
    if (entry.size() > kMaxEntryLength) {
        out.error = "entry too long (" + std::to_string(entry.size()) + " characters)";
        return out;
    }
    if (entry.size() % 2 != 0) {
        out.error = "odd length (" + std::to_string(entry.size()) + " characters) of hexadecimal text";
        return out;
    }
    std::string bytes;
    if (!FromHex(entry, bytes)) {
        out.error = "not hexadecimal at character " + std::to_string(FirstNonHex(entry));
        return out;
    }
    // The save text is ASCII unless the entry is damaged; only then does the
    // UTF-8 decoding have anything to replace.
    const std::string saveText = utf8::IsAscii(bytes) ? std::move(bytes) : utf8::Sanitize(bytes);
    // Thirteen characters or fewer use up the whole text.
    if (utf8::PrefixBytes(saveText, kKeyLength - 1) == saveText.size()) {
        out.error = "save text shorter than " + std::to_string(kKeyLength) + " characters";
        return out;
    }
    const std::size_t keyBytes = utf8::PrefixBytes(saveText, kKeyLength);
    if (keyBytes == saveText.size()) {
        // Exactly 14 characters: the key is there, the cipher text is empty.
        out.hasKey = true;
        out.key = saveText;
        out.error = "no cipher text after the key";
        return out;
    }
    out.hasKey = true;
    out.key = saveText.substr(0, keyBytes);
    std::string why;
    auto json = Cryptography::TryDecrypt(std::string_view(saveText).substr(keyBytes), out.key, why);
    if (!json) {
        out.error = "can't decrypt: " + why;
        return out;
    }
    try {
        out.record = FromSaveJson(*json);
    } catch (const SaveJsonError& e) {
        out.error = std::string("not a player record: ") + e.what();
    }
    return out;
}

void SaveLib::WriteSave() {
    const DataPlayer* record = DataPlayer::dataPlayer.get();
    if (record == nullptr || !record->FirstStudy) return; // nothing is saved before the tutorial is done
    if (KEY_VALUE_JSON.empty()) KEY_VALUE_JSON = MakeSaveKey();

    std::string saveText = KEY_VALUE_JSON;
    saveText += Cryptography::Encrypt(ToSaveJson(*record), KEY_VALUE_JSON);
    const std::vector<std::uint8_t> bytes = BytesOf(saveText);

    // The disk write (flush and rename) runs on the store's writer thread, so
    // the autosave and the many saves of a session never stall a frame; the
    // file is replaced atomically all the same. A failed write is logged there
    // and the next save tries again; the cloud copy does not depend on it.
    eng::Prefs& prefs = Store();
    prefs.SetString(DEFUALT_PLAYER_KEY, ToHex(saveText));
    prefs.SaveInBackground();
    CloudSaveManeger::WriteSaveData(bytes);
}

void SaveLib::MarkDirty() { gDirty = true; }

bool SaveLib::Dirty() { return gDirty; }

void SaveLib::SaveNow() {
    gDirty = false;
    if (DataPlayer::dataPlayer && eng::Services::prefs()) WriteSave();
}

void SaveLib::FlushIfDirty() {
    if (gDirty) SaveNow();
}

eng::FrameHookId SaveLib::AttachFrameEnd(eng::World& world) {
    gDirty = false;
    return world.AddFrameHook(eng::FramePhase::EndOfFrame, [](eng::World&) { FlushIfDirty(); });
}

std::unique_ptr<DataPlayer> SaveLib::ReadSave() {
    eng::Prefs& prefs = Store();
    if (!prefs.HasKey(DEFUALT_PLAYER_KEY)) {
        eng::Log::Info("SaveLib: Doesn't have key");
        return nullptr;
    }
    try {
        Decoded d = DecodeEntry(prefs.GetString(DEFUALT_PLAYER_KEY));
        if (d.hasKey) KEY_VALUE_JSON = d.key;
        if (!d.record) {
            eng::Log::Warning("SaveLib: Error on load save - " + d.error);
            return nullptr;
        }
        eng::Log::Info("SaveLib: Load save secsessful");
        return std::move(d.record);
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("SaveLib: Error on load save - ") + e.what());
        return nullptr;
    }
}

bool SaveLib::ReadSave(std::unique_ptr<DataPlayer>& outClass) {
    outClass = ReadSave();
    return outClass != nullptr;
}

void SaveLib::CloudLoadSave(const std::vector<std::uint8_t>& bt) {
    eng::Prefs& prefs = Store();
    prefs.SetString(DEFUALT_PLAYER_KEY,
                    ToHex(std::string_view(reinterpret_cast<const char*>(bt.data()), bt.size())));
    try {
        prefs.Save();
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("SaveLib: Error on write save - ") + e.what());
    }
}

bool SaveLib::CloudCopyReadable(const std::vector<std::uint8_t>& bt) {
    if (bt.empty() || bt.size() * 2 > kMaxEntryLength) return false;
    return DecodeEntry(ToHex(std::string_view(reinterpret_cast<const char*>(bt.data()), bt.size()))).record != nullptr;
}

} // namespace dl
