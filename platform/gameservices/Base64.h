#pragma once
// Base64 — standard alphabet with padding, for saved-game bytes on the wire.
//
//   std::string text = plat::EncodeBase64(bytes);
//   std::optional<std::vector<std::uint8_t>> back = plat::DecodeBase64(text);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

std::string EncodeBase64(const std::vector<std::uint8_t>& data);
// nullopt for text that isn't strict, padded Base64.
std::optional<std::vector<std::uint8_t>> DecodeBase64(const std::string& text);

} // namespace plat
