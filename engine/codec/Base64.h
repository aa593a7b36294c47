#pragma once
// Base64 — standard alphabet (A-Z a-z 0-9 + /), "=" padding, no line breaks.
//
//   std::string text = eng::base64::Encode(bytes.data(), bytes.size());
//   std::optional<std::vector<std::uint8_t>> back = eng::base64::Decode(text);
//   if (!back) ...                                  // not strict Base64
//
// Used for saved-game bytes on the wire and for the save cipher's text. The
// conversion is OpenSSL's EVP block encoder; the strictness is checked here,
// because OpenSSL's decoder skips surrounding white space, reads "=" anywhere
// as zero bits and returns whole groups of three bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::base64 {

std::string Encode(const std::uint8_t* data, std::size_t size);
inline std::string Encode(const std::vector<std::uint8_t>& data) { return Encode(data.data(), data.size()); }

// Strict decoding: the length is a multiple of 4, only alphabet characters,
// "=" only as the last one or two characters, and unused bits of the last
// group zero. Anything else gives nullopt. The result has exactly the bytes
// the text encodes.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

} // namespace eng::base64
