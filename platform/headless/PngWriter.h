#pragma once
// PngWriter — writes 8-bit RGB or RGBA images as PNG files, through libpng.
//
//   std::vector<uint8_t> rgba(w * h * 4);               // rows top to bottom
//   std::string error;
//   if (!plat::WritePng("shot.png", w, h, 4, rgba.data(), &error)) ...
//
// libpng's simplified write API filters and deflates the rows (zlib's default
// level), so a 540x960 screenshot of the game is tens of kilobytes.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Encodes to memory. `channels` is 3 (RGB) or 4 (RGBA); `pixels` holds
// height rows of width*channels bytes, the top row first. Empty for bad
// arguments or when libpng fails.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels);

// Encodes and writes to `path`. False (with a message in *error when given)
// for bad arguments or when the file can't be written.
bool WritePng(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
              std::string* error = nullptr);

} // namespace plat
