/*
 * Builds the look of the track in code, from boxes, lathes, cones and extrusions merged into
 * larger meshes. A location picks a palette and a family of shapes; MakeRock and MakeBorder pass
 * both on to the matching builder, which returns stone and accent as separate meshes so they can
 * take different materials. Colours go into the meshes, while the materials are tinted white. The
 * seed feeds both ShapeRandom and Displace, so adding or moving a random draw changes the shapes
 * built after it. DressBackdrop puts a location's ground and hills on an object, and Spin turns a
 * model frame by frame.
 */
#include "game/content/TrackModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Services.h"
#include "game/combat/PowerUpObject.h"
#include "game/content/MeshBuilder.h"
#include "game/content/ModelsCommon.h"

namespace dl::content {
using eng::Color;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

// An unknown location falls back to 0. Both the palette lookup and the shape switches go through
// here, so a bad value can't index past the three palettes or pair one place's colours with
// another's shapes.
int Location(int location) { return location >= 0 && location < 3 ? location : 0; }

// Rotation that turns +Y (the axis MeshBuilder's cones and lathes rise along)
// onto direction d.
eng::Quat FromUp(const Vec3& d) {
    // The right-hand rotation acts first: 90 degrees about X takes +Y to +Z, and LookRotation then
    // takes +Z to d. Its up hint must not be parallel to d, so directions within about 8 degrees
    // of vertical use forward instead.
    const Vec3 n = eng::Normalized(d);
    const Vec3 up = std::fabs(n.y) > 0.99f ? eng::kVec3Forward : eng::kVec3Up;
    return eng::LookRotation(n, up) * eng::Euler(90.0f, 0.0f, 0.0f);
}

// A six-sided crystal shard of length len along +Y: a prism with a pointed tip.
Mesh Shard(float radius, float len, const Color& c) {
    // The profile is a list of radius and height pairs, starting and ending on the axis to close
    // the shape. A shard of length 10 has straight sides up to 7.2 and narrows to its tip over the
    // last 2.8.
    return MakeLathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius, len * 0.72f}, {0.0f, len}}, 6, c);
}

// A lumpy boulder of the given radii, standing on y = 0 (sunk a little so it
// sits in the ground rather than on it).
Mesh Boulder(const Vec3& radii, float lump, std::uint32_t seed, const Color& dark, const Color& light) {
    // The order matters. The lumps are pushed into a unit sphere before scaling, so they grow with
    // the radii, and the colour goes on once the final shape is known. Only then is the lowest
    // point put on the ground and the whole sunk by 8% of the vertical radius: 0.4 for a radius of
    // 5.
    Mesh m = MakeIcosphere(1.0f, 1, Color::white);
    Displace(m, lump, seed);
    TransformMesh(m, TRS(Vec3(0.0f), eng::QuatIdentity(), radii));
    ColorByHeight(m, dark, light);
    StandOnGround(m);
    TransformMesh(m, TRS({0.0f, -0.08f * radii.y, 0.0f}));
    return m;
}

// Glowing cracks: thin slabs half sunk into an ellipsoid's surface in its upper part.
void AddCracks(Mesh& into, const Vec3& radii, float baseY, int count, ShapeRandom& r, const Color& c) {
    // The ellipsoid's centre is at baseY. For a Boulder on the ground that is 0.92 times its
    // vertical radius: one radius up, less the 8% it is sunk.
    for (int i = 0; i < count; ++i) {
        const float a = r.Range(0.0f, 2.0f * eng::kPi);
        const float up = r.Range(0.05f, 0.85f);
        // The horizontal part that makes dir a unit vector: up = 0.6 gives s = 0.8.
        const float s = std::sqrt(std::max(0.0f, 1.0f - up * up));
        const Vec3 dir(std::cos(a) * s, up, std::sin(a) * s);
        const Vec3 at(dir.x * radii.x * 0.93f, baseY + dir.y * radii.y * 0.93f, dir.z * radii.z * 0.93f);
        const float len = r.Range(0.35f, 0.7f) * std::max(radii.x, radii.y);
        Mesh slab = MakeBox({0.18f, len, 0.35f}, c);
        // LookRotation turns the slab's Z outward from the rock, and the roll, applied before it,
        // slants the crack within the surface.
        Merge(into, slab, TRS(at, eng::LookRotation(dir) * eng::Euler(0.0f, 0.0f, r.Range(-60.0f, 60.0f))));
    }
}

// w and h are the rough overall size, so the radii passed on are a little under half of w and
// about half of h. MakeRock has already brought variant into 0 to 2.
RockModel WastelandRock(int variant, float w, float h, std::uint32_t seed, const LocationPalette& p) {
    RockModel out;
    ShapeRandom r(seed);
    switch (variant) {
        case 0:  // a wind-worn boulder
            out.stone = Boulder({w * 0.45f, h * 0.5f, w * 0.42f}, 0.18f, seed, p.rockDark, p.rockLight);
            break;
        case 1: {  // a hoodoo: banded drums narrowing upward under a wider cap
            float y = 0.0f;
            const int drums = 3;
            for (int i = 0; i < drums; ++i) {
                const float dh = h * 0.8f / drums;
                // The radius shrinks from 0.42 to 0.28 of w before the random factor, so the cap
                // at 0.4 overhangs the top drum.
                const float rad = w * (0.42f - 0.07f * i) * r.Range(0.9f, 1.05f);
                Mesh d = MakeCylinder(rad, dh, 7, i % 2 ? p.accent : Shade(p.rockLight, 0.92f - 0.05f * i));
                Displace(d, 0.25f, seed + 11u * i);
                Merge(out.stone, d, TRS({0.0f, y, 0.0f}, eng::Euler(0.0f, r.Range(0.0f, 60.0f), 0.0f)));
                // Moving up by a little less than the drum's height makes the drums overlap, which
                // hides gaps between their displaced ends. For h = 10 the cap starts at 7.76 and
                // ends near 9.56.
                y += dh * 0.97f;
            }
            Mesh cap = MakeCylinder(w * 0.4f, h * 0.18f, 7, p.rockDark);
            Displace(cap, 0.3f, seed + 77u);
            Merge(out.stone, cap, TRS({0.0f, y, 0.0f}));
            break;
        }
        default: {  // a pair of boulders leaning together
            Merge(out.stone, Boulder({w * 0.3f, h * 0.55f, w * 0.3f}, 0.15f, seed, p.rockDark, p.rockLight),
                  TRS({-w * 0.2f, 0.0f, 0.0f}, eng::Euler(0.0f, 0.0f, -8.0f)));
            Merge(out.stone, Boulder({w * 0.26f, h * 0.4f, w * 0.28f}, 0.15f, seed + 5u, p.rockDark, p.rockLight),
                  TRS({w * 0.24f, 0.0f, 0.5f}, eng::Euler(0.0f, 30.0f, 6.0f)));
            break;
        }
    }
    return out;
}

RockModel ValleyRock(int variant, float w, float h, std::uint32_t seed, const LocationPalette& p) {
    RockModel out;
    ShapeRandom r(seed);
    // Variant 2 has a lower base and six shards, which makes it a cluster; the others have a
    // taller base and four or three shards.
    const float baseH = h * (variant == 2 ? 0.3f : 0.42f);
    out.stone = Boulder({w * 0.42f, baseH, w * 0.4f}, 0.2f, seed, p.rockDark, p.rockLight);
    const int shards = variant == 0 ? 4 : (variant == 1 ? 3 : 6);
    for (int i = 0; i < shards; ++i) {
        const bool main = i == 0;
        // Shard 0 is the tall, almost upright one in the middle. Its foot is inside the boulder,
        // so its tip can pass h: for h = 10 in variants 0 and 1 it starts at 1.26 and is 9.5 long,
        // reaching about 10.76.
        const float len = main ? h * 0.95f : h * r.Range(0.4f, 0.75f);
        const float rad = main ? w * 0.13f : w * r.Range(0.06f, 0.1f);
        // Spreads the shards evenly round the circle, then shifts each by up to 20 degrees so the
        // spacing doesn't look regular. Four shards are nominally 90 degrees apart.
        const float a = (static_cast<float>(i) / static_cast<float>(shards)) * 360.0f + r.Range(-20.0f, 20.0f);
        const float tilt = main ? r.Range(0.0f, 8.0f) : r.Range(18.0f, 38.0f);
        const float off = main ? 0.0f : w * r.Range(0.08f, 0.22f);
        const Vec3 at(std::cos(a * eng::kDeg2Rad) * off, baseH * 0.3f, std::sin(a * eng::kDeg2Rad) * off);
        const Vec3 dir = eng::Euler(0.0f, -a, tilt) * eng::kVec3Up;
        Mesh s = Shard(rad, len, main ? p.accent : Shade(p.accent, r.Range(0.85f, 1.1f)));
        Merge(out.accent, s, TRS(at, FromUp(dir)));
    }
    return out;
}

// Whichever variant is chosen, the lava pool is merged after the switch. Its radius is half of w,
// so it shows round the stone and sets the rock's real footprint.
RockModel MagmaRock(int variant, float w, float h, std::uint32_t seed, const LocationPalette& p) {
    RockModel out;
    ShapeRandom r(seed);
    switch (variant) {
        case 0: {  // a jagged lump
            const Vec3 radii(w * 0.44f, h * 0.5f, w * 0.42f);
            out.stone = Boulder(radii, 0.3f, seed, p.rockDark, p.rockLight);
            // The same radii go to the boulder and its cracks; if they differed, the slabs would
            // float above the stone or vanish inside it.
            AddCracks(out.accent, radii, radii.y * 0.92f, 6, r, p.accent);
            break;
        }
        case 1: {  // a basalt spire
            Mesh spire = MakeCone(w * 0.4f, h, 5, Color::white);
            Displace(spire, 0.35f, seed);
            ColorByHeight(spire, p.rockDark, p.rockLight);
            // Displacing the cone moves its base too, so it has to be put back on the ground
            // afterwards.
            StandOnGround(spire);
            out.stone = std::move(spire);
            for (int i = 0; i < 4; ++i) {
                const float y = h * r.Range(0.1f, 0.6f);
                // The cone's radius at height y: with w = 10 and h = 10 it is 2 at y = 5. The seam
                // is placed at 85% of that, partly buried in the side.
                const float rad = w * 0.4f * (1.0f - y / h);
                const float a = r.Range(0.0f, 2.0f * eng::kPi);
                const Vec3 at(std::cos(a) * rad * 0.85f, y, std::sin(a) * rad * 0.85f);
                Merge(out.accent, MakeBox({0.2f, h * 0.25f, 0.4f}, p.accent),
                      TRS(at, eng::Euler(0.0f, -a * eng::kRad2Deg, r.Range(-25.0f, 25.0f))));
            }
            break;
        }
        default: {  // two cracked slabs
            const Vec3 ra(w * 0.28f, h * 0.5f, w * 0.3f), rb(w * 0.25f, h * 0.36f, w * 0.26f);
            Merge(out.stone, Boulder(ra, 0.25f, seed, p.rockDark, p.rockLight), TRS({-w * 0.2f, 0.0f, 0.0f}));
            Merge(out.stone, Boulder(rb, 0.25f, seed + 3u, p.rockDark, p.rockLight), TRS({w * 0.25f, 0.0f, 0.4f}));
            // The cracks are made round the origin, where the boulder ra was made, and then moved
            // by the same offset as that boulder. Change both offsets together.
            Mesh cracks;
            AddCracks(cracks, ra, ra.y * 0.92f, 4, r, p.accent);
            Merge(out.accent, cracks, TRS({-w * 0.2f, 0.0f, 0.0f}));
            break;
        }
    }
    // A pool of lava round the foot.
    Merge(out.accent, MakeCylinder(w * 0.5f, 0.25f, 9, Shade(p.accent, 0.9f)), TRS({0.0f, -0.05f, 0.0f}));
    return out;
}

// ---- borders -----------------------------------------------------------------

// Border pieces stand at the border point; the cliff body lies toward -x
// (away from the track) and is 30 long in z so neighbours overlap.
constexpr float kBorderLength = 30.0f;

// Layer heights are random around h / layers and overlap by 5%, so the finished wall comes close
// to h but does not match it exactly.
RockModel WastelandBorder(int variant, float h, std::uint32_t seed, const LocationPalette& p) {
    RockModel out;
    ShapeRandom r(seed);
    // Layered mesa: banded slabs, each a little narrower, the bands
    // alternating sandstone and the ochre accent.
    const int layers = 4 + variant % 2;
    float y = 0.0f;
    for (int i = 0; i < layers; ++i) {
        const float lh = h / layers * r.Range(0.85f, 1.15f);
        const float width = 26.0f - 3.0f * i + r.Range(-1.5f, 1.5f);
        Mesh slab = MakeBox({width, lh, kBorderLength - 2.0f * i}, i % 2 ? p.accent : Shade(p.rockLight, 1.0f - 0.06f * i));
        Displace(slab, 0.6f, seed + 31u * i);
        // Half the width cancels out, so the face toward the track sits at x = 2 - 1.2 * i
        // whatever the random width: 2 for the lowest slab and -1.6 for the fourth. The box is
        // centred on its own origin, hence the half height added to y.
        Merge(out.stone, slab, TRS({-width * 0.5f + 2.0f - 1.2f * i, y + lh * 0.5f, r.Range(-1.0f, 1.0f)}));
        y += lh * 0.95f;
    }
    // These lie at x from 1 to 3, on the track side of the cliff face, so they reach further
    // toward the track than the slabs do.
    for (int i = 0; i < 3; ++i)  // fallen boulders at the foot
        Merge(out.stone,
              Boulder({r.Range(1.2f, 2.2f), r.Range(1.0f, 2.0f), r.Range(1.2f, 2.2f)}, 0.2f, seed + 101u * i,
                      p.rockDark, p.rockLight),
              TRS({r.Range(1.0f, 3.0f), 0.0f, r.Range(-12.0f, 12.0f)}));
    return out;
}

RockModel ValleyBorder(int variant, float h, std::uint32_t seed, const LocationPalette& p) {
    RockModel out;
    ShapeRandom r(seed);
    Mesh cliff = MakeBox({22.0f, h * 0.7f, kBorderLength}, Color::white);
    Displace(cliff, 1.2f, seed);
    ColorByHeight(cliff, p.rockDark, p.rockLight);
    // Before displacement the box spans x from -20 to 2 and y from 0 to 0.7 * h. The spires rise
    // out of it and give the border its upper outline.
    Merge(out.stone, cliff, TRS({-9.0f, h * 0.35f, 0.0f}));
    const int spires = 3 + variant;
    for (int i = 0; i < spires; ++i) {
        const float len = h * r.Range(0.5f, 0.95f);
        const Vec3 at(r.Range(-8.0f, 0.5f), h * r.Range(0.1f, 0.5f), r.Range(-12.0f, 12.0f));
        // The roll runs from -30 to 5 degrees, and a negative roll tips the spire toward +x, so
        // most of them lean toward the track.
        const Vec3 dir = eng::Euler(r.Range(-15.0f, 15.0f), 0.0f, r.Range(-30.0f, 5.0f)) * eng::kVec3Up;
        Merge(out.accent, Shard(r.Range(0.9f, 1.8f), len, Shade(p.accent, r.Range(0.85f, 1.1f))), TRS(at, FromUp(dir)));
    }
    return out;
}

RockModel MagmaBorder(int variant, float h, std::uint32_t seed, const LocationPalette& p) {
    RockModel out;
    ShapeRandom r(seed);
    // Basalt columns in a loose grid, tallest away from the track.
    const int rows = 3, cols = 5;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // The rows stand at about 0.45, 0.67 and 0.89 of h before the random factor, so the
            // back row shows over the front one.
            const float colH = h * (0.45f + 0.22f * i) * r.Range(0.75f, 1.1f);
            const Vec3 at(-2.0f - 5.5f * i + r.Range(-0.6f, 0.6f), 0.0f, -12.0f + 6.0f * j + r.Range(-0.8f, 0.8f));
            Mesh c = MakeCylinder(r.Range(2.4f, 3.0f), colH, 6, Color::white);
            // Adding row, column and variant steps the shade through 0.9, 0.95 and 1.0, so direct
            // neighbours differ and single columns stay readable.
            ColorByHeight(c, p.rockDark, Shade(p.rockLight, 0.9f + 0.05f * static_cast<float>((i + j + variant) % 3)));
            Merge(out.stone, c, TRS(at, eng::Euler(0.0f, r.Range(0.0f, 60.0f), 0.0f)));
        }
    // A lava stream along the foot and glowing seams between the columns.
    Merge(out.accent, MakeBox({3.0f, 0.3f, kBorderLength}, p.accent), TRS({1.5f, 0.0f, 0.0f}));
    // The seams stand at z = -9, -3, 3 and 9, halfway between the columns at -12, -6, 0, 6 and 12.
    for (int j = 0; j < 4; ++j)
        Merge(out.accent, MakeBox({0.3f, h * r.Range(0.2f, 0.4f), 0.5f}, p.accent),
              TRS({0.4f, h * 0.12f, -9.0f + 6.0f * j}, eng::Euler(0.0f, 0.0f, r.Range(-10.0f, 10.0f))));
    return out;
}

// ---- pickups -------------------------------------------------------------------

// The outline of a regular star with `points` tips, outer radius ro, inner ri.
std::vector<Vec2> Star(int points, float ro, float ri) {
    // Starts at the top and goes round in half-tip steps, switching between outer and inner
    // radius. Five points give ten corners, 36 degrees apart.
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = eng::kPi * 0.5f + eng::kPi * static_cast<float>(i) / static_cast<float>(points);
        const float rr = i % 2 ? ri : ro;
        out.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    return out;
}

std::vector<Vec2> Cross(float arm, float half) {  // a plus sign
    return {{-half, arm}, {half, arm}, {half, half}, {arm, half}, {arm, -half}, {half, -half},
            {half, -arm}, {-half, -arm}, {-half, -half}, {-arm, -half}, {-arm, half}, {-half, half}};
}

Mesh ShieldPickup(const Color& c) {
    // The smaller, brighter plate is shifted along -z so that it stands out from the body instead
    // of being hidden in it.
    Mesh m = MakeExtrusion({{-1.1f, 1.2f}, {1.1f, 1.2f}, {1.1f, 0.2f}, {0.0f, -1.4f}, {-1.1f, 0.2f}}, 0.45f, c);
    Merge(m, MakeExtrusion({{-0.6f, 0.75f}, {0.6f, 0.75f}, {0.6f, 0.15f}, {0.0f, -0.75f}, {-0.6f, 0.15f}}, 0.3f,
                           Shade(c, 1.5f)),
          TRS({0.0f, 0.0f, -0.3f}));
    return m;
}

Mesh RocketPickup(const Color& c) {
    const Color white = Color::FromBytes(235, 235, 240);
    Mesh m = MakeCylinder(0.42f, 1.6f, 8, white);
    // The nose a little wider than the body, so its base and the body's cap share no edge.
    Merge(m, MakeCone(0.46f, 0.8f, 8, c), TRS({0.0f, 1.58f, 0.0f}));
    // The right-hand transform pushes the fin out along Z first, and the left-hand one then turns
    // it round the body. The other way round, all three fins would end up in the same place.
    for (int i = 0; i < 3; ++i)
        Merge(m, MakeBox({0.08f, 0.6f, 0.5f}, c),
              TRS({0.0f, 0.3f, 0.0f}, eng::Euler(0.0f, 120.0f * i, 0.0f)) * TRS({0.0f, 0.0f, 0.55f}));
    Merge(m, MakeCone(0.3f, 0.7f, 6, Color::FromBytes(255, 170, 40)), TRS({0.0f, 0.0f, 0.0f}, eng::Euler(180.0f, 0.0f, 0.0f)));
    // The rotation is applied before the move, so the rocket tilts about the foot of its body,
    // which is still at the origin at this point.
    TransformMesh(m, TRS({0.0f, -0.9f, 0.0f}, eng::Euler(0.0f, 0.0f, -30.0f)));
    return m;
}

Mesh X2Pickup(const Color& c) {
    // An "x" and a seven-segment "2" (segments a, b, g, e, d).
    const float t = 0.28f;
    Mesh m = MakeExtrusion({{-0.15f, 0.0f}, {-0.7f, 0.55f}, {-0.5f, 0.75f}, {0.05f, 0.2f}, {0.6f, 0.75f},
                            {0.8f, 0.55f}, {0.25f, 0.0f}, {0.8f, -0.55f}, {0.6f, -0.75f}, {0.05f, -0.2f},
                            {-0.5f, -0.75f}, {-0.7f, -0.55f}},
                           0.4f, c);
    // Shrinks and moves the "x" before the digit is merged in, so the digit keeps its full size.
    TransformMesh(m, TRS({-0.75f, -0.2f, 0.0f}, eng::QuatIdentity(), Vec3(0.8f)));
    const Vec3 o(0.75f, 0.0f, 0.0f);
    Merge(m, MakeBox({1.0f, t, 0.4f}, c), TRS(o + Vec3(0.0f, 1.0f, 0.0f)));            // a
    // Half the stroke is taken off so that the upright's outer edge lines up with the ends of the
    // bars: 0.36 + 0.14 = 0.5.
    Merge(m, MakeBox({t, 1.0f, 0.4f}, c), TRS(o + Vec3(0.5f - t * 0.5f, 0.5f, 0.0f)));  // b
    Merge(m, MakeBox({1.0f, t, 0.4f}, c), TRS(o + Vec3(0.0f, 0.0f, 0.0f)));            // g
    Merge(m, MakeBox({t, 1.0f, 0.4f}, c), TRS(o + Vec3(-0.5f + t * 0.5f, -0.5f, 0.0f))); // e
    Merge(m, MakeBox({1.0f, t, 0.4f}, c), TRS(o + Vec3(0.0f, -1.0f, 0.0f)));           // d
    return m;
}

Mesh RagePickup(const Color& c) {
    Mesh m = MakeIcosphere(0.75f, 1, c);
    const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                         {1, 1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, 1, -1}, {-1, -1, -1}};
    for (const Vec3& d : dirs)
        Merge(m, MakeCone(0.28f, 0.8f, 4, Color::FromBytes(255, 200, 60)), TRS(eng::Normalized(d) * 0.55f, FromUp(d)));
    return m;
}

Mesh PotionPickup(const Color& c) {
    // The profile begins and ends on the axis, which closes the bottle. The cork is wider than the
    // neck and starts just below its top, so no gap shows.
    Mesh m = MakeLathe({{0.0f, -1.1f}, {0.7f, -1.0f}, {0.85f, -0.5f}, {0.7f, 0.0f}, {0.28f, 0.3f}, {0.26f, 0.75f},
                        {0.0f, 0.76f}},
                       8, c);
    Merge(m, MakeCylinder(0.32f, 0.3f, 8, Color::FromBytes(140, 90, 50)), TRS({0.0f, 0.75f, 0.0f}));  // the cork
    return m;
}

Mesh MagnetPickup(const Color& c) {
    // A horseshoe: a half ring with two straight arms, silver pole tips.
    std::vector<Vec2> outline;
    const int steps = 8;
    const float ro = 1.1f, ri = 0.5f, arm = 0.7f;
    outline.push_back({ro, arm});
    for (int i = 0; i <= steps; ++i) {
        const float a = -eng::kPi * static_cast<float>(i) / static_cast<float>(steps);
        outline.push_back({std::cos(a) * ro, std::sin(a) * ro});
    }
    outline.push_back({-ro, arm});
    outline.push_back({-ri, arm});
    // The inner arc is walked backwards, so outer edge, left arm, inner edge and right arm form
    // one closed loop that doesn't cross itself.
    for (int i = steps; i >= 0; --i) {
        const float a = -eng::kPi * static_cast<float>(i) / static_cast<float>(steps);
        outline.push_back({std::cos(a) * ri, std::sin(a) * ri});
    }
    outline.push_back({ri, arm});
    Mesh m = MakeExtrusion(outline, 0.5f, c);
    const Color silver = Color::FromBytes(220, 225, 235);
    // The arm runs from x = 0.5 to 1.1, so the tip is centred on 0.8. It is slightly thicker than
    // the arm, 0.52 against 0.5, so their faces don't coincide and flicker.
    Merge(m, MakeBox({0.6f, 0.35f, 0.52f}, silver), TRS({0.8f, arm + 0.17f, 0.0f}));
    Merge(m, MakeBox({0.6f, 0.35f, 0.52f}, silver), TRS({-0.8f, arm + 0.17f, 0.0f}));
    TransformMesh(m, TRS({0.0f, 0.0f, 0.0f}, eng::Euler(0.0f, 0.0f, 20.0f)));
    return m;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The entries are filled by position: a new field in LocationPalette needs a value at
// the matching place in all three.
const LocationPalette& PaletteOf(int location) {
    static const LocationPalette kPalettes[3] = {
        // Wasteland of Dragons: sun-baked sandstone and ochre bands in dust.
        {Color::FromBytes(128, 78, 46), Color::FromBytes(214, 160, 104), Color::FromBytes(190, 104, 58),
         Color::FromBytes(196, 160, 110), Color::FromBytes(168, 118, 80), Color::black, 1.0f},
        // Crystal Valley: blue-grey stone under glassy ice-blue shards.
        {Color::FromBytes(62, 82, 120), Color::FromBytes(160, 190, 222), Color::FromBytes(150, 225, 255, 200),
         Color::FromBytes(176, 206, 228), Color::FromBytes(120, 150, 196), Color::FromBytes(40, 90, 130), 0.78f},
        // Magma: near-black basalt split by glowing orange cracks.
        {Color::FromBytes(26, 22, 24), Color::FromBytes(70, 58, 56), Color::FromBytes(255, 120, 30),
         Color::FromBytes(48, 36, 34), Color::FromBytes(36, 28, 30), Color::FromBytes(255, 96, 16), 1.0f},
    };
    return kPalettes[Location(location)];
}

RockModel MakeRock(int location, int variant, float width, float height, std::uint32_t seed) {
    const LocationPalette& p = PaletteOf(location);
    // Wraps any variant into 0 to 2. The remainder of a negative number is negative in C++, hence
    // the added 3: -1 becomes 2, and 7 becomes 1.
    variant = ((variant % 3) + 3) % 3;
    switch (Location(location)) {
        case 1: return ValleyRock(variant, width, height, seed, p);
        case 2: return MagmaRock(variant, width, height, seed, p);
        default: return WastelandRock(variant, width, height, seed, p);
    }
}

// Takes the same location and variant rules as MakeRock, but no width: the builders use fixed
// widths and the shared border length.
RockModel MakeBorder(int location, int variant, float height, std::uint32_t seed) {
    const LocationPalette& p = PaletteOf(location);
    variant = ((variant % 3) + 3) % 3;
    switch (Location(location)) {
        case 1: return ValleyBorder(variant, height, seed, p);
        case 2: return MagmaBorder(variant, height, seed, p);
        default: return WastelandBorder(variant, height, seed, p);
    }
}

// The valley is the one place that uses the palette's alpha. The magma material takes the glow but
// stays opaque white, and the wasteland passes no glow.
eng::MaterialPtr AccentMaterial(int location) {
    const LocationPalette& p = PaletteOf(location);
    switch (Location(location)) {
        case 1: {
            // Glass: the shards let the sky through and catch a cool glow.
            auto m = MakeMaterial("ValleyShard", WithAlpha(Color::white, p.accentAlpha), p.glow);
            m->renderQueue = 3000;
            return m;
        }
        case 2: return MakeMaterial("MagmaCrack", Color::white, p.glow);
        default: return MakeMaterial("WastelandBand", Color::white);
    }
}

eng::MaterialPtr StoneMaterial() { return MakeMaterial("Stone", Color::white); }

eng::MaterialPtr RockMaterial() {
    eng::MaterialPtr m = MakeMaterial("Rock", Color::white);
    m->SetFloat(kRimProperty, 1.0f);
    return m;
}

eng::Mesh MakeCrystalMesh() {
    Mesh m = MakeLathe({{0.0f, 0.0f}, {0.75f, 0.9f}, {0.75f, 1.3f}, {0.0f, 2.4f}}, 6, CrystalColor());
    // The lathe is 2.4 tall and starts at y = 0; moving it down by half centres the crystal on its
    // origin.
    TransformMesh(m, TRS({0.0f, -1.2f, 0.0f}));
    return m;
}

eng::Color CrystalColor() { return Color::FromBytes(90, 230, 255); }

// A new kind needs a case here and in MakePickupMesh. Without one it is white here and gets an
// empty mesh there.
eng::Color PickupColor(int kind) {
    switch (kind) {
        case PowerUpObject::Crystal: return CrystalColor();
        case PowerUpObject::Shield: return Color::FromBytes(60, 130, 255);
        case PowerUpObject::RocketKind: return Color::FromBytes(230, 50, 40);
        case PowerUpObject::X2: return Color::FromBytes(255, 196, 30);
        case PowerUpObject::RageKind: return Color::FromBytes(220, 30, 30);
        case PowerUpObject::InvisibilityKind: return Color::FromBytes(170, 90, 255);
        case PowerUpObject::MagnetKind: return Color::FromBytes(210, 35, 45);
        case PowerUpObject::Heal: return Color::FromBytes(60, 220, 90);
        case PowerUpObject::ChestStar: return Color::FromBytes(255, 215, 50);
        default: return Color::white;
    }
}

eng::Mesh MakePickupMesh(int kind) {
    const Color c = PickupColor(kind);
    switch (kind) {
        case PowerUpObject::Crystal: return MakeCrystalMesh();
        case PowerUpObject::Shield: return ShieldPickup(c);
        case PowerUpObject::RocketKind: return RocketPickup(c);
        case PowerUpObject::X2: return X2Pickup(c);
        case PowerUpObject::RageKind: return RagePickup(c);
        case PowerUpObject::InvisibilityKind: return PotionPickup(c);
        case PowerUpObject::MagnetKind: return MagnetPickup(c);
        case PowerUpObject::Heal: return MakeExtrusion(Cross(1.1f, 0.38f), 0.45f, c);
        case PowerUpObject::ChestStar: return MakeExtrusion(Star(5, 1.3f, 0.55f), 0.45f, c);
        default: return {};
    }
}

namespace {

// Thin lines on the floor between the five lanes and at their outer edges,
// bright near the dragon and melting into the ground with distance (drawn
// in short pieces, each a little closer to the ground's colour).
void AddLaneGuides(Mesh& m, int loc, const LocationPalette& p) {
    constexpr float kLaneSpacing = 8.0f;  // data/tuning/track.json's lanes
    constexpr float kNear = 70.0f, kFar = 700.0f;
    constexpr int kPieces = 28;
    // The other two places mix white into the ground colour; magma mixes in its orange accent.
    const Color line = loc == 2 ? eng::Lerp(p.ground, p.accent, 0.55f) : eng::Lerp(p.ground, Color::white, 0.4f);
    const float piece = (kFar - kNear) / static_cast<float>(kPieces);
    for (int k = 0; k < kPieces; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kPieces - 1);
        // The first piece has the full line colour and the last exactly the ground's, so the lines
        // end without a visible cut. The power below 1 makes the fade quicker at first: halfway
        // along, about 62% of it is done.
        const Color c = eng::Lerp(line, p.ground, std::pow(t, 0.7f));
        const float width = 0.45f - 0.15f * t;
        // Six lines bound five lanes: x = -20, -12, -4, 4, 12 and 20, with the middle lane centred
        // on 0.
        for (int g = -3; g <= 2; ++g) {
            const float x = (static_cast<float>(g) + 0.5f) * kLaneSpacing;
            Merge(m, MakeBox({width, 0.06f, piece * 0.98f}, c), TRS({x, 0.0f, kNear + piece * (static_cast<float>(k) + 0.5f)}));
        }
    }
}

} // namespace

eng::Mesh MakeBackdropMesh(int location, std::uint32_t seed) {
    const LocationPalette& p = PaletteOf(location);
    const int loc = Location(location);
    // Shifting the seed by location gives each place its own layout of hills from the same seed.
    ShapeRandom r(seed + 1000u * static_cast<std::uint32_t>(loc));
    Mesh m;
    // The floor: strips along the track of slightly different shades, so
    // the ground reads as ground, not as a flat colour. One strip lies under
    // the whole track (its seams are beyond the borders, never down the
    // middle of the view), the others step gently away from its shade.
    const float length = 3000.0f, z0 = -300.0f;
    // Thirteen strips cover x from -650 to 650, with their top face at y = 0. The middle strip
    // keeps the exact ground colour, which is also the colour the lane guides fade into.
    for (int i = -6; i <= 6; ++i) {
        const float x = 100.0f * static_cast<float>(i);
        const float shade = i == 0 ? 1.0f : r.Range(0.94f, 1.04f);
        Merge(m, MakeBox({100.0f, 2.0f, length}, Shade(p.ground, shade)), TRS({x, -1.0f, z0 + length * 0.5f}));
    }
    AddLaneGuides(m, loc, p);
    // Distant hills on both sides: mesas, icy peaks or volcanoes.
    for (float z = z0; z < z0 + length; z += 140.0f) {
        for (int side = -1; side <= 1; side += 2) {
            const float x = static_cast<float>(side) * r.Range(140.0f, 420.0f);
            const float h = r.Range(40.0f, 120.0f);
            const float w = r.Range(50.0f, 110.0f);
            const Vec3 at(x, 0.0f, z + r.Range(-40.0f, 40.0f));
            Mesh hill;
            switch (loc) {
                case 1:
                    hill = MakeCone(w * 0.5f, h * 1.3f, 5, Color::white);
                    ColorByHeight(hill, p.groundFar, Color::FromBytes(240, 248, 255));
                    break;
                case 2:
                    // The profile's last point is on the axis but lower than the rim, which leaves
                    // a shallow crater at the top.
                    hill = MakeLathe({{0.0f, 0.0f}, {w * 0.6f, 0.0f}, {w * 0.18f, h}, {0.0f, h * 0.92f}}, 7, Color::white);
                    ColorByHeight(hill, p.groundFar, Color::FromBytes(200, 70, 20));
                    break;
                default:
                    hill = MakeBox({w, h * 0.6f, w * 0.8f}, Color::white);
                    Displace(hill, 4.0f, seed + static_cast<std::uint32_t>(z));
                    ColorByHeight(hill, p.groundFar, p.rockLight);
                    // The box is centred on its origin, so without this its lower half would be
                    // under the floor.
                    StandOnGround(hill);
                    break;
            }
            Merge(m, hill, TRS(at, eng::Euler(0.0f, r.Range(0.0f, 90.0f), 0.0f)));
        }
    }
    return m;
}

eng::GameObject* BuildBackdrop(eng::World& world, eng::Transform* parent, int location) {
    eng::GameObject* o = world.CreateObject("Backdrop", parent);
    auto* r = o->AddComponent<eng::MeshRenderer>();
    // DressBackdrop changes the mesh and leaves the material alone, so the material is set here.
    r->material = StoneMaterial();
    r->castShadows = false;
    DressBackdrop(*o, location);
    return o;
}

// Can be called again on the same object to change its location: the renderer is reused and its
// mesh replaced. The whole mesh is rebuilt each time, so this belongs at a change of location, not
// in a frame update.
void DressBackdrop(eng::GameObject& backdrop, int location) {
    auto* r = backdrop.GetComponent<eng::MeshRenderer>();
    if (!r) r = backdrop.AddComponent<eng::MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(MakeBackdropMesh(location));
    // The name uses the corrected location, so an unknown one such as 7 is called "Backdrop0".
    r->mesh->name = "Backdrop" + std::to_string(Location(location));
}

void EnsureGlowTexture() {
    eng::TextureLibrary& lib = eng::Services::graphics().textures;
    // The texture is looked up by name first, so repeated calls make it once. The graphics service
    // has to be available before the first call.
    if (lib.Find("soft_glow")) return;
    constexpr int kSize = 64;
    auto t = std::make_shared<eng::Texture>("soft_glow", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Adding half a pixel samples the pixel's centre, so the glow is symmetric: u runs
            // from about -0.984 to 0.984.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Falls from the centre to 0 at the edge of the circle; the corners would be negative
            // and are clamped. Squaring it softens the rim: halfway out, alpha is 0.25. The colour
            // stays white throughout.
            const float a = eng::Clamp01(1.0f - std::sqrt(u * u + v * v));
            t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a * a});
        }
    lib.Set(t);
}

// Scaling by the frame time keeps the speed the same at any frame rate: 90 degrees per second over
// a sixtieth of a second is 1.5 degrees.
void Spin::Update() {
    if (world().visualsIdle()) return;  // a look only: the pickup's collider is its parent's
    // About the model's own vertical axis: pickups and their container are
    // never tilted, so it is the world's, without walking the parents each frame.
    transform()->Rotate(eng::kVec3Up, degreesPerSecond * eng::Time::deltaTime(), eng::Space::Self);
}

} // namespace dl::content
