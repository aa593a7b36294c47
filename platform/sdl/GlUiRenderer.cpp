/*
 * Turns the UI draw list of a world into textured triangles in window pixels and draws them over
 * the bound framebuffer. Draw sets the GL state and hands items to DrawImage or DrawText, which
 * append to one shared vertex batch. The batch holds one texture and one program at a time, so Use
 * and a change of clip rectangle flush it first, which keeps the items in list order. Text goes
 * through LayoutText, which breaks lines and places glyphs from the atlas. Init has to succeed
 * before the first Draw.
 */
#include "platform/sdl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"
#include "platform/sdl/GlShaders.h"

namespace plat {

// Canvas pixels (origin bottom-left, y up) → window pixels (top-left, y down).
struct CanvasMap {
    // Must be set before ToWindow, which dereferences it; Draw skips list entries without a
    // canvas.
    const eng::Canvas* canvas = nullptr;
    // Multiplies font sizes only; positions get their scaling from CanvasToScreen.
    float scale = 1.0f;
    eng::Vec2 ToWindow(eng::Vec2 p) const { return canvas->CanvasToScreen(p); }
};

namespace {

// Decodes one UTF-8 sequence at s[i], advancing i; U+FFFD for a broken one.
char32_t NextCodepoint(const std::string& s, std::size_t& i) {
    // Unsigned, so that bytes from 0x80 up compare as 128..255 and not as negative numbers. The
    // caller guarantees i < s.size().
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; 0x80..0xBF can't lead, and gives -1.
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: E2 82 AC has extra = 2, so 0xE2 & 0x0F = 2, then 0x82,
    // then 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that broke the sequence, so the next call decodes it as a start of
        // its own.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// One code point with its run's style. The runs are flattened into a list of these, so that a line
// can break or continue across runs.
struct StyledChar {
    char32_t cp;
    eng::Color color;
    int px;
    bool bold;
    bool italic;
};

// The point where a ray from the centre of r at `angle` (radians, canvas
// space, y up) leaves the rect.
eng::Vec2 RayToRectEdge(const eng::Rect& r, float angle) {
    const eng::Vec2 c = r.center();
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // The distance to the nearer of the vertical and the horizontal side. In a 200 x 100 rect at
    // 45 degrees the sides are 141 and 70.7 away, so the ray leaves at (50, 50) from the centre.
    // An axis the ray hardly moves along is left out, to avoid dividing by almost zero.
    float t = 1e30f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hx / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hy / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

// The GL context has to be current still when this runs.
GlUiRenderer::~GlUiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// The index in programs_ is the mode given to Use: 0 multiplies an image's RGBA, 1 takes the red
// channel as coverage.
bool GlUiRenderer::Init(const std::string& fontPath, std::string* error) {
    if (!programs_[0].Build("UI", glsl::kUiVertex, glsl::UiFragment(false), error)) return false;
    if (!programs_[1].Build("UI/glyph", glsl::kUiVertex, glsl::UiFragment(true), error)) return false;
    if (!atlas_.Open(fontPath, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Bound before the attribute pointers, because each of them records the buffer bound at its
    // call. The binding itself isn't part of the vertex array, so Draw binds the buffer again for
    // the uploads.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Call before adding vertices: those already batched belong to the old texture and mode and are
// drawn first.
void GlUiRenderer::Use(GLuint texture, int mode) {
    if (texture == texture_ && mode == mode_) return;
    Flush();
    texture_ = texture;
    mode_ = mode;
}

// Draws the batch under the GL state of this moment, so a state change that must not touch batched
// vertices has to come after it. Relies on Draw having bound the vertex array and buffer.
void GlUiRenderer::Flush() {
    if (vertices_.empty()) return;
    programs_[mode_ == 1 ? 1 : 0].Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Gives the buffer new storage each time, so the driver needn't wait for an earlier draw that
    // still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void GlUiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        const eng::Color& c, float skew) {
    // (x0, y0) top-left, (x1, y1) bottom-right in window pixels; skew shifts the top edge right.
    // A clear one (a touch area over the screen) would blend nothing into every pixel it covers.
    if (c.a <= 0.0f) return;
    const Vertex tl{x0 + skew, y0, u0, v0, c.r, c.g, c.b, c.a}, tr{x1 + skew, y0, u1, v0, c.r, c.g, c.b, c.a};
    const Vertex bl{x0, y1, u0, v1, c.r, c.g, c.b, c.a}, br{x1, y1, u1, v1, c.r, c.g, c.b, c.a};
    // The winding doesn't matter, as Draw turns face culling off.
    vertices_.insert(vertices_.end(), {tl, bl, br, tl, br, tr});
    ++quads_;
}

void GlUiRenderer::DrawImage(const eng::UIDrawItem& item, const eng::Graphics& graphics, GlTextureCache& textures,
                             const CanvasMap& map) {
    const eng::Image& image = *item.image;
    eng::Rect r = item.rect;
    // Shrinks the rect about its centre to the texture's proportions: a square texture in 200 x
    // 100 gives 100 x 100, moved 50 to the right. Fills and texture coordinates below work on the
    // shrunk rect.
    if (image.preserveAspect && !image.sprite.empty()) {
        if (eng::TexturePtr t = graphics.textures.Find(image.sprite); t && t->height() > 0 && r.height > 0) {
            const float aspect = static_cast<float>(t->width()) / static_cast<float>(t->height());
            const eng::Vec2 c = r.center();
            if (r.width / r.height > aspect) r.width = r.height * aspect;
            else r.height = r.width / aspect;
            r.x = c.x - r.width * 0.5f;
            r.y = c.y - r.height * 0.5f;
        }
    }
    Use(textures.Get(graphics.textures, image.sprite), 0);
    const float fill = image.fillAmount;
    if (fill <= 0.0f) return;
    // Texture rows run top to bottom, so v = 0 is the top of the picture.
    auto emit = [&](const eng::Rect& part) {
        // Coordinates follow the part's place in the whole rect, so a partial fill crops the
        // picture instead of squeezing it. The lower limit on the divisor covers a rect of no
        // size.
        const float u0 = (part.x - r.x) / std::max(r.width, 1e-6f), u1 = (part.xMax() - r.x) / std::max(r.width, 1e-6f);
        const float vTop = 1.0f - (part.yMax() - r.y) / std::max(r.height, 1e-6f);
        const float vBottom = 1.0f - (part.y - r.y) / std::max(r.height, 1e-6f);
        // The canvas's y runs up, so the window's top-left corner comes from yMax.
        const eng::Vec2 a = map.ToWindow({part.x, part.yMax()}), b = map.ToWindow({part.xMax(), part.y});
        Quad(a.x, a.y, b.x, b.y, u0, vTop, u1, vBottom, item.color);
    };
    if (fill >= 1.0f) return emit(r);
    switch (image.fillMethod) {
        case eng::Image::FillMethod::Horizontal: {
            eng::Rect part = r;
            part.width = r.width * fill;
            // Origin 1 fills from the right, other values from the left: 100 wide at 0.3 then
            // covers 70..100, with u from 0.7 to 1.
            if (image.fillOrigin == 1) part.x = r.xMax() - part.width;
            return emit(part);
        }
        case eng::Image::FillMethod::Vertical: {
            eng::Rect part = r;
            part.height = r.height * fill;
            // Origin 1 hangs the part from the top edge; otherwise it grows from the bottom.
            if (image.fillOrigin == 1) part.y = r.yMax() - part.height;
            return emit(part);
        }
        case eng::Image::FillMethod::Radial360: {
            // A fan from the centre over fill × 360°, starting at the origin side
            // (0 bottom, 1 right, 2 top, 3 left). Points on the rect's edge at
            // the sweep's ends and at every corner inside it make it exact.
            static const float kStart[4] = {-0.5f * eng::kPi, 0.0f, 0.5f * eng::kPi, eng::kPi};
            const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
            const float dir = image.fillClockwise ? -1.0f : 1.0f;  // y up: clockwise decreases the angle
            const float sweep = fill * 2.0f * eng::kPi;
            // Distances in radians along the sweep, not angles: start + dir * step gives the
            // angle.
            std::vector<float> steps = {0.0f, sweep};
            const eng::Vec2 c = r.center();
            const eng::Vec2 corners[4] = {{r.xMax(), r.yMax()}, {r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}};
            for (const eng::Vec2& k : corners) {
                float a = std::atan2(k.y - c.y, k.x - c.x);
                // The corner's distance from the start in the sweep's direction, in 0..2 pi. The
                // difference lies within 2 pi either way, and fmod keeps its argument's sign, so 4
                // pi is added first. In a square, clockwise from the bottom, the bottom-left
                // corner is at (-135 + 90) * -1 = 45 degrees; a fill of 0.25 sweeps 90, so it
                // becomes a step.
                float along = std::fmod((a - start) * dir + 4.0f * eng::kPi, 2.0f * eng::kPi);
                // Strict at both ends: a corner there coincides with a step already present and
                // would add a triangle of no area.
                if (along > 0.0f && along < sweep) steps.push_back(along);
            }
            // The corners were visited in a fixed order, which needn't be the sweep's.
            std::sort(steps.begin(), steps.end());
            const eng::Vec2 wc = map.ToWindow(c);
            auto uvOf = [&](eng::Vec2 p) {
                return eng::Vec2((p.x - r.x) / std::max(r.width, 1e-6f), 1.0f - (p.y - r.y) / std::max(r.height, 1e-6f));
            };
            const eng::Vec2 uc = uvOf(c);
            const eng::Color& col = item.color;
            for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
                const eng::Vec2 p = RayToRectEdge(r, start + dir * steps[i]);
                const eng::Vec2 q = RayToRectEdge(r, start + dir * steps[i + 1]);
                const eng::Vec2 wp = map.ToWindow(p), wq = map.ToWindow(q), up = uvOf(p), uq = uvOf(q);
                vertices_.push_back({wc.x, wc.y, uc.x, uc.y, col.r, col.g, col.b, col.a});
                vertices_.push_back({wp.x, wp.y, up.x, up.y, col.r, col.g, col.b, col.a});
                vertices_.push_back({wq.x, wq.y, uq.x, uq.y, col.r, col.g, col.b, col.a});
            }
            // The whole fan counts as one; its vertices bypass Quad, which would have counted
            // them.
            ++quads_;
            return;
        }
    }
}

// Works in window pixels with y down: flattens the runs, breaks them into lines, then places the
// lines in the box by anchor. It also sets brokeWord_, lastPixels_ and lastBold_, which DrawText
// reads for its record. Text too large for the box isn't cut.
std::vector<PlacedGlyph> GlUiRenderer::LayoutText(const std::vector<eng::TextRun>& runs, float alpha, float x, float y,
                                                  float w, float h, float pixelScale, eng::TextAnchor anchor,
                                                  bool wrap, float lineSpacing) {
    std::vector<StyledChar> chars;
    for (const eng::TextRun& run : runs) {
        // Rounded to whole pixels, as the atlas is asked by integer size: 14 at a scale of 1.25 is
        // 17.5 and becomes 18.
        const int px = std::clamp(static_cast<int>(std::lround(run.fontSize * pixelScale)), 4, 256);
        eng::Color c = run.color;
        c.a *= alpha;
        for (std::size_t i = 0; i < run.text.size();) chars.push_back({NextCodepoint(run.text, i), c, px, run.bold, run.italic});
    }

    struct Line {
        std::size_t begin = 0, end = 0;  // chars [begin, end)
        float width = 0;
        int height = 0, ascent = 0;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](std::size_t i) {
        const StyledChar& c = chars[i];
        // Kerning is looked up for one size and weight, so a pair that differs in either gets
        // none.
        int kern = (i > 0 && chars[i - 1].px == c.px && chars[i - 1].bold == c.bold)
                       ? atlas_.Kerning(chars[i - 1].cp, c.cp, c.px, c.bold)
                       : 0;
        return static_cast<float>(atlas_.Get(c.cp, c.px, c.bold).advance + kern);
    };
    auto finish = [&](std::size_t begin, std::size_t end) {
        Line line{begin, end, 0, 0, 0};
        for (std::size_t i = begin; i < end; ++i) {
            if (chars[i].cp == U'\n') continue;
            line.width += advanceOf(i);
        }
        // Looks at one character even when the line is empty, so a blank line takes its height
        // from its own newline.
        for (std::size_t i = begin; i < std::max(end, begin + 1) && i < chars.size(); ++i) {
            FontMetrics m = atlas_.Metrics(chars[i].px, chars[i].bold);
            line.height = std::max(line.height, m.lineSkip);
            line.ascent = std::max(line.ascent, m.ascent);
        }
        if (line.height == 0 && !chars.empty()) {  // an empty line keeps the previous size
            FontMetrics m = atlas_.Metrics(chars[std::min(begin, chars.size() - 1)].px, false);
            line.height = m.lineSkip;
            line.ascent = m.ascent;
        }
        lines.push_back(line);
    };
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    float pen = 0;
    brokeWord_ = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == U'\n') {
            finish(lineStart, i);
            lineStart = i + 1;
            lastSpace = std::string::npos;
            pen = 0;
            continue;
        }
        const float adv = advanceOf(i);
        // A space never starts a new line, it may hang over the edge. Requiring i > lineStart puts
        // at least one character on every line, so a box narrower than a glyph still makes
        // progress.
        if (wrap && pen + adv > w && i > lineStart && chars[i].cp != U' ') {
            // Break at the last space of the line, or before this character.
            std::size_t breakAt = lastSpace != std::string::npos ? lastSpace : i;
            // Breaking after a hyphen doesn't count as breaking a word.
            if (lastSpace == std::string::npos && chars[i - 1].cp != U'-') brokeWord_ = true;
            finish(lineStart, breakAt);
            // The space at the break belongs to neither line.
            lineStart = (lastSpace != std::string::npos) ? lastSpace + 1 : i;
            lastSpace = std::string::npos;
            pen = 0;
            // Measures again what moves down with the word. With advances of 10 and a width of 45,
            // "ab cd" overflows at d; the new line starts at c and the pen at 10.
            for (std::size_t k = lineStart; k < i; ++k) pen += advanceOf(k);
        }
        if (chars[i].cp == U' ') lastSpace = i;
        pen += adv;
    }
    // A final newline adds no empty line after it, while an empty text still yields one line, of
    // no height.
    if (lineStart < chars.size() || lines.empty()) finish(lineStart, chars.size());

    float total = 0;
    for (const Line& l : lines) total += static_cast<float>(l.height) * lineSpacing;
    // Anchors count row by row from the top left: 5 is column 2, row 1, the right edge at
    // mid-height.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float top = y;
    // Goes above the box when the text is taller: 60 in a box of 40 starts 10 pixels higher.
    if (row == 1) top = y + (h - total) * 0.5f;
    else if (row == 2) top = y + h - total;

    std::vector<PlacedGlyph> placed;
    lastPixels_.clear();
    lastBold_.clear();
    float lineTop = std::round(top);
    for (const Line& l : lines) {
        // Trailing spaces don't count when centring or right-aligning.
        float width = l.width;
        for (std::size_t k = l.end; k > l.begin && chars[k - 1].cp == U' ';) width -= advanceOf(--k);
        float penX = x;
        if (column == 1) penX = x + (w - width) * 0.5f;
        else if (column == 2) penX = x + w - width;
        penX = std::round(penX);
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const StyledChar& c = chars[i];
            if (c.cp == U'\n') continue;
            const float adv = advanceOf(i);
            const Glyph& g = atlas_.Get(c.cp, c.px, c.bold);
            if (!g.empty) {
                const FontMetrics m = atlas_.Metrics(c.px, c.bold);
                // Puts mixed sizes on one baseline: with a line ascent of 30, a run with an ascent
                // of 18 starts 12 pixels lower.
                const float cellTop = lineTop + static_cast<float>(l.ascent - m.ascent);
                placed.push_back({penX + static_cast<float>(g.offsetX), cellTop, static_cast<float>(g.width),
                                  static_cast<float>(g.height), g.u0, g.v0, g.u1, g.v1, c.color, c.italic});
                // Kept in step with placed, one entry per drawn glyph, so the same index fits
                // both.
                lastPixels_.push_back(c.px);
                lastBold_.push_back(c.bold);
            }
            penX += adv;
        }
        lineTop += std::round(static_cast<float>(l.height) * lineSpacing);
    }
    return placed;
}

void GlUiRenderer::DrawText(const eng::UIDrawItem& item, const CanvasMap& map) {
    const eng::Text& text = *item.text;
    const eng::Rect& r = item.rect;
    const eng::Vec2 tl = map.ToWindow({r.x, r.yMax()}), br = map.ToWindow({r.xMax(), r.y});
    const int generation = atlas_.Generation();
    std::vector<PlacedGlyph> glyphs = LayoutText(text.runs(), item.color.a, tl.x, tl.y, br.x - tl.x, br.y - tl.y,
                                                 map.scale * item.scale, text.alignment, text.wrap, text.lineSpacing);
    if (atlas_.Generation() != generation) {
        // The atlas was refilled while laying out: earlier batches and the
        // first glyphs point at stale cells. Draw what is batched and lay out again.
        Flush();
        glyphs = LayoutText(text.runs(), item.color.a, tl.x, tl.y, br.x - tl.x, br.y - tl.y, map.scale * item.scale,
                            text.alignment, text.wrap, text.lineSpacing);
    }
    // Comes before the skipTexts return, so layouts are recorded even when the text isn't drawn.
    if (recordTexts) {
        TextLayoutRecord rec;
        rec.object = item.object;
        rec.x = tl.x;
        rec.y = tl.y;
        rec.w = br.x - tl.x;
        rec.h = br.y - tl.y;
        if (item.clipped) {
            const eng::Vec2 a = map.ToWindow({item.clip.x, item.clip.yMax()});
            const eng::Vec2 b = map.ToWindow({item.clip.xMax(), item.clip.y});
            rec.clipped = true;
            rec.clipX = a.x;
            rec.clipY = a.y;
            rec.clipW = b.x - a.x;
            rec.clipH = b.y - a.y;
        }
        rec.brokeWord = brokeWord_;
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            rec.glyphs.push_back({glyphs[i].x, glyphs[i].y, glyphs[i].w, glyphs[i].h, glyphs[i].color,
                                  i < lastPixels_.size() ? lastPixels_[i] : 0, i < lastBold_.size() && lastBold_[i]});
        records.push_back(std::move(rec));
    }
    if (skipTexts) return;
    Use(atlas_.Texture(), 1);
    // Italics use the upright cell with its top edge pushed right by a fifth of the height, 4
    // pixels for 20.
    for (const PlacedGlyph& g : glyphs)
        Quad(g.x, g.y, g.x + g.w, g.y + g.h, g.u0, g.v0, g.u1, g.v1, g.color, g.italic ? g.h * 0.2f : 0.0f);
}

// Leaves depth test, culling, blending and scissor off and depth writes on; a caller that needs
// the first two turns them on again. With no canvases the GL state isn't touched.
void GlUiRenderer::Draw(eng::World& world, const eng::Graphics& graphics, GlTextureCache& textures, int windowWidth,
                        int windowHeight) {
    quads_ = 0;
    records.clear();
    std::vector<eng::UICanvasDraw> canvases = eng::BuildUIDrawList(world);
    if (canvases.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up: 0.5 over an opaque pixel
    // stays 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, windowWidth, windowHeight);
    for (GlProgram& p : programs_) {
        p.Use();
        // Uniforms stay with their program, so setting them once here serves every flush of this
        // call.
        p.Set("uScreen", glm::vec2(windowWidth, windowHeight));
        p.Set("uTexture", 0);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    texture_ = 0;
    // Matches neither mode, so the first Use takes its values whatever the texture.
    mode_ = -1;
    bool scissor = false;
    eng::Rect scissorRect;
    for (const eng::UICanvasDraw& canvas : canvases) {
        if (!canvas.canvas) continue;
        CanvasMap map{canvas.canvas, canvas.scaleFactor};
        for (const eng::UIDrawItem& item : canvas.items) {
            // Consecutive items with the same clip share a batch; a change flushes, since the
            // scissor applies at draw time.
            if (item.clipped != scissor || (item.clipped && !(item.clip == scissorRect))) {
                Flush();
                scissor = item.clipped;
                scissorRect = item.clip;
                if (scissor) {
                    const eng::Vec2 a = map.ToWindow({item.clip.x, item.clip.yMax()});
                    const eng::Vec2 b = map.ToWindow({item.clip.xMax(), item.clip.y});
                    glEnable(GL_SCISSOR_TEST);
                    // The scissor box starts at its bottom-left with y up: in a window 720 high, a
                    // clip from 100 to 300 down gives y 420 and height 200.
                    glScissor(static_cast<GLint>(std::floor(a.x)), static_cast<GLint>(std::floor(windowHeight - b.y)),
                              static_cast<GLsizei>(std::ceil(b.x - a.x)), static_cast<GLsizei>(std::ceil(b.y - a.y)));
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            if (item.image) DrawImage(item, graphics, textures, map);
            else if (item.text) DrawText(item, map);
        }
    }
    // Has to come before the scissor is turned off, as the last batch may be clipped.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace plat
