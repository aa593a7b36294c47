#pragma once
// Texture — RGBA images made in code, looked up by name.
//
//   auto t = std::make_shared<eng::Texture>("crystal", 64, 64);
//   t->SetPixel(3, 4, eng::Color::cyan);  ...  t->MarkChanged();
//   eng::Services::graphics().textures.Set(t);
//   sprite->sprite = "crystal";           // SpriteRenderer, UI Image, material textures
//
// Pixels are 8-bit RGBA, rows top to bottom. The GL side uploads a texture
// when it first sees it and again whenever version() changes. A name with
// no texture draws as a plain colour quad.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture {
public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<std::uint8_t>& pixels();
    const std::vector<std::uint8_t>& pixels() const;

    void SetPixel(int x, int y, const Color& c);  // out of range: ignored
    Color GetPixel(int x, int y) const;           // out of range: clear
    void Fill(const Color& c);

    // Pixels worked out when first wanted: `painter` runs once, the first
    // time the pixels are read or written (a renderer's upload, GetPixel,
    // SetPixel, ...), and replaces whatever was set before. A picture nobody
    // draws - in a test, in a headless run - is never painted.
    void PaintOnFirstUse(std::function<void(Texture&)> painter);

    bool filterPoint = false;  // nearest-neighbour sampling (pixel art)
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    void Paint() const;  // runs a pending painter

    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    mutable std::function<void(Texture&)> painter_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

class TextureLibrary {
public:
    void Set(TexturePtr texture);  // keyed by texture->name()
    void Remove(const std::string& name);
    TexturePtr Find(const std::string& name) const;
    void Clear() { textures_.clear(); }
    const std::unordered_map<std::string, TexturePtr>& all() const { return textures_; }

private:
    std::unordered_map<std::string, TexturePtr> textures_;
};

} // namespace eng
