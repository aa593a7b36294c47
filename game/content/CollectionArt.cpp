/*
 * Paints the collection's pictures texel by texel from formulas: eggs with their glows, card faces
 * and backs, a badge and the hatching light. The two Ensure functions are the ones that fill the
 * shared texture library; they draw only names it lacks, so repeated calls cost little more than
 * the lookups. Shapes come from a distance or a wave passed through Smooth, which turns it into a
 * soft-edged mask. Texels are sampled at their centres, hence the 0.5 added to x and y.
 */
#include "game/content/CollectionArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/services/Services.h"

namespace dl::content {

namespace {

using eng::Color;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// Each channel is the same clamped triangle wave, shifted by a third of a turn. Hue 0 gives pure
// red; 0.52 gives about (0, 0.88, 1). The hue must not be negative, because fmod keeps the sign.
Color HueColor(float hue) {  // hue in turns, full saturation, bright
    auto ch = [hue](float off) {
        const float x = std::fabs(std::fmod(hue + off, 1.0f) * 6.0f - 3.0f) - 1.0f;
        return std::clamp(x, 0.0f, 1.0f);
    };
    return {ch(0.0f), ch(2.0f / 3.0f), ch(1.0f / 3.0f), 1.0f};
}

// The second colour of a kind's pattern.
Color PatternColor(int kind) {
    switch (kind) {
        case 0: return {1.0f, 0.86f, 0.25f, 1};   // flames of gold
        case 1: return {0.98f, 0.75f, 1.0f, 1};   // pale lilac spots
        case 2: return {0.9f, 0.97f, 1.0f, 1};    // white waves
        case 3: return {0.2f, 0.5f, 0.22f, 1};    // dark green scales
        default: return Mix(EggShellColor(kind), Color::white, 0.6f);
    }
}

// 0..1: how much of the pattern shows at (u, v) on the shell, u across
// (-1..1), v from the top (-1) to the bottom (1).
float Pattern(int kind, float u, float v) {
    // Kinds past 3 reuse the four shapes in their own colours: kind 5 gets spots.
    switch (kind % 4) {
        case 0: {  // a zigzag band of flames round the middle
            // Adding 10 keeps the fmod argument positive for u down to -1 without moving the
            // pattern. The edge swings between 0 and 0.18, so the band's half-height runs from
            // 0.12 to 0.3 around v = 0.2.
            const float edge = 0.18f * std::fabs(std::fmod(u * 3.0f + 10.0f, 1.0f) * 2.0f - 1.0f);
            return Smooth(0.03f, 0.0f, std::fabs(v - 0.2f) - 0.12f - edge);
        }
        case 1: {  // round spots
            // Each column is shifted down by half a cell against its neighbour, which staggers the
            // spots.
            const float su = u * 3.2f, sv = v * 2.6f + 0.5f * std::floor(u * 3.2f + 10.0f);
            const float du = su - std::floor(su) - 0.5f, dv = sv - std::floor(sv) - 0.5f;
            return Smooth(0.3f, 0.24f, std::sqrt(du * du + dv * dv));
        }
        case 2: {  // wavy stripes
            const float w = std::sin(v * 9.0f + std::sin(u * 5.0f) * 1.6f);
            return Smooth(0.55f, 0.75f, w);
        }
        default: {  // overlapping scales
            // Every other row moves by half a scale. The 10 keeps the row number positive, since a
            // negative one would give a remainder of -1.
            const float su = u * 4.0f + (static_cast<int>(std::floor(v * 4.0f + 10.0f)) % 2) * 0.5f;
            const float du = su - std::floor(su) - 0.5f, dv = v * 4.0f - std::floor(v * 4.0f);
            const float d = std::sqrt(du * du + dv * dv);
            // Leaves only a ring around the cell's top middle: d = 0.41 gives 0.8, while d = 0.2
            // gives 0, so the scale's inside keeps the shell colour.
            return Smooth(0.5f, 0.44f, d) * (1.0f - Smooth(0.38f, 0.3f, d)) * 0.8f;
        }
    }
}

void Put(const eng::TexturePtr& t) {
    t->MarkChanged();
    eng::Services::graphics().textures.Set(t);
}

// An empty name counts as missing, so a caller about to draw has to rule it out first, as
// EnsureEggTextures does.
bool Has(const std::string& name) { return !name.empty() && eng::Services::graphics().textures.Find(name) != nullptr; }

// A round soft glow of `c`, brightest in the middle.
eng::TexturePtr Glow(const std::string& name, const Color& c, int size) {
    auto t = std::make_shared<eng::Texture>(name, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2.0f - 1.0f, v = (y + 0.5f) / size * 2.0f - 1.0f;
            const float a = 1.0f - Smooth(0.0f, 1.0f, std::sqrt(u * u + v * v));
            // The product bends the falloff outward: a = 0.5 becomes 0.75. The colour stays the
            // same where alpha is 0, so filtering brings no dark fringe into the edge.
            t->SetPixel(x, y, {c.r, c.g, c.b, c.a * a * (2.0f - a)});
        }
    return t;
}

} // namespace

Color EggShellColor(int kind) {
    switch (kind) {
        case 0: return {0.95f, 0.38f, 0.12f, 1};
        case 1: return {0.58f, 0.3f, 0.9f, 1};
        case 2: return {0.22f, 0.56f, 0.95f, 1};
        case 3: return {0.35f, 0.78f, 0.32f, 1};
        default: return HueColor(0.13f * static_cast<float>(kind));
    }
}

// Maps every texel to shell coordinates where the outline is r = 1, then lights it as if it were a
// point on a sphere. The kind decides both colours and the pattern, so equal kinds give equal
// pictures.
eng::TexturePtr MakeEggTexture(const std::string& name, int kind) {
    constexpr int W = 96, H = 128;
    auto t = std::make_shared<eng::Texture>(name, W, H);
    const Color shell = EggShellColor(kind), mark = PatternColor(kind);
    const eng::Vec3 light = eng::Normalized(eng::Vec3{-0.5f, 0.6f, 0.65f});
    const float cx = W * 0.5f, cy = H * 0.52f, b = H * 0.46f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float v = (y + 0.5f - cy) / b;                 // -1 top .. 1 bottom
            // The half-width used for scaling grows from about 35 texels at v = -1 to 49 at v = 1,
            // which turns the ellipse into an egg.
            const float a = W * 0.44f * (1.0f - 0.16f * (-v));  // narrower at the top
            const float u = (x + 0.5f - cx) / a;
            const float r = std::sqrt(u * u + v * v);
            const float alpha = Smooth(1.0f, 1.0f - 2.0f / a, r);  // about a pixel of soft edge
            if (alpha <= 0.0f) {
                t->SetPixel(x, y, Color::clear);
                continue;
            }
            const float rr = std::min(r, 1.0f);
            // v is negated because image rows run downward while the light's y points up; z
            // completes a unit-length normal facing the viewer.
            const eng::Vec3 n{u, -v, std::sqrt(std::max(0.0f, 1.0f - rr * rr))};
            const float diffuse = std::max(0.0f, glm::dot(eng::Normalized(n), light));
            // The highlight compares the normal with the direction halfway between the light and
            // the viewer, who looks along z; the high power keeps the spot small.
            const float shine = std::pow(std::max(0.0f, glm::dot(eng::Normalized(n), eng::Normalized(light + eng::Vec3{0, 0, 1}))), 28.0f);
            Color c = Mix(shell, mark, Pattern(kind, u, v));
            c = c * (0.42f + 0.72f * diffuse);
            c = Mix(c, Color::white, shine * 0.75f);
            c = Mix(c, shell * 0.35f, Smooth(0.86f, 1.0f, r) * 0.8f);  // a dark rim
            // Alpha is set after the mixing, so the colour arithmetic above cannot affect it. The
            // channels need the cap because the lighting factor reaches 1.14.
            c.a = alpha;
            c.r = std::min(c.r, 1.0f);
            c.g = std::min(c.g, 1.0f);
            c.b = std::min(c.b, 1.0f);
            t->SetPixel(x, y, c);
        }
    return t;
}

// When two entries share a name, the first one's picture is kept, because the second finds it
// already in the library.
void EnsureEggTextures(const std::vector<EggItem>& kinds) {
    for (const EggItem& k : kinds) {
        if (!k.icon.empty() && !Has(k.icon)) Put(MakeEggTexture(k.icon, k.UNIVERSAL_ID));
        if (!k.Background.empty() && !Has(k.Background))
            Put(Glow(k.Background, Mix(EggShellColor(k.UNIVERSAL_ID), Color::white, 0.35f), 64));
    }
}

void EnsureCollectionArt() {
    // The card's shape, 90 × 120 with corners of radius 12: how far inside
    // its outline a texel's centre lies (negative outside).
    constexpr int W = 90, H = 120, R = 12;
    // Texel (0, 0) has dx = dy = 11.5 and gives about -4.3, outside the rounded corner; texel (45,
    // 60) gives 44.5, its distance to the nearest side.
    auto inside = [](int x, int y) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float dx = std::max({0.0f, R - px, px - (W - R)});
        const float dy = std::max({0.0f, R - py, py - (H - R)});
        if (dx > 0.0f && dy > 0.0f) return R - std::sqrt(dx * dx + dy * dy);  // in a corner
        return std::min({px, W - px, py, H - py});
    };
    if (!Has("card_background")) {
        // White so the widget's tint gives the colour: lighter at the top,
        // a bright rim.
        auto t = std::make_shared<eng::Texture>("card_background", W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float in = inside(x, y);
                const float shade = 1.0f - 0.45f * (y + 0.5f) / H;
                // The rim is strongest within 2 texels of the outline and gone at 4.
                Color c = Mix(Color{shade, shade, shade, 1.0f}, Color::white, Smooth(4.0f, 2.0f, in) * 0.9f);
                c.a = Smooth(-0.5f, 0.5f, in);
                t->SetPixel(x, y, c);
            }
        Put(t);
    }
    if (!Has("card_rim")) {
        // The outline alone, clear inside, for the rarity colour.
        auto t = std::make_shared<eng::Texture>("card_rim", W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float in = inside(x, y);
                // The first factor softens the outer edge, the second ends the line inward: full
                // strength from 0.5 to 3 texels inside, nothing from 4.5.
                t->SetPixel(x, y, {1, 1, 1, Smooth(-0.5f, 0.5f, in) * Smooth(4.5f, 3.0f, in)});
            }
        Put(t);
    }
    if (!Has("card_back")) {
        auto t = std::make_shared<eng::Texture>("card_back", W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = (x + 0.5f) / W - 0.5f, v = (y + 0.5f) / H - 0.5f;
                // Two crossing diagonal waves, each 0..0.5, add up to 0..1; cutting the sum near
                // 0.5 leaves a lattice of diamonds. The inner fabs mirrors it about the centre.
                const float diamond = std::fabs(std::fmod(std::fabs(u * 8.0f + v * 6.0f), 1.0f) - 0.5f) +
                                      std::fabs(std::fmod(std::fabs(u * 8.0f - v * 6.0f), 1.0f) - 0.5f);
                const float frame = std::min({x + 0.5f, W - x - 0.5f, y + 0.5f, H - y - 0.5f});
                Color c = Mix(Color{0.2f, 0.13f, 0.34f, 1}, Color{0.42f, 0.28f, 0.62f, 1}, Smooth(0.45f, 0.55f, diamond));
                c = Mix(c, Color{1.0f, 0.8f, 0.35f, 1}, Smooth(5.0f, 3.0f, frame));
                t->SetPixel(x, y, c);
            }
        Put(t);
    }
    if (!Has("card_badge")) {
        constexpr int S = 48;
        auto t = std::make_shared<eng::Texture>("card_badge", S, S);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const float u = (x + 0.5f) / S * 2.0f - 1.0f, v = (y + 0.5f) / S * 2.0f - 1.0f;
                const float r = std::sqrt(u * u + v * v);
                const float alpha = Smooth(1.0f, 0.94f, r);
                const float shade = 0.75f + 0.25f * (-v);
                Color c = Mix(Color{shade, shade, shade, 1.0f}, Color::white, Smooth(0.72f, 0.86f, r));
                c.a = alpha;
                t->SetPixel(x, y, c);
            }
        Put(t);
    }
    // Two ray layers, the second's rays between the first's: shown by turns
    // they shimmer as if the light turned.
    for (int layer = 0; layer < 2; ++layer) {
        const std::string name = layer == 0 ? "hatch_burst" : "hatch_burst2";
        if (Has(name)) continue;
        constexpr int S = 256;
        auto t = std::make_shared<eng::Texture>(name, S, S);
        // The rays lie 30 degrees apart, so this 15 degree turn puts the second layer's rays in
        // the first's gaps.
        const float phase = layer == 0 ? 0.0f : eng::kPi / 12.0f;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const float u = (x + 0.5f) / S * 2.0f - 1.0f, v = (y + 0.5f) / S * 2.0f - 1.0f;
                const float r = std::sqrt(u * u + v * v);
                const float angle = std::atan2(v, u) + phase;
                // Twelve is a whole number of waves per turn, so no seam shows where atan2 jumps
                // from pi to -pi. The 0.55 threshold leaves a dark gap between rays.
                const float rays = Smooth(0.55f, 1.0f, 0.5f + 0.5f * std::cos(angle * 12.0f));
                const float fade = 1.0f - Smooth(0.15f, 1.0f, r);
                const float core = 1.0f - Smooth(0.0f, 0.35f, r);
                // Near the middle rays and core can add up to about 1.8, hence the clamp.
                t->SetPixel(x, y, {1, 1, 1, std::clamp(rays * fade * 0.8f + core, 0.0f, 1.0f)});
            }
        Put(t);
    }
    if (!Has("hatch_glow")) Put(Glow("hatch_glow", Color::white, 128));
}

} // namespace dl::content
