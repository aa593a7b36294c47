/*
 * Rasterises characters through SDL_ttf the first time they are asked for and keeps their coverage
 * in one shared GL texture. Get drives the path: it looks the character up, and on a miss takes a
 * font from Font, renders the glyph, reserves a cell with Place and uploads the alpha values
 * there. When no room is left, Reset forgets the cells and packing starts again at the top left.
 * Open has to succeed first, since it sets the font path and creates the texture; it, Get and the
 * destructor make GL calls and need the context current.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace plat {
namespace {

constexpr int kPadding = 1;  // keeps bilinear filtering from bleeding between cells

// Packs the triple into one integer: bold in bit 0, size from bit 1, character from bit 20, so the
// fields stay apart for sizes below 2^19. 'A' (65) at 24 pixels, regular, gives 65 * 2^20 + 48.
std::uint64_t Key(char32_t ch, int pixelSize, bool bold) {
    return (static_cast<std::uint64_t>(ch) << 20) | (static_cast<std::uint64_t>(pixelSize) << 1) |
           (bold ? 1u : 0u);
}

} // namespace

GlyphAtlas::~GlyphAtlas() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlyphAtlas::Open(const std::string& fontPath, std::string* error) {
    path_ = fontPath;
    // Size 16 regular doubles as the test that the file can be opened. It stays in fonts_, and
    // HasGlyph uses the same entry.
    if (!Font(16, false)) {
        if (error) *error = "cannot open font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A null pointer would leave the texels undefined; zeros make untouched ones read as no
    // coverage.
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Bold is set on the font object itself, so each style needs its own entry: size 24 is key 48
// regular and 49 bold. A failed open is not stored, so the next call tries again.
TTF_Font* GlyphAtlas::Font(int pixelSize, bool bold) {
    int key = pixelSize * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font) return nullptr;
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

FontMetrics GlyphAtlas::Metrics(int pixelSize, bool bold) {
    FontMetrics m;
    if (TTF_Font* font = Font(pixelSize, bold)) {
        m.ascent = TTF_FontAscent(font);
        m.height = TTF_FontHeight(font);
        m.lineSkip = TTF_FontLineSkip(font);
    }
    return m;
}

int GlyphAtlas::Kerning(char32_t previous, char32_t ch, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    // A previous character of 0 stands for "none", as at the start of a line.
    if (!font || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, previous, ch);
}

bool GlyphAtlas::HasGlyph(char32_t ch) {
    TTF_Font* font = Font(16, false);
    return font && TTF_GlyphIsProvided32(font, ch) != 0;
}

// The texels are left as they are, and later uploads overwrite them. Clearing the map also
// destroys the Glyph objects, so references returned by Get end here.
void GlyphAtlas::Reset() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

// Fills rows ("shelves") from left to right, each as tall as its tallest cell. With shelfX_ at
// 2030, a cell 20 wide would end at 2051 with padding, past 2048, so it opens a new shelf below.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kSize || h + kPadding > kSize) return false;
    if (shelfX_ + w + kPadding > kSize) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Glyph& GlyphAtlas::Get(char32_t ch, int pixelSize, bool bold) {
    const std::uint64_t key = Key(ch, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph glyph;
    TTF_Font* font = Font(pixelSize, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        glyph.advance = advance;
        SDL_Surface* rendered =
            (ch == U' ' || ch == U'\t') ? nullptr : TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
        SDL_Surface* argb = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (argb && argb->w > 0 && argb->h > 0) {
            int x = 0, y = 0;
            if (!Place(argb->w, argb->h, x, y)) {
                // This glyph enters the map only at the end of Get, so the clearing here does not
                // remove it.
                Reset();
                Place(argb->w, argb->h, x, y);
            }
            std::vector<std::uint8_t> alpha(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
            SDL_LockSurface(argb);
            for (int row = 0; row < argb->h; ++row) {
                // The surface may pad its rows, so each row is found by the pitch in bytes and not
                // by width * 4.
                const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                         row * argb->pitch);
                for (int col = 0; col < argb->w; ++col)
                    alpha[static_cast<std::size_t>(row * argb->w + col)] = static_cast<std::uint8_t>(src[col] >> 24);
            }
            SDL_UnlockSurface(argb);
            glBindTexture(GL_TEXTURE_2D, texture_);
            // Coverage rows are tightly packed. With GL's default alignment of 4, a 13-pixel row
            // would be read as 16 bytes and the glyph would come out sheared.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, argb->w, argb->h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
            glyph.width = argb->w;
            glyph.height = argb->h;
            // SDL_ttf starts the rendered box at the glyph's left bearing
            // when that is negative; otherwise at the pen.
            glyph.offsetX = std::min(0, minx);
            glyph.u0 = static_cast<float>(x) / kSize;
            glyph.v0 = static_cast<float>(y) / kSize;
            glyph.u1 = static_cast<float>(x + argb->w) / kSize;
            glyph.v1 = static_cast<float>(y + argb->h) / kSize;
            glyph.empty = false;
        }
        if (argb) SDL_FreeSurface(argb);
        if (rendered) SDL_FreeSurface(rendered);
    }
    // Blank and missing glyphs are stored too, with empty still true, so they are not rasterised
    // again on every request.
    return glyphs_.emplace(key, glyph).first->second;
}

} // namespace plat
