/*
 * Draws random strings from one shared generator and converts between text and bytes. The
 * generator is created at its first use from the system clock, unless Seed has set it already. A
 * repeatable run must therefore call Seed before the first draw.
 */
#include "game/record/RecordText.h"

#include "game/record/Utf8.h"

#include <chrono>
#include <optional>

namespace dl::RecordText {

namespace {
constexpr std::string_view kRandomAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::optional<eng::Random>& Slot() {
    static std::optional<eng::Random> random;
    return random;
}
} // namespace

eng::Random& Generator() {
    auto& r = Slot();
    if (!r) r.emplace(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return *r;
}

void Seed(std::uint64_t seed) { Slot().emplace(seed); }

std::string RandomString(int length) {
    std::string s;
    if (length <= 0) return s;
    s.reserve(static_cast<std::size_t>(length));
    auto& r = Generator();
    for (int i = 0; i < length; ++i)
        s += kRandomAlphabet[static_cast<std::size_t>(r.Range(0, static_cast<int>(kRandomAlphabet.size())))];
    return s;
}

std::vector<std::uint8_t> StringToByteArray(std::string_view text) { return {text.begin(), text.end()}; }

// Ill-formed bytes are replaced here, so only well-formed UTF-8 survives a trip through both
// conversions unchanged.
std::string ByteArrayToString(const std::vector<std::uint8_t>& ba) {
    return utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(ba.data()), ba.size()));
}

} // namespace dl::RecordText
