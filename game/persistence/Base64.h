#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl::base64 {

std::string Encode(const std::uint8_t* data, std::size_t size);
// Strict decoding: the length is a multiple of 4, only alphabet characters,
// "=" only as the last one or two characters, and unused bits of the last
// group zero. Anything else gives nullopt.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

} // namespace dl::base64
