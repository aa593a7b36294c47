/*
 * Computes corner positions for simple solids and appends them as flat-shaded faces to a fresh
 * mesh. The makers feed their corners to AddFlatTriangle, AddFlatQuad or AddFlatFan, which derive
 * one normal per face and append that face's own vertices. Nothing is shared between calls; a
 * rejected size returns the mesh with its name set and no geometry. The order in which corners are
 * passed decides both the normal and the visible side, so reordering arguments turns a face inside
 * out.
 */
#include "game/content/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace dl::content {
using eng::Color;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

// The right-hand rule gives the direction: (0,0,0), (1,0,0), (0,1,0) yields +Z, and swapping b and
// c yields -Z.
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return eng::Normalized(glm::cross(b - a, c - a)); }

void AddFlatTriangle(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
    const Vec3 n = FaceNormal(a, b, c);
    // The three vertices are appended back to back, so the index of the first one also fixes the
    // other two as i + 1 and i + 2.
    std::uint32_t i = m.AddVertex(a, n, color);
    m.AddVertex(b, n, color);
    m.AddVertex(c, n, color);
    m.AddTriangle(i, i + 1, i + 2);
}

// A planar quad a-b-c-d (in winding order) as two triangles on four vertices.
void AddFlatQuad(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
    // Only a, b and c set the normal, so d has to lie in their plane and those three must not be
    // on one line.
    const Vec3 n = FaceNormal(a, b, c);
    std::uint32_t i = m.AddVertex(a, n, color);
    m.AddVertex(b, n, color);
    m.AddVertex(c, n, color);
    m.AddVertex(d, n, color);
    // The quad is split along the a-c diagonal; both halves keep the a-b-c-d direction and so face
    // the same way.
    m.AddTriangle(i, i + 1, i + 2);
    m.AddTriangle(i, i + 2, i + 3);
}

// A convex planar polygon, already in outward winding, as a fan.
void AddFlatFan(Mesh& m, const std::vector<Vec3>& ring, const Color& color) {
    if (ring.size() < 3) return;
    const Vec3 n = FaceNormal(ring[0], ring[1], ring[2]);
    // Read before the vertices are appended, so it is the index that ring[0] is about to get.
    std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : ring) m.AddVertex(p, n, color);
    // All triangles share ring[0]: a ring of 6 runs k = 1..4 and gives 4 triangles. In a concave
    // ring some of them would fall outside the outline.
    for (std::uint32_t k = 1; k + 1 < ring.size(); ++k) m.AddTriangle(first, first + k, first + k + 1);
}

// The angle goes from +X towards +Z, so with 4 segments i = 1 is (0, y, radius). Passing i ==
// segments is allowed and lands on i = 0 again up to float rounding, which lets callers use i + 1
// without wrapping.
Vec3 OnCircle(float radius, float y, int i, int segments) {
    const float a = 2.0f * eng::kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// Shoelace sum, positive for counter-clockwise order. The unit square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0, halved to 1; reversed, it gives -1.
float SignedArea(const std::vector<Vec2>& poly) {
    float area = 0.0f;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

// Twice the signed area of triangle o-a-b: positive when b lies to the left of the direction from
// o to a, zero when the three are in line.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. Points exactly on an edge count as inside, so a corner that
// merely touches a candidate ear blocks it.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon: index triples.
std::vector<std::array<std::size_t, 3>> Triangulate(const std::vector<Vec2>& poly) {
    std::vector<std::array<std::size_t, 3>> out;
    // Indices into poly of the corners not yet cut, kept in outline order so that neighbours in
    // this list are neighbours in the remaining polygon.
    std::vector<std::size_t> left(poly.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::size_t guard = 0;
    // Each pass cuts one ear or ends the loop, so a polygon of n corners takes n - 3 passes plus
    // the final triangle, n - 2 triangles in total.
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (std::size_t i = 0, n = left.size(); i < n; ++i) {
            std::size_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const Vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            if (Cross2(a, b, c) <= 0.0f) continue;  // reflex or flat corner
            bool empty = true;
            for (std::size_t k : left) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            // Removing the ear's tip makes ia and ic neighbours. The scan must restart afterwards
            // because n and i no longer match the shortened list.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on the rest
    }
    if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
    return out;
}

} // namespace

Mesh MakeBox(const Vec3& size, const Color& color) {
    Mesh m;
    m.name = "Box";
    // Zero is accepted and gives a box flattened along that axis.
    if (size.x < 0 || size.y < 0 || size.z < 0) return m;
    const Vec3 h = size * 0.5f;
    // Corners: bit 0 → x, bit 1 → y, bit 2 → z (0 = negative side).
    auto c = [&](int i) { return Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z); };
    // The four corners of a face share one bit: +X uses 1, 3, 5 and 7, all with bit 0 set.
    // Starting 1, 3, 7 goes up in y and then in z, and y cross z is +X.
    AddFlatQuad(m, c(1), c(3), c(7), c(5), color);  // +X
    AddFlatQuad(m, c(0), c(4), c(6), c(2), color);  // -X
    AddFlatQuad(m, c(2), c(6), c(7), c(3), color);  // +Y
    AddFlatQuad(m, c(0), c(1), c(5), c(4), color);  // -Y
    AddFlatQuad(m, c(4), c(5), c(7), c(6), color);  // +Z
    AddFlatQuad(m, c(0), c(2), c(3), c(1), color);  // -Z
    return m;
}

Mesh MakeIcosphere(float radius, int subdivisions, const Color& color) {
    Mesh m;
    m.name = "Icosphere";
    if (radius < 0 || subdivisions < 0) return m;
    // Caps the result at 20 * 4^5 = 20480 faces, which is 61440 vertices because faces share none.
    subdivisions = std::min(subdivisions, 5);
    // The golden ratio: with it the twelve points below are the corners of a regular icosahedron.
    // They are kept at unit length until the end, where radius is applied.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Remembers the midpoint of each edge for this level, so the two faces on an edge use one
        // vertex. The first split then goes from 12 to 12 + 30 = 42 points instead of 72.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto mid = [&](std::uint32_t a, std::uint32_t b) {
            // Sorted, because the neighbouring face walks the same edge in the other direction.
            // The pair refers to the parameters a and b, which live until the lambda returns; the
            // map stores copies.
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalising lifts the midpoint from the flat edge onto the unit sphere; without it
            // the split would add faces but no roundness.
            v.push_back(glm::normalize((v[a] + v[b]) * 0.5f));
            std::uint32_t id = static_cast<std::uint32_t>(v.size() - 1);
            midpoints.emplace(key, id);
            return id;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            std::uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            // Three corner triangles and the middle one, each wound like its parent, so the
            // outward side survives every level.
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    m.positions.reserve(faces.size() * 3);
    for (const auto& f : faces) AddFlatTriangle(m, v[f[0]] * radius, v[f[1]] * radius, v[f[2]] * radius, color);
    return m;
}

Mesh MakeCylinder(float radius, float height, int segments, const Color& color, bool capped) {
    Mesh m;
    m.name = "Cylinder";
    if (segments < 3 || radius < 0) return m;
    for (int i = 0; i < segments; ++i) {
        // Counter-clockwise seen from outside: bottom i, top i, top i+1, bottom i+1.
        AddFlatQuad(m, OnCircle(radius, 0, i, segments), OnCircle(radius, height, i, segments),
                    OnCircle(radius, height, i + 1, segments), OnCircle(radius, 0, i + 1, segments), color);
    }
    if (capped) {
        std::vector<Vec3> top, bottom;
        for (int i = 0; i < segments; ++i) {
            // The top ring runs backwards (for 6 segments: 6, 5, 4, 3, 2, 1, where 6 coincides
            // with 0) so that its normal points up. The bottom ring runs forwards, which makes its
            // normal point down.
            top.push_back(OnCircle(radius, height, segments - i, segments));
            bottom.push_back(OnCircle(radius, 0, i, segments));
        }
        AddFlatFan(m, top, color);
        AddFlatFan(m, bottom, color);
    }
    return m;
}

Mesh MakeCone(float radius, float height, int segments, const Color& color) {
    Mesh m;
    m.name = "Cone";
    if (segments < 3 || radius < 0) return m;
    const Vec3 apex(0, height, 0);
    std::vector<Vec3> base;
    for (int i = 0; i < segments; ++i) {
        // Passing the apex second gives the same outward turn as the cylinder's sides. With 6
        // segments there are 6 of these and 4 base triangles.
        AddFlatTriangle(m, OnCircle(radius, 0, i, segments), apex, OnCircle(radius, 0, i + 1, segments), color);
        base.push_back(OnCircle(radius, 0, i, segments));
    }
    AddFlatFan(m, base, color);
    return m;
}

Mesh MakeExtrusion(const std::vector<Vec2>& outline, float depth, const Color& color) {
    Mesh m;
    m.name = "Extrusion";
    if (outline.size() < 3) return m;
    std::vector<Vec2> poly = outline;
    // The walls and Triangulate below both rely on counter-clockwise order; a clockwise outline
    // would face inward and have no convex corners to clip.
    if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    const float hz = depth * 0.5f;
    const std::size_t n = poly.size();
    // One wall per outline edge, the last joining back to the first point. A square gives 4 quads
    // and 2 triangles per cap, 12 triangles in all.
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % n];
        AddFlatQuad(m, {p.x, p.y, -hz}, {q.x, q.y, -hz}, {q.x, q.y, hz}, {p.x, p.y, hz}, color);
    }
    // Caps: the front (+Z) keeps the counter-clockwise order, the back reverses it.
    for (const auto& tri : Triangulate(poly)) {
        const Vec2 &a = poly[tri[0]], &b = poly[tri[1]], &c = poly[tri[2]];
        AddFlatTriangle(m, {a.x, a.y, hz}, {b.x, b.y, hz}, {c.x, c.y, hz}, color);
        AddFlatTriangle(m, {a.x, a.y, -hz}, {c.x, c.y, -hz}, {b.x, b.y, -hz}, color);
    }
    return m;
}

Mesh MakeLathe(const std::vector<Vec2>& profile, int segments, const Color& color) {
    Mesh m;
    m.name = "Lathe";
    if (profile.size() < 2 || segments < 3) return m;
    for (const Vec2& p : profile)
        if (p.x < 0) return m;
    // At or below this radius a ring shrinks to practically one point, so a quad there would have
    // a side of no length.
    constexpr float kOnAxis = 1e-6f;
    // Each pair of neighbouring profile points makes one band. No caps are added, so a profile
    // that starts or ends away from the axis stays open there.
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vec2 lo = profile[k], hi = profile[k + 1];
        for (int i = 0; i < segments; ++i) {
            // These are the corners of a cylinder side, lo below and hi above; a profile listed
            // from top to bottom would turn the faces inward.
            const Vec3 a = OnCircle(lo.x, lo.y, i, segments), b = OnCircle(hi.x, hi.y, i, segments);
            const Vec3 c = OnCircle(hi.x, hi.y, i + 1, segments), d = OnCircle(lo.x, lo.y, i + 1, segments);
            const bool loOnAxis = lo.x <= kOnAxis, hiOnAxis = hi.x <= kOnAxis;
            // A stretch that runs along the axis itself has no surface.
            if (loOnAxis && hiOnAxis) continue;
            if (loOnAxis) AddFlatTriangle(m, a, b, c, color);       // a == d on the axis
            else if (hiOnAxis) AddFlatTriangle(m, a, b, d, color);  // b == c on the axis
            else AddFlatQuad(m, a, b, c, d, color);
        }
    }
    return m;
}

} // namespace dl::content
