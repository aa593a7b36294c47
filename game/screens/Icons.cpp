/*
 * Draws the interface's pictures as stacks of flat-coloured shapes and files them in the graphics
 * service's texture library under string names. Each builder describes its picture as layers in a
 * unit square and hands them to Register, which stores a texture whose painting is deferred; Paint
 * samples the shapes later, when the pixels are wanted. CounterIcon, RewardIcon and PowerUpIcon
 * only turn a number into a name and register nothing, so EnsureIcons has to run before those
 * names lead to a texture. EnsureBackdrop and LocationPicture register their own pictures on
 * demand.
 */
#include "game/screens/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/services/Services.h"

namespace dl::ui {
namespace {

using eng::Color;
// A point in icon space, where y grows downward: a tip at y 0.9 is near the bottom edge.
struct P {
    float x, y;
};
using Shape = std::function<bool(float, float)>;  // icon space: 0..1, y down
// One flat-coloured shape. The colour is straight, not premultiplied; Paint applies its alpha when
// it blends the layer over those before it.
struct Layer {
    Shape inside;
    Color color;
};

// Even-odd test: follows a ray from the point toward larger x and flips the answer at each edge it
// crosses. Corners may run in either direction and the outline may be concave, as the bolt and the
// chevrons are. An empty list gives false, because the loop never runs and the wrapped value of j
// is never used.
bool InPolygon(const std::vector<P>& poly, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P& a = poly[i];
        const P& b = poly[j];
        // An edge counts only when its ends lie on different sides of y, so a level edge is
        // skipped and the division never meets zero. The strict comparison also gives a shared
        // corner to one side only, so it isn't counted twice. For the edge from (0.4, 0.3) to
        // (0.72, 0.5) at y 0.4 the crossing is at x 0.56; a point at 0.5 flips, one at 0.6
        // doesn't.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
// The returned test owns its points. It runs long after the builder has returned, so a reference
// to the builder's list would dangle.
Shape Polygon(std::vector<P> poly) {
    return [poly = std::move(poly)](float x, float y) { return InPolygon(poly, x, y); };
}
Shape Disc(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
// Compares squared distances, which spares a square root for each sample. Both rims belong to the
// ring.
Shape Ring(float cx, float cy, float r0, float r1) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= r0 * r0 && d <= r1 * r1;
    };
}
// Edges are inclusive, and the corners must come in ascending order; with x0 above x1 nothing is
// ever inside.
Shape Box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
// A star of `points` tips between radii r0 (inner) and r1, pointing up.
std::vector<P> StarPoints(int points, float r0, float r1, float cx = 0.5f, float cy = 0.5f) {
    std::vector<P> out;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at minus a quarter turn, which is up because y runs down, and steps by half a
        // turn divided by points. Five points give ten corners 36 degrees apart; even ones lie on
        // r1 and odd ones on r0, so the first is a tip at (cx, cy - r1).
        const float a = -1.5707963f + 3.1415927f * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 ? r0 : r1;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// 4 × 4 samples a pixel, layers painted back to front; both axes of the
// texture run 0..1 in the layers' space.
void Paint(eng::Texture& t, const std::vector<Layer>& layers) {
    // Needed because pixels that no layer touches are skipped below and keep whatever the fill
    // left there.
    t.Fill(Color::clear);
    constexpr int kSamples = 4;
    // The axes scale separately, so in a 320 by 172 picture a length of 0.1 spans 32 pixels across
    // and 17.2 down.
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    for (int py = 0; py < t.height(); ++py)
        for (int px = 0; px < t.width(); ++px) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sum
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid inside the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875, so none falls on the pixel's border.
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / w;
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / h;
                    Color c = Color::clear;
                    for (const Layer& l : layers)
                        if (l.inside(x, y)) {
                            const float la = l.color.a;
                            // Source-over blending into a premultiplied c: the layer's colour is
                            // weighted by its alpha and what lies below keeps the rest. A 0.9
                            // ground over clear gives alpha 0.9, and an opaque layer on top then
                            // replaces it completely.
                            c = {l.color.r * la + c.r * (1 - la), l.color.g * la + c.g * (1 - la),
                                 l.color.b * la + c.b * (1 - la), la + c.a * (1 - la)};
                        }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            constexpr float n = kSamples * kSamples;
            // Stored straight (not premultiplied), as the UI blends.
            const float alpha = a / n;
            // Also keeps the division below away from zero. Dividing by alpha undoes the
            // premultiplying: with 4 of 16 samples in a white shape, r and a are both 4, alpha is
            // 0.25 and the stored red is 1, so a soft edge fades without darkening.
            if (alpha <= 0.0f) continue;
            t.SetPixel(px, py, {r / n / alpha, g / n / alpha, b / n / alpha, alpha});
        }
}

// Painted when its pixels are first wanted (the window's upload): a world
// nobody looks at, a test's or a headless run's, never pays for the painting.
void Register(const std::string& name, std::vector<Layer> layers, int width = kIconPixels, int height = kIconPixels) {
    eng::TextureLibrary& lib = eng::Services::graphics().textures;
    // The first registration of a name wins. A later call with other layers or another size
    // changes nothing, which makes every builder here repeatable.
    if (lib.Find(name)) return;
    auto t = std::make_shared<eng::Texture>(name, width, height);
    // The layers move into the callback because painting happens after this call has returned and
    // its parameter is gone.
    t->PaintOnFirstUse([layers = std::move(layers)](eng::Texture& painted) { Paint(painted, layers); });
    lib.Set(t);
}

// Painted as the bottom layer of a slightly larger shape, so the smaller fill above it leaves just
// a dark border.
const Color kOutline{0.05f, 0.06f, 0.12f, 1.0f};

void Crystal() {
    // A cut gem: a dark rim, the crown's light facets above, the pavilion below.
    const std::vector<P> rim{{0.5f, 0.92f}, {0.06f, 0.38f}, {0.25f, 0.12f}, {0.75f, 0.12f}, {0.94f, 0.38f}};
    // The rim's five corners drawn inward; the gap between the two outlines is the visible border.
    // Keep the corners in step when changing either.
    const std::vector<P> gem{{0.5f, 0.84f}, {0.14f, 0.39f}, {0.29f, 0.19f}, {0.71f, 0.19f}, {0.86f, 0.39f}};
    // Order matters: the crown strip covers the top of the gem, and the brighter middle facet then
    // covers part of that strip. The lower right facet has no layer of its own and shows the gem's
    // base colour.
    Register(kIconCrystal, {
        {Polygon(rim), kOutline},
        {Polygon(gem), {0.2f, 0.7f, 0.95f, 1}},
        {Polygon({{0.14f, 0.39f}, {0.29f, 0.19f}, {0.71f, 0.19f}, {0.86f, 0.39f}}), {0.55f, 0.92f, 1.0f, 1}},
        {Polygon({{0.36f, 0.39f}, {0.44f, 0.19f}, {0.56f, 0.19f}, {0.64f, 0.39f}}), {0.85f, 0.98f, 1.0f, 1}},
        {Polygon({{0.36f, 0.39f}, {0.64f, 0.39f}, {0.5f, 0.84f}}), {0.35f, 0.82f, 1.0f, 1}},
        {Polygon({{0.14f, 0.39f}, {0.36f, 0.39f}, {0.5f, 0.84f}}), {0.12f, 0.5f, 0.85f, 1}},
    });
}

// The bolt is a concave outline, listed corner by corner around its edge; swapping two corners
// would make it cross itself.
void Energy() {
    const std::vector<P> bolt{{0.58f, 0.04f}, {0.18f, 0.56f}, {0.45f, 0.56f}, {0.36f, 0.96f},
                              {0.82f, 0.4f},  {0.54f, 0.4f},  {0.66f, 0.04f}};
    std::vector<P> inner;
    // Shrinks the bolt about the centre of the square to leave the dark rim. The first corner
    // (0.58, 0.04) becomes (0.564, 0.1136).
    for (const P& p : bolt) inner.push_back({0.5f + (p.x - 0.5f) * 0.8f, 0.5f + (p.y - 0.5f) * 0.84f});
    Register(kIconEnergy, {{Polygon(bolt), kOutline}, {Polygon(inner), {1.0f, 0.8f, 0.15f, 1}}});
}

// The dark disc covers the white one except for a band 0.08 wide, which is left as the ring around
// the triangle.
void AdMark() {
    Register(kIconAd, {{Disc(0.5f, 0.5f, 0.47f), {1, 1, 1, 1}},
                       {Disc(0.5f, 0.5f, 0.39f), {0.12f, 0.1f, 0.2f, 1}},
                       {Polygon({{0.4f, 0.3f}, {0.4f, 0.7f}, {0.72f, 0.5f}}), {1, 1, 1, 1}}});
}

// The number at the end of each name is the place PowerUpIcon appends, and CounterIcon and
// RewardIcon use the same names, so renumbering here means changing all three.
void PowerUps() {
    // Slightly see-through where it is the bottom layer. The eye reuses it for the pupil, where
    // the opaque layers below keep the result opaque.
    const Color ground{0.08f, 0.07f, 0.14f, 0.9f};
    // 0 shield
    Register("icon_powerup_0", {{Disc(0.5f, 0.5f, 0.48f), ground},
                                {Polygon({{0.5f, 0.14f}, {0.82f, 0.26f}, {0.76f, 0.62f}, {0.5f, 0.88f}, {0.24f, 0.62f},
                                          {0.18f, 0.26f}}),
                                 {0.3f, 0.6f, 1.0f, 1}},
                                {Polygon({{0.5f, 0.24f}, {0.7f, 0.32f}, {0.66f, 0.58f}, {0.5f, 0.76f}}), {0.65f, 0.82f, 1, 1}}});
    // 1 rocket
    Register("icon_powerup_1", {{Disc(0.5f, 0.5f, 0.48f), ground},
                                {Polygon({{0.5f, 0.1f}, {0.64f, 0.3f}, {0.64f, 0.68f}, {0.36f, 0.68f}, {0.36f, 0.3f}}),
                                 {0.95f, 0.95f, 1.0f, 1}},
                                {Polygon({{0.36f, 0.5f}, {0.22f, 0.74f}, {0.36f, 0.68f}}), {0.95f, 0.3f, 0.2f, 1}},
                                {Polygon({{0.64f, 0.5f}, {0.78f, 0.74f}, {0.64f, 0.68f}}), {0.95f, 0.3f, 0.2f, 1}},
                                {Polygon({{0.4f, 0.7f}, {0.6f, 0.7f}, {0.5f, 0.92f}}), {1.0f, 0.65f, 0.1f, 1}},
                                {Disc(0.5f, 0.38f, 0.07f), {0.3f, 0.6f, 1.0f, 1}}});
    // 2 x2: two stacked crystals
    Register("icon_powerup_2", {{Disc(0.5f, 0.5f, 0.48f), ground},
                                {Polygon({{0.38f, 0.2f}, {0.56f, 0.38f}, {0.38f, 0.72f}, {0.2f, 0.38f}}), {1.0f, 0.83f, 0.25f, 1}},
                                {Polygon({{0.62f, 0.3f}, {0.8f, 0.48f}, {0.62f, 0.82f}, {0.44f, 0.48f}}), {1.0f, 0.93f, 0.55f, 1}}});
    // 3 rage: a flame
    Register("icon_powerup_3", {{Disc(0.5f, 0.5f, 0.48f), ground},
                                {Polygon({{0.5f, 0.1f}, {0.72f, 0.42f}, {0.74f, 0.66f}, {0.5f, 0.88f}, {0.26f, 0.66f},
                                          {0.3f, 0.44f}, {0.4f, 0.54f}}),
                                 {0.9f, 0.15f, 0.1f, 1}},
                                {Polygon({{0.52f, 0.42f}, {0.64f, 0.64f}, {0.5f, 0.8f}, {0.38f, 0.66f}}), {1.0f, 0.7f, 0.2f, 1}}});
    // 4 invisibility: a ghostly eye
    Register("icon_powerup_4", {{Disc(0.5f, 0.5f, 0.48f), ground},
                                {Polygon({{0.14f, 0.5f}, {0.32f, 0.32f}, {0.5f, 0.26f}, {0.68f, 0.32f}, {0.86f, 0.5f},
                                          {0.68f, 0.68f}, {0.5f, 0.74f}, {0.32f, 0.68f}}),
                                 {0.7f, 0.4f, 1.0f, 1}},
                                {Disc(0.5f, 0.5f, 0.13f), {0.95f, 0.9f, 1.0f, 1}},
                                {Disc(0.5f, 0.5f, 0.06f), ground}});
    // 5 magnet: a horseshoe with light tips
    Register("icon_powerup_5", {{Disc(0.5f, 0.5f, 0.48f), ground},
                                {[](float x, float y) {
                                     // Only the lower half of the ring is used. At y 0.5 its left
                                     // side spans x 0.2 to 0.38, from the radii 0.3 and 0.12,
                                     // which is exactly the width of the left leg; the right side
                                     // mirrors it. Change the radii and the legs together or the
                                     // joint shows a step.
                                     const bool arc = y >= 0.5f && Ring(0.5f, 0.5f, 0.12f, 0.3f)(x, y);
                                     const bool legs = (Box(0.2f, 0.22f, 0.38f, 0.5f)(x, y) || Box(0.62f, 0.22f, 0.8f, 0.5f)(x, y));
                                     return arc || legs;
                                 },
                                 {0.9f, 0.2f, 0.3f, 1}},
                                {Box(0.2f, 0.2f, 0.38f, 0.32f), {0.92f, 0.92f, 0.95f, 1}},
                                {Box(0.62f, 0.2f, 0.8f, 0.32f), {0.92f, 0.92f, 0.95f, 1}}});
}

void Abilities() {
    // A burst per ability, its colour and number of rays its own.
    const Color colors[10] = {{0.55f, 0.75f, 1.0f, 1}, {1.0f, 0.45f, 0.15f, 1}, {0.45f, 0.95f, 0.5f, 1},
                              {0.8f, 0.5f, 1.0f, 1},  {1.0f, 0.85f, 0.2f, 1},  {1.0f, 0.35f, 0.45f, 1},
                              {0.3f, 0.95f, 0.95f, 1}, {0.95f, 0.95f, 0.95f, 1}, {1.0f, 0.6f, 0.85f, 1},
                              {0.6f, 0.9f, 0.2f, 1}};
    for (int i = 0; i < 10; ++i) {
        // Runs from 4 to 8 and then repeats, so abilities 1 and 6 both have four rays and differ
        // by colour.
        const int rays = 4 + i % 5;
        const Color c = colors[i];
        // Halfway from the burst's colour to white: a red of 0.55 becomes 0.775.
        const Color core{std::min(1.0f, c.r * 0.5f + 0.5f), std::min(1.0f, c.g * 0.5f + 0.5f),
                         std::min(1.0f, c.b * 0.5f + 0.5f), 1};
        // Names count from 1 while the colours are indexed from 0, so the first colour belongs to
        // ability_1.
        Register("ability_" + std::to_string(i + 1),
                 {{Polygon(StarPoints(rays, 0.24f, 0.48f)), kOutline},
                  {Polygon(StarPoints(rays, 0.19f, 0.4f)), c},
                  {Disc(0.5f, 0.5f, 0.14f), core}});
    }
}

void Marks() {
    Register(kIconDisc, {{Disc(0.5f, 0.5f, 0.49f), {1, 1, 1, 1}}});
    // The same values as the ground in PowerUps, so marks and power-ups match side by side; change
    // both together.
    const Color ground{0.08f, 0.07f, 0.14f, 0.9f};
    // Distance: two chevrons pointing ahead.
    Register("icon_distance", {{Disc(0.5f, 0.5f, 0.48f), ground},
                               {Polygon({{0.3f, 0.52f}, {0.5f, 0.3f}, {0.7f, 0.52f}, {0.7f, 0.64f}, {0.5f, 0.44f}, {0.3f, 0.64f}}),
                                {0.5f, 0.85f, 0.4f, 1}},
                               {Polygon({{0.3f, 0.72f}, {0.5f, 0.5f}, {0.7f, 0.72f}, {0.7f, 0.84f}, {0.5f, 0.64f}, {0.3f, 0.84f}}),
                                {0.35f, 0.7f, 0.3f, 1}}});
    // Kills: a target.
    Register("icon_target", {{Disc(0.5f, 0.5f, 0.48f), ground},
                             {Ring(0.5f, 0.5f, 0.26f, 0.36f), {0.95f, 0.3f, 0.25f, 1}},
                             {Disc(0.5f, 0.5f, 0.1f), {0.95f, 0.3f, 0.25f, 1}},
                             {Box(0.47f, 0.08f, 0.53f, 0.92f), {0.95f, 0.9f, 0.9f, 1}},
                             {Box(0.08f, 0.47f, 0.92f, 0.53f), {0.95f, 0.9f, 0.9f, 1}}});
    // Records: a gold star.
    Register("icon_star", {{Disc(0.5f, 0.5f, 0.48f), ground},
                           {Polygon(StarPoints(5, 0.17f, 0.4f, 0.5f, 0.53f)), {1.0f, 0.83f, 0.25f, 1}}});
    // Upgrades: an arrow up.
    Register("icon_up", {{Disc(0.5f, 0.5f, 0.48f), ground},
                         {Polygon({{0.5f, 0.16f}, {0.8f, 0.5f}, {0.62f, 0.5f}, {0.62f, 0.84f}, {0.38f, 0.84f}, {0.38f, 0.5f},
                                   {0.2f, 0.5f}}),
                          {0.5f, 0.85f, 0.4f, 1}}});
    // A reward egg (a plain mark for lists; the eggs' own pictures are the incubator's).
    Register("icon_egg", {{Disc(0.5f, 0.5f, 0.48f), ground},
                          {[](float x, float y) {
                               // Two half ellipses of equal half-width 0.25 that meet at y 0.54.
                               // The upper one is 0.36 high and reaches y 0.18, the lower one 0.3
                               // and reaches 0.84, which makes the top more pointed. Both give dy
                               // 0 at the joint, so there is no seam.
                               const float dx = (x - 0.5f) / 0.25f, dy = (y - 0.54f) / (y < 0.54f ? 0.36f : 0.3f);
                               return dx * dx + dy * dy <= 1.0f;
                           },
                           {1.0f, 0.93f, 0.8f, 1}},
                          {Box(0.3f, 0.56f, 0.7f, 0.62f), {0.93f, 0.47f, 0.16f, 1}}});
}

}  // namespace

// Needs the graphics service in place, since Register reaches for its library at once. The
// builders use distinct names and may run in any order. A repeated call rebuilds the shape lists
// but adds and paints nothing.
void EnsureIcons() {
    Crystal();
    Energy();
    AdMark();
    PowerUps();
    Abilities();
    Marks();
}

std::string CounterIcon(int counter) {
    // Indexed by the counter's number, so entries can't be reordered freely. Several counters
    // share a picture, and the size has to agree with the bound in the return below.
    static const char* const icons[17] = {
        kIconCrystal,     "icon_distance",  "icon_distance",  "icon_powerup_1", "icon_powerup_3", "icon_powerup_2",
        "icon_powerup_4", "icon_powerup_0", "icon_target",    "icon_target",    "icon_distance",  "icon_powerup_3",
        "icon_star",      "icon_egg",       "icon_up",        "icon_powerup_3", "ability_1"};
    // A counter outside the table gets the star, so the caller always has a name to show.
    return counter >= 0 && counter < 17 ? icons[counter] : "icon_star";
}

std::string RewardIcon(int kind) {
    if (kind == 1) return kIconCrystal;
    if (kind == 2) return kIconEnergy;
    // These five kinds share the one egg mark.
    if (kind >= 3 && kind <= 7) return "icon_egg";
    // Reward kinds and power-up places are numbered independently: 8, 9 and 10 map to places 5, 1
    // and 2, with no common offset.
    if (kind == 8) return "icon_powerup_5";
    if (kind == 9) return "icon_powerup_1";
    if (kind == 10) return "icon_powerup_2";
    return "icon_star";
}

// The name alone decides whether the backdrop exists, so asking again with another rim colour
// keeps the first one.
void EnsureBackdrop(const std::string& name, eng::Color rim) {
    if (name.empty()) return;
    // Discs from large to small, each leaving a ring of the one below. The middle is the rim
    // colour at 35 percent: a red of 0.8 becomes 0.28.
    Register(name, {{Disc(0.5f, 0.5f, 0.49f), rim},
                    {Disc(0.5f, 0.5f, 0.43f), {0.1f, 0.09f, 0.16f, 1}},
                    {Disc(0.5f, 0.5f, 0.36f), {rim.r * 0.35f, rim.g * 0.35f, rim.b * 0.35f, 1}}});
}

// A view down the track toward the horizon: the sky with its sun, far and
// near ridges, the ground and the five lanes' guides meeting far ahead.
std::string LocationPicture(int location) {
    // The table below fills these by position, so a new field or a changed order must be followed
    // in each of its rows.
    struct Look {
        Color skyHigh, skyLow, sun, far, nearRidge, ground, lanes, accent;
    };
    static const Look kLooks[3] = {
        // the wasteland: a pale sky, terracotta mesas, sand
        {{0.55f, 0.72f, 0.86f, 1}, {0.95f, 0.82f, 0.66f, 1}, {1.0f, 0.97f, 0.85f, 1}, {0.86f, 0.6f, 0.44f, 1},
         {0.62f, 0.38f, 0.25f, 1}, {0.93f, 0.78f, 0.55f, 1}, {0.99f, 0.95f, 0.82f, 1}, {0.52f, 0.31f, 0.2f, 1}},
        // the crystal valley: ice peaks and cyan crystals
        {{0.5f, 0.7f, 0.9f, 1}, {0.86f, 0.93f, 0.98f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.82f, 0.88f, 0.95f, 1},
         {0.55f, 0.64f, 0.78f, 1}, {0.9f, 0.95f, 0.97f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.45f, 0.85f, 1.0f, 1}},
        // magma: a smouldering sky, black rock, glowing seams
        {{0.25f, 0.09f, 0.08f, 1}, {0.85f, 0.4f, 0.18f, 1}, {1.0f, 0.75f, 0.35f, 1}, {0.35f, 0.16f, 0.12f, 1},
         {0.14f, 0.09f, 0.09f, 1}, {0.24f, 0.2f, 0.2f, 1}, {0.98f, 0.5f, 0.15f, 1}, {1.0f, 0.45f, 0.1f, 1}},
    };
    // An unknown location falls back to the first one, and the name is built from the corrected
    // number, so location 7 returns map_location_0 and shares its texture.
    const int at = location < 0 || location > 2 ? 0 : location;
    const Look& k = kLooks[at];
    const std::string name = "map_location_" + std::to_string(at);
    constexpr float kHorizon = 0.56f;
    std::vector<Layer> layers;
    // The sky in four bands from its top colour down to the haze at the horizon.
    for (int band = 0; band < 4; ++band) {
        // Divided by 3, not 4, so the four bands run from exactly skyHigh to exactly skyLow.
        const float t = static_cast<float>(band) / 3.0f;
        const Color c{k.skyHigh.r + (k.skyLow.r - k.skyHigh.r) * t, k.skyHigh.g + (k.skyLow.g - k.skyHigh.g) * t,
                      k.skyHigh.b + (k.skyLow.b - k.skyHigh.b) * t, 1};
        // Each band reaches down to the horizon and the next covers its lower part, so no gap can
        // open between them. They start at y 0, 0.14, 0.28 and 0.42.
        layers.push_back({Box(0, kHorizon * static_cast<float>(band) / 4.0f, 1, kHorizon), c});
    }
    // A translucent halo, painted before the smaller opaque sun so that it shows only around it.
    layers.push_back({Disc(0.7f, 0.24f, 0.12f), {k.sun.r, k.sun.g, k.sun.b, 0.35f}});
    layers.push_back({Disc(0.7f, 0.24f, 0.075f), k.sun});
    if (at == 1) {  // peaks
        layers.push_back({Polygon({{0, kHorizon}, {0.1f, 0.3f}, {0.22f, 0.42f}, {0.36f, 0.18f}, {0.5f, 0.44f},
                                   {0.62f, 0.3f}, {0.8f, 0.46f}, {0.9f, 0.26f}, {1, 0.4f}, {1, kHorizon}}),
                          k.far});
    } else {  // mesas with flat tops
        layers.push_back({Polygon({{0, kHorizon}, {0, 0.36f}, {0.12f, 0.36f}, {0.15f, 0.44f}, {0.3f, 0.44f},
                                   {0.33f, 0.32f}, {0.46f, 0.32f}, {0.5f, 0.46f}, {0.68f, 0.46f}, {0.72f, 0.38f},
                                   {0.86f, 0.38f}, {0.9f, 0.44f}, {1, 0.44f}, {1, kHorizon}}),
                          k.far});
    }
    // Comes after the sky and far ridges and before the walls, which have to stand over both
    // ridges and ground.
    layers.push_back({Box(0, kHorizon, 1, 1), k.ground});
    // The walls that line the track, dark against the ground.
    layers.push_back({Polygon({{0, 0.3f}, {0.3f, kHorizon - 0.02f}, {0.36f, kHorizon + 0.02f}, {0, 0.95f}}), k.nearRidge});
    // The left wall mirrored, each x taken as 1 - x; keep the two in step.
    layers.push_back({Polygon({{1, 0.3f}, {0.7f, kHorizon - 0.02f}, {0.64f, kHorizon + 0.02f}, {1, 0.95f}}), k.nearRidge});
    // Six guides of five lanes, from a point on the horizon out to the bottom edge.
    for (int i = 0; i <= 5; ++i) {
        // Bottom ends run from 0.12 to 0.88, 0.152 apart.
        const float x = 0.12f + 0.76f * static_cast<float>(i) / 5.0f;
        // Pulls the far end to 12 percent of its distance from the middle, so the outermost
        // guides, at 0.12 and 0.88, end at about 0.454 and 0.546. Each guide also narrows from
        // 0.016 to 0.006, which adds to the depth.
        const float top = 0.5f + (x - 0.5f) * 0.12f;
        layers.push_back({Polygon({{top - 0.003f, kHorizon + 0.02f}, {top + 0.003f, kHorizon + 0.02f},
                                   {x + 0.008f, 1.0f}, {x - 0.008f, 1.0f}}),
                          {k.lanes.r, k.lanes.g, k.lanes.b, 0.85f}});
    }
    // The accents come last because they lie on top of the walls, ground and guides.
    if (at == 1) {  // crystals on the walls' feet
        for (float x : {0.08f, 0.9f})
            layers.push_back({Polygon({{x - 0.03f, 0.9f}, {x, 0.66f}, {x + 0.03f, 0.9f}}), k.accent});
    } else if (at == 2) {  // glowing seams in the walls
        layers.push_back({Polygon({{0.02f, 0.5f}, {0.2f, 0.56f}, {0.2f, 0.58f}, {0.02f, 0.53f}}), k.accent});
        layers.push_back({Polygon({{0.98f, 0.62f}, {0.78f, 0.57f}, {0.78f, 0.59f}, {0.98f, 0.66f}}), k.accent});
    } else {  // a rock on the track
        layers.push_back({Polygon({{0.44f, 0.78f}, {0.47f, 0.7f}, {0.53f, 0.69f}, {0.56f, 0.78f}}), k.accent});
    }
    // On a repeated call Register drops the fresh layers, and the texture already there stays.
    Register(name, std::move(layers), kLocationPictureWidth, kLocationPictureHeight);
    return name;
}

std::string PowerUpIcon(int place) {
    if (place < 0 || place > 5) return {};
    return "icon_powerup_" + std::to_string(place);
}

}  // namespace dl::ui
