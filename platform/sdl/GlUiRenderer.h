#pragma once
// GlUiRenderer — draws the UI draw list (engine/ui/UIDrawList.h) on top of
// the scene, in window pixels: images (plain, sprite, horizontal, vertical
// and radial fills) and text from the glyph atlas, batched by texture.
//
//   plat::GlUiRenderer ui;
//   if (!ui.Init(fontPath, &error)) ...
//   ui.Draw(world, graphics, textures, windowWidth, windowHeight);
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/ui/Text.h"
#include "platform/headless/Host.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlyphAtlas.h"

namespace eng {
class World;
struct UIDrawItem;
} // namespace eng

namespace plat {

// One laid-out glyph, in window pixels (top-left origin).
struct PlacedGlyph {
    float x = 0, y = 0, w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    eng::Color color;
    bool italic = false;
};

class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    bool Init(const std::string& fontPath, std::string* error);

    void Draw(eng::World& world, const eng::Graphics& graphics, GlTextureCache& textures, int windowWidth,
              int windowHeight);
    int lastQuadCount() const { return quads_; }

    // For the layout check: record every text's layout in the next Draw
    // calls, or leave the texts out of them (to read what is behind them).
    bool recordTexts = false;
    bool skipTexts = false;
    std::vector<TextLayoutRecord> records;

    // Lays out runs inside a window-pixel rect (x, y top-left, w, h) with
    // `pixelScale` window pixels per reference pixel.
    std::vector<PlacedGlyph> LayoutText(const std::vector<eng::TextRun>& runs, float alpha, float x, float y, float w,
                                        float h, float pixelScale, eng::TextAnchor anchor, bool wrap,
                                        float lineSpacing);
    GlyphAtlas& atlas() { return atlas_; }
    // Whether the last LayoutText broke a line inside a word (no space to break at).
    bool lastBrokeWord() const { return brokeWord_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const eng::Color& c,
              float skew = 0.0f);
    void Use(GLuint texture, int mode);
    void Flush();
    void DrawImage(const eng::UIDrawItem& item, const eng::Graphics& graphics, GlTextureCache& textures,
                   const struct CanvasMap& map);
    void DrawText(const eng::UIDrawItem& item, const struct CanvasMap& map);

    GlProgram programs_[2];  // by mode: 0 an image, 1 glyphs
    GlyphAtlas atlas_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    int mode_ = 0;
    int quads_ = 0;
    bool brokeWord_ = false;
    std::vector<int> lastPixels_;
    std::vector<bool> lastBold_;
};

} // namespace plat
