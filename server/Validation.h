#pragma once
// Validation — the shape every outside input must have before it is used.
//
//   if (!dls::IsStatisticName(name)) throw dls::ApiError::BadRequest(...);
//
// The limits are deliberately tight: the game writes short ASCII ids, a
// "Name@Level" display name and a few kilobytes of user data; anything much
// larger is a bug or an attack.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dls {

namespace limits {
constexpr std::size_t kBodyBytes = 64 * 1024; // whole request body
constexpr std::size_t kCustomIdMax = 100;     // printable ASCII
constexpr std::size_t kTitleIdMax = 64;
constexpr std::size_t kDisplayNameMax = 64; // code points
constexpr std::size_t kKeyMax = 64;         // user-data, title-data, saved-game, achievement ids
constexpr std::size_t kUserDataValueBytes = 32 * 1024;
constexpr std::size_t kUserDataKeysPerWrite = 50;
constexpr std::size_t kUserDataKeysPerPlayer = 200;
constexpr std::size_t kStatisticsPerPost = 25;
constexpr int kLeaderboardMax = 100; // entries a request
constexpr std::size_t kTitleDataKeysPerRead = 50;
constexpr std::size_t kDescriptionMax = 512;       // code points
constexpr std::size_t kSavedGameBytes = 47 * 1024; // decoded; its Base64 in a commit fits the body limit
constexpr std::size_t kPlatformAccountMax = 64;
constexpr std::size_t kSecretMax = 256;
} // namespace limits

// [A-Za-z0-9_]{1,64}
bool IsStatisticName(std::string_view s);
// [A-Za-z0-9_.-]{1,64}: user-data and title-data keys, saved-game names,
// achievement ids, platform account names.
bool IsKeyName(std::string_view s);
// Printable ASCII without spaces, 1 to 100 characters.
bool IsCustomId(std::string_view s);
// Well-formed UTF-8 without control characters, 1 to maxCodePoints long.
bool IsDisplayText(std::string_view s, std::size_t maxCodePoints);
// Well-formed UTF-8 (control characters allowed: user data is opaque text).
bool IsUtf8(std::string_view s);

// A decimal integer in [min, max] with nothing around it; nullopt otherwise.
std::optional<std::int64_t> ParseInteger(std::string_view s, std::int64_t min, std::int64_t max);

} // namespace dls
