// libFuzzer target for the save reader's decoding path.
//
// Each input is tried two ways:
//   1. as a "manifest" entry: SaveLib::DecodeEntry (hex -> UTF-8 -> key ->
//      Base64 -> AES -> record JSON), exactly what ReadSave runs on the entry;
//   2. as a record text: encrypted under a fixed key into a well-formed entry
//      and decoded the same way, so the JSON reader gets fuzzed through the
//      real path (random bytes almost never survive AES padding).
// A record that decodes must also survive writing and reading back unchanged.
//
// Built and run by tools/fuzz/run.sh, not by the normal build.
#include "game/record/DataPlayerJson.h"
#include "game/persistence/Cryptography.h"
#include "game/persistence/SaveLib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kKey = "Qm9vb3N0ZXIh12";

std::string Hex(std::string_view bytes) {
    static constexpr char d[] = "0123456789ABCDEF";
    std::string h;
    h.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

void Check(const dl::SaveLib::Decoded& d) {
    if (!d.record) return;
    // What the reader accepts, the writer writes back, and it reads the same.
    const std::string once = dl::ToSaveJson(*d.record);
    try {
        auto again = dl::FromSaveJson(once);
        if (dl::ToSaveJson(*again) != once) std::abort();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "written record does not read back: %s\n%s\n", e.what(), once.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Check(dl::SaveLib::DecodeEntry(input));
    const std::string entry = Hex(std::string(kKey) + dl::Cryptography::Encrypt(input, kKey));
    Check(dl::SaveLib::DecodeEntry(entry));
    return 0;
}
