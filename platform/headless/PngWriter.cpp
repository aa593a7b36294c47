/*
 * Encodes 8-bit RGB or RGBA pixels as PNG with libpng's simplified API, into memory or straight to
 * a file. Both ways check the arguments with GoodImage and fill the image header with Describe
 * before libpng sees the pixels.
 */
#include "platform/headless/PngWriter.h"

#include <png.h>

#include <cstdio>

namespace plat {
namespace {

bool GoodImage(int width, int height, int channels, const std::uint8_t* pixels) {
    return width > 0 && height > 0 && (channels == 3 || channels == 4) && pixels != nullptr;
}

png_image Describe(int width, int height, int channels) {
    // Zeroed because libpng requires the fields not set here, its opaque pointer among them, to
    // start out null.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return image;
}

} // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels) {
    if (!GoodImage(width, height, channels, pixels)) return {};
    png_image image = Describe(width, height, channels);
    // The first call only measures; the second writes into a buffer of that size.
    png_alloc_size_t size = 0;
    // The zero after the pixels is the row stride, which tells libpng that rows are packed at
    // width*channels bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The second call sets size to the bytes really written, so the buffer is trimmed to that.
    out.resize(size);
    return out;
}

bool WritePng(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
              std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // Checked before fopen, because "wb" empties an existing file and bad arguments should not
    // cost the caller an old image.
    if (!GoodImage(width, height, channels, pixels))
        return fail("bad image for PNG: " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                    std::to_string(channels));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("cannot open " + path + " for writing");
    png_image image = Describe(width, height, channels);
    const bool encoded = png_image_write_to_stdio(&image, f, 0, pixels, 0, nullptr) != 0;
    const std::string why = encoded ? std::string() : std::string(image.message);
    png_image_free(&image);
    // Closing flushes buffered bytes, so a full disk may show up only here. It happens before
    // either failure returns, so the file handle isn't leaked; a partly written file stays at
    // path.
    const bool closed = std::fclose(f) == 0;
    if (!encoded) return fail("cannot write " + path + ": " + why);
    if (!closed) return fail("cannot write " + path);
    return true;
}

} // namespace plat
