/*
 * Stores a float as its bit pattern XORed with a mask computed from a salt; Get recomputes that
 * mask from the stored salt and undoes it.
 */
#include "game/record/SafeFloat.h"

#include <bit>

namespace dl {
namespace {
std::uint32_t FloatMask(std::uint32_t salt) { return safe_detail::Mix(salt ^ safe_detail::kFloatTweak); }
} // namespace

float SafeFloat::Get() const {
    std::uint32_t bits = static_cast<std::uint32_t>(words_.value) ^ FloatMask(static_cast<std::uint32_t>(words_.salt));
    return std::bit_cast<float>(bits);
}

void SafeFloat::Set(float plain) {
    std::uint32_t salt = safe_detail::NextSalt();
    // Both words must change together, because the mask for value comes from this salt.
    words_.salt = static_cast<std::int32_t>(salt);
    words_.value = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(plain) ^ FloatMask(salt));
}

} // namespace dl
