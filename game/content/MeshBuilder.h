#pragma once
// MeshBuilder — low-poly shapes made in code, flat-shaded, vertex-coloured.
//
//   using namespace dl::content;
//   eng::Mesh rock = MakeIcosphere(1.0f, 1, eng::Color::FromBytes(120, 110, 100));
//   Displace(rock, 0.25f, /*seed*/ 7);                 // lumpy, still closed
//   eng::Mesh tower = MakeCylinder(0.5f, 3.0f, 7, eng::Color::gray);
//   Merge(tower, MakeCone(0.8f, 1.2f, 7, eng::Color::red), TRS({0, 3, 0}));
//   renderer->mesh = std::make_shared<eng::Mesh>(std::move(tower));
//
// Conventions for every builder:
// - Flat shading: each triangle owns its three vertices, all with the face
//   normal, so the facets read as facets under the sun.
// - Winding: for triangle (a, b, c), cross(b - a, c - a) points out of the
//   solid (the renderer culls the other side).
// - Closed: boxes, spheres, capped cylinders, cones, extrusions and lathes
//   whose profile starts and ends on the axis enclose their volume.
// - Placement: boxes and spheres are centred on the origin; cylinders,
//   cones and lathes stand on y = 0 and rise along +Y; extrusions span
//   z = -depth/2 .. +depth/2.
// Bad sizes (segments < 3, negative radius, a polygon of < 3 points) give
// an empty mesh rather than garbage.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace dl::content {

// An axis-aligned box of the given edge lengths.
eng::Mesh MakeBox(const eng::Vec3& size, const eng::Color& color);

// A sphere from an icosahedron split `subdivisions` times (0 gives the
// 20-face icosahedron; each step multiplies the faces by 4; at most 5).
eng::Mesh MakeIcosphere(float radius, int subdivisions, const eng::Color& color);

// A prism with a regular `segments`-gon cross-section; caps on both ends
// when `capped`.
eng::Mesh MakeCylinder(float radius, float height, int segments, const eng::Color& color, bool capped = true);

// A pyramid over a regular `segments`-gon, apex at y = height.
eng::Mesh MakeCone(float radius, float height, int segments, const eng::Color& color);

// The simple polygon `outline` (in the XY plane, either winding) swept
// along Z; caps are ear-clipped, so concave outlines work.
eng::Mesh MakeExtrusion(const std::vector<eng::Vec2>& outline, float depth, const eng::Color& color);

// The profile (x = radius >= 0, y = height), listed from bottom to top,
// turned `segments` times around the Y axis. Points on the axis close the
// shape there without degenerate triangles.
eng::Mesh MakeLathe(const std::vector<eng::Vec2>& profile, int segments, const eng::Color& color);

} // namespace dl::content
