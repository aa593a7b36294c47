// API: stable
#pragma once
// PngWriter — writes 8-bit RGB or RGBA images as PNG files, no zlib needed.
//
//   std::vector<uint8_t> rgba(w * h * 4);               // rows top to bottom
//   std::string error;
//   if (!plat::WritePng("shot.png", w, h, 4, rgba.data(), &error)) ...
//
// The image data goes into "stored" (uncompressed) deflate blocks, which any
// PNG reader accepts; files are large (about w*h*channels bytes) but the
// encoder is a page of code and exact. CRC-32 and Adler-32 are computed here.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Encodes to memory. `channels` is 3 (RGB) or 4 (RGBA); `pixels` holds
// height rows of width*channels bytes, the top row first.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels);

// Encodes and writes to `path`. False (with a message in *error when given)
// for bad arguments or when the file can't be written.
bool WritePng(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
              std::string* error = nullptr);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace plat
