#pragma once
// GlyphAtlas — SDL_ttf glyphs rasterised on demand into one GL texture.
//
//   plat::GlyphAtlas atlas;
//   if (!atlas.Open(fontPath, &error)) ...
//   const plat::Glyph& g = atlas.Get(U'Ж', 24, /*bold*/ false);
//   // draw a quad of g.width x g.height at (penX + g.offsetX, lineTop) with g.u0..v1
//   penX += g.advance;
//
// Each glyph is stored as a cell as tall as the font's line (ascent to
// descent), so placing a glyph needs only the pen position and the top of
// the line. Sizes are whole pixels; every (character, size, bold) triple is
// rasterised once. The texture is single-channel coverage (GL_R8). When the
// atlas is full it is cleared and Generation() grows: a caller that batches
// quads must flush before using glyphs fetched after a change.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace plat {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;  // cell size in pixels
    int offsetX = 0;            // where the cell starts relative to the pen
    int advance = 0;            // pen movement
    bool empty = true;          // nothing to draw (space, missing glyph)
};

struct FontMetrics {
    int ascent = 0;
    int height = 0;    // ascent + descent
    int lineSkip = 0;  // baseline to baseline
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the font file (TTF_Init must have run) and makes the texture.
    bool Open(const std::string& fontPath, std::string* error);

    const Glyph& Get(char32_t ch, int pixelSize, bool bold);
    FontMetrics Metrics(int pixelSize, bool bold);
    int Kerning(char32_t previous, char32_t ch, int pixelSize, bool bold);
    bool HasGlyph(char32_t ch);

    GLuint Texture() const { return texture_; }
    int Generation() const { return generation_; }

private:
    TTF_Font* Font(int pixelSize, bool bold);
    void Reset();
    bool Place(int w, int h, int& x, int& y);

    std::string path_;
    GLuint texture_ = 0;
    std::map<int, TTF_Font*> fonts_;  // key: pixel size * 2 + bold
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
};

} // namespace plat
