/*
 * Checks the screen as it stands in three passes and gathers what they find in one JSON array.
 * LayoutReport gets a probe from the host, which holds the laid-out glyphs and the frame behind
 * them, and hands it to the text pass; the touch and image passes read the live world instead. The
 * passes share the window stack, through which InFront drops widgets that lie behind another
 * window, and each counts what it judged. The probe and the passes describe the same screen only
 * if no frame runs between them.
 */
#include "app/LayoutDump.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/WindowStack.h"
#include "platform/headless/Host.h"

namespace app {
namespace {

// How far a glyph cell may pass its box before it counts: a pixel sideways
// (rounding of the pen), and the font's own leading up and down.
constexpr float kSideSlack = 1.5f;
// At a font size of 20 this allows 3.6 px above and below the box.
constexpr float kLeadingSlack = 0.18f;  // of the font size
// The share of a text's pixels allowed below the contrast bar (stray
// background detail under a glyph is not what a reader sees).
constexpr double kContrastPercentile = 0.2;

// Undoes the sRGB curve for one component in 0..1, since luminance adds up only in linear light:
// 0.5 becomes about 0.214.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights sum to 1, so white gives 1 and black 0.
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }

std::string Round1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
// Clamping before the scaling keeps each channel to two digits; 0.5 scales to 127.5 and rounds to
// 80 in hex.
std::string Hex(double r, double g, double b) {
    char buf[16];
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return buf;
}

// The window a widget belongs to: its nearest registered ancestor.
const eng::GameObject* WindowOf(const eng::WindowStack* stack, const eng::GameObject* object) {
    // The walk starts at the object itself, so a window's own root belongs to that window. Null
    // means either no stack or no registered ancestor.
    if (!stack) return nullptr;
    for (const eng::Transform* t = object->transform(); t; t = t->parent())
        if (stack->Registered(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Whether the widget is in front: in the top window, or in no window (or a
// non-modal one) while no modal window is open.
bool InFront(const eng::WindowStack* stack, const eng::GameObject* object) {
    if (!stack) return true;
    const eng::GameObject* window = WindowOf(stack, object);
    // The top window passes even while it is modal. Past this line an open modal window rules out
    // everything else, including widgets in no window.
    if (window && window == stack->Top()) return true;
    return !stack->ModalOpen() && (!window || stack->IsOpen(window));
}

struct Touchable {
    eng::GameObject* object;
    eng::Rect area;  // canvas pixels, clipped by masks
    std::string path;
};

// One pixel of tolerance keeps rounding from breaking containment: an inner left edge at 9.5 still
// counts as inside an outer one at 10.
bool Contains(const eng::Rect& outer, const eng::Rect& inner) {
    constexpr float e = 1.0f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

// Yields an array in the order x, y, width, height, each rounded to a whole pixel.
nlohmann::json RectJson(const eng::Rect& r) {
    return {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)};
}

// Works in two passes: the first keeps the widgets that take a touch at their centre, the second
// compares those in pairs. A covered widget is therefore reported once and not again as an
// overlap.
void CheckTouchables(eng::World& world, eng::EventSystem& es, const eng::WindowStack* stack, nlohmann::json& findings,
                     int& checked) {
    std::vector<Touchable> live;
    for (eng::Selectable* s : world.FindObjectsOfType<eng::Selectable>()) {
        eng::GameObject* go = s->gameObject();
        if (!s->isActiveAndEnabled() || !s->IsInteractable() || !eng::EventSystem::IsVisible(go)) continue;
        auto* rt = go->transform()->asRect();
        eng::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
        if (!canvas) continue;
        // The area shrinks to the part in sight before its centre is probed. A button 100 px wide
        // with only its left 40 px showing is probed 20 px from its left edge, not at 50, which is
        // hidden.
        eng::Rect area = rt->worldRect();
        eng::Rect clip;
        if (eng::RectMask2D::ClipRectOf(go, clip)) area = area.Intersect(clip);
        area = area.Intersect(eng::Rect{0, 0, canvas->size().x, canvas->size().y});
        if (area.width < 1.0f || area.height < 1.0f) continue;  // scrolled or paged out of sight
        if (!InFront(stack, go)) continue;
        ++checked;
        const std::string path = eng::EventSystem::PathOf(go);
        eng::GameObject* hit = es.Raycast(area.center());
        // The hit may land on a child, such as a label, or on an ancestor of the widget; only an
        // object from another branch counts as covering it.
        const bool onIt = hit && (hit->transform()->IsChildOf(go->transform()) || go->transform()->IsChildOf(hit->transform()));
        if (!onIt) {
            findings.push_back({{"kind", "covered"}, {"path", path},
                                {"figure", hit ? "covered by " + eng::EventSystem::PathOf(hit) : "takes no touch at its centre"},
                                {"rect", RectJson(area)}});
            continue;
        }
        live.push_back({go, area, path});
    }
    // Starting j after i visits each pair once and never pairs a widget with itself.
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const Touchable& a = live[i];
            const Touchable& b = live[j];
            const eng::Rect both = a.area.Intersect(b.area);
            // Neighbours that share an edge, or less than a pixel, are not an overlap.
            if (both.width < 1.0f || both.height < 1.0f) continue;
            // A small control lying wholly on a larger one is accepted as nesting, even when the
            // two are unrelated in the hierarchy; only partial overlaps go on.
            if (Contains(a.area, b.area) || Contains(b.area, a.area)) continue;
            if (a.object->transform()->IsChildOf(b.object->transform()) ||
                b.object->transform()->IsChildOf(a.object->transform()))
                continue;
            findings.push_back({{"kind", "overlap"}, {"path", a.path}, {"other", b.path},
                                {"figure", "overlap " + std::to_string(std::lround(both.width)) + "x" +
                                               std::to_string(std::lround(both.height)) + " px"},
                                {"rect", RectJson(a.area)}, {"otherRect", RectJson(b.area)}});
        }
}

// Walks the draw list rather than the objects, so it judges what is up for drawing. Plain rects
// raise the count too, though only those named an icon can yield a finding.
void CheckImages(eng::World& world, const eng::WindowStack* stack, nlohmann::json& findings, int& checked) {
    const eng::TextureLibrary& textures = eng::Services::graphics().textures;
    for (const eng::UICanvasDraw& canvas : eng::BuildUIDrawList(world)) {
        const eng::Rect screen{0, 0, canvas.size.x, canvas.size.y};
        for (const eng::UIDrawItem& item : canvas.items) {
            if (!item.image || item.color.a < 0.3f || !InFront(stack, item.object)) continue;
            eng::Rect shown = item.rect.Intersect(screen);
            if (item.clipped) shown = shown.Intersect(item.clip);
            if (shown.width < 1.0f || shown.height < 1.0f) continue;
            ++checked;
            const eng::Image& image = *item.image;
            std::string figure;
            if (!image.sprite.empty()) {
                if (!textures.Find(image.sprite)) figure = "the picture '" + image.sprite + "' does not exist";
            } else {
                // Plain rects are panels, bars and drawn shapes; one named an
                // icon stands where a picture belongs.
                std::string name = item.object->name;
                // The lambda takes unsigned char because std::tolower is undefined for negative
                // values, which a plain char may hold for non-ASCII names.
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                if (name.find("icon") != std::string::npos)
                    figure = "a blank " + std::to_string(std::lround(item.rect.width)) + "x" +
                             std::to_string(std::lround(item.rect.height)) + " rect where an icon belongs";
            }
            // An empty figure means the image passed. The rect reported is the full one, not the
            // clipped part tested above.
            if (!figure.empty())
                findings.push_back({{"kind", "no-picture"}, {"path", eng::EventSystem::PathOf(item.object)},
                                    {"figure", figure}, {"rect", RectJson(item.rect)}});
        }
    }
}

// Judges one text at a time in the probe's pixels: first whether any of it can be seen, then its
// glyph bounds against box and window, then its contrast. One text can yield several findings.
void CheckTexts(const plat::LayoutProbe& probe, const eng::WindowStack* stack, nlohmann::json& findings, int& checked) {
    const float W = static_cast<float>(probe.width), H = static_cast<float>(probe.height);
    for (const plat::TextLayoutRecord& t : probe.texts) {
        if (t.glyphs.empty() || !t.object || !InFront(stack, t.object)) continue;
        float maxAlpha = 0;
        for (const plat::TextLayoutGlyph& g : t.glyphs) maxAlpha = std::max(maxAlpha, g.color.a);
        if (maxAlpha < 0.3f) continue;  // fading in or out
        // Off the screen (a page of a pager at rest beside the one shown), or
        // scrolled out of its list: nothing of it is seen.
        float vx0 = 0, vy0 = 0, vx1 = W, vy1 = H;
        // Narrows the view from the whole window to the clip. The same bounds later limit which
        // pixels the contrast check samples.
        if (t.clipped) {
            vx0 = std::max(vx0, t.clipX);
            vy0 = std::max(vy0, t.clipY);
            vx1 = std::min(vx1, t.clipX + t.clipW);
            vy1 = std::min(vy1, t.clipY + t.clipH);
        }
        if (t.x >= vx1 || t.x + t.w <= vx0 || t.y >= vy1 || t.y + t.h <= vy0) continue;
        ++checked;
        const std::string path = eng::EventSystem::PathOf(t.object);
        std::string shown;
        if (const auto* text = t.object->GetComponent<eng::Text>()) shown = text->plainText();
        auto add = [&](const char* kind, const std::string& figure) {
            findings.push_back({{"kind", kind}, {"path", path}, {"text", shown}, {"figure", figure}});
        };
        // The bounds start inside out so that the first glyph sets them; texts without glyphs were
        // skipped above. px ends as the largest glyph size and scales the leading slack.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        float px = 0;
        for (const plat::TextLayoutGlyph& g : t.glyphs) {
            x0 = std::min(x0, g.x);
            y0 = std::min(y0, g.y);
            x1 = std::max(x1, g.x + g.w);
            y1 = std::max(y1, g.y + g.h);
            px = std::max(px, static_cast<float>(g.pixels));
        }
        // A row half scrolled out of its list passes the edges as a matter of course, so overflow
        // and cut are judged only when the box lies within its clip, give or take a pixel.
        const bool insideClip = !t.clipped || (t.x >= t.clipX - 1 && t.y >= t.clipY - 1 &&
                                               t.x + t.w <= t.clipX + t.clipW + 1 && t.y + t.h <= t.clipY + t.clipH + 1);
        if (insideClip) {
            // The slack is taken off before reporting. With a box from 10 to 110 and glyphs
            // reaching 114, side is 4 - 1.5 = 2.5, reported as 3 px.
            const float side = std::max(t.x - x0, x1 - (t.x + t.w)) - kSideSlack;
            const float vertical = std::max(t.y - y0, y1 - (t.y + t.h)) - kLeadingSlack * px;
            if (side > 0 || vertical > 0)
                add("overflow", "past its " + std::to_string(std::lround(t.w)) + "x" + std::to_string(std::lround(t.h)) +
                                    " px box by " + std::to_string(std::lround(std::max(side, 0.0f))) + " px sideways, " +
                                    std::to_string(std::lround(std::max(vertical, 0.0f))) + " px up or down");
            // Each term is negative while that edge is inside the window, so the largest is the
            // worst overrun. At size 20 a cell starting at y = -3 gives -(-3 + 3.6) = -0.6 and is
            // not cut.
            const float cut = std::max({-x0, x1 - W, -(y0 + kLeadingSlack * px), y1 - kLeadingSlack * px - H});
            if (cut > kSideSlack) add("cut", "runs " + std::to_string(std::lround(cut)) + " px past the window's edge");
        }
        if (t.brokeWord) add("broken-word", "a line breaks inside a word");

        // Contrast against the frame drawn without the texts, pixel by pixel
        // under each glyph cell.
        std::vector<double> ratios;
        bool large = true;
        double sumFg[3] = {0, 0, 0}, sumBg[3] = {0, 0, 0};
        for (const plat::TextLayoutGlyph& g : t.glyphs) {
            // One glyph below the large size holds the whole text to the stricter bar.
            large = large && (g.pixels >= 24 || (g.bold && g.pixels >= 19));
            // Rounding outwards takes in partly covered pixels, and clamping to the frame keeps
            // the index below in range. A glyph outside the view gets an empty range and adds no
            // samples.
            const int gx0 = std::max(0, static_cast<int>(std::floor(std::max(g.x, vx0))));
            const int gy0 = std::max(0, static_cast<int>(std::floor(std::max(g.y, vy0))));
            const int gx1 = std::min(probe.width, static_cast<int>(std::ceil(std::min(g.x + g.w, vx1))));
            const int gy1 = std::min(probe.height, static_cast<int>(std::ceil(std::min(g.y + g.h, vy1))));
            for (int y = gy0; y < gy1; ++y)
                for (int x = gx0; x < gx1; ++x) {
                    // The frame is stored row by row with four bytes a pixel, so behind must hold
                    // width * height * 4 bytes.
                    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(probe.width) +
                                            static_cast<std::size_t>(x)) * 4;
                    const double br = probe.behind[at] / 255.0, bg = probe.behind[at + 1] / 255.0,
                                 bb = probe.behind[at + 2] / 255.0;
                    // Blends the glyph colour over the pixel behind it, so transparency lowers the
                    // contrast: white at alpha 0.5 on black scores about 5.3, not 21.
                    const double a = g.color.a;
                    const double fr = a * g.color.r + (1 - a) * br, fg = a * g.color.g + (1 - a) * bg,
                                 fb = a * g.color.b + (1 - a) * bb;
                    ratios.push_back(ContrastRatio(fr, fg, fb, br, bg, bb));
                    sumFg[0] += fr, sumFg[1] += fg, sumFg[2] += fb;
                    sumBg[0] += br, sumBg[1] += bg, sumBg[2] += bb;
                }
        }
        // Without samples there is no ratio to pick, and indexing at k would run past the end.
        if (ratios.empty()) continue;
        // With 1000 samples k is 200, so the 200 lowest ratios are forgiven. k stays below the
        // size because the share is below 1, and nth_element places that one value without a full
        // sort.
        const std::size_t k = static_cast<std::size_t>(kContrastPercentile * static_cast<double>(ratios.size()));
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(k), ratios.end());
        const double ratio = ratios[k];
        const double need = large ? 3.0 : 4.5;
        if (ratio < need) {
            // The averaged colours only illustrate the message; their own ratio can differ from
            // the one printed.
            const double n = static_cast<double>(ratios.size());
            add("contrast", Round1(ratio) + ":1, needs " + Round1(need) + ":1 (" +
                                Hex(sumFg[0] / n, sumFg[1] / n, sumFg[2] / n) + " on " +
                                Hex(sumBg[0] / n, sumBg[1] / n, sumBg[2] / n) + ")");
        }
    }
}

}  // namespace

// Taking the larger luminance first makes the order of the colours irrelevant. White against black
// gives 1.05 / 0.05 = 21, equal colours give 1.
double ContrastRatio(double r1, double g1, double b1, double r2, double g2, double b2) {
    const double l1 = Luminance(r1, g1, b1), l2 = Luminance(r2, g2, b2);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

bool LayoutReport(plat::Host& host, eng::World& world, nlohmann::json& out, std::string& error) {
    eng::EventSystem* es = eng::EventSystem::current();
    if (!es) {
        error = "there is no event system: no interface to check";
        return false;
    }
    plat::LayoutProbe probe;
    if (!host.ProbeLayout(world, probe, &error)) return false;
    const eng::WindowStack* stack = eng::WindowStack::Find(world);
    nlohmann::json findings = nlohmann::json::array();
    int texts = 0, touchables = 0, images = 0;
    CheckTexts(probe, stack, findings, texts);
    CheckTouchables(world, *es, stack, findings, touchables);
    CheckImages(world, stack, findings, images);
    // out is written only here, so a failed report leaves it as it was. The counts tell a screen
    // without findings from one where nothing was judged.
    out = {{"window", {probe.width, probe.height}},
           {"checked", {{"texts", texts}, {"touchables", touchables}, {"images", images}}},
           {"findings", findings}};
    return true;
}

}  // namespace app
