/*
 * Stores pixels as one flat byte array and puts off painting until they are needed. Each pixel
 * accessor calls Paint first, so a pending painter runs before the read or write. Writing does not
 * change the version; callers use MarkChanged for that.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {
namespace {

// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

// Negative sizes become 0 and give an empty buffer; otherwise the image starts opaque white. The
// buffer size relies on width_ and height_ being declared before pixels_.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255) {}

void Texture::PaintOnFirstUse(std::function<void(Texture&)> painter) { painter_ = std::move(painter); }

// A texture is only ever made non-const (the library holds it as such), so
// a read through a const reference may paint it.
void Texture::Paint() const {
    if (!painter_) return;
    // The painter is taken out before it runs, so its own calls to SetPixel or Fill find nothing
    // pending and do not start it again.
    const std::function<void(Texture&)> painter = std::move(painter_);
    painter_ = nullptr;
    painter(const_cast<Texture&>(*this));
}

std::vector<std::uint8_t>& Texture::pixels() {
    Paint();
    return pixels_;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    Paint();
    return pixels_;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    Paint();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Four bytes per pixel, row by row: in a texture 64 wide, (3, 4) starts at (4 * 64 + 3) * 4 =
    // 1036.
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[at] = ToByte(c.r);
    pixels_[at + 1] = ToByte(c.g);
    pixels_[at + 2] = ToByte(c.b);
    pixels_[at + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    Paint();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear;
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]);
}

void Texture::Fill(const Color& c) {
    // Painting first means a pending painter cannot later overwrite the fill.
    Paint();
    const std::uint8_t pixel[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (std::size_t at = 0; at < pixels_.size(); at += 4) std::copy_n(pixel, 4, pixels_.begin() + std::ptrdiff_t(at));
}

void TextureLibrary::Set(TexturePtr texture) {
    if (!texture) return;
    std::string name = texture->name();
    textures_[name] = std::move(texture);
}

void TextureLibrary::Remove(const std::string& name) { textures_.erase(name); }

// The caller shares ownership, so a texture it found outlives its removal from the library.
TexturePtr TextureLibrary::Find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

} // namespace eng
