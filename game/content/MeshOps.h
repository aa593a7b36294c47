#pragma once
// MeshOps — combining and reshaping meshes made by MeshBuilder.
//
//   eng::Mesh dragon;                                         // start empty
//   Merge(dragon, MakeBox({1, 0.6f, 2}, body), TRS({0, 0.5f, 0}));
//   Merge(dragon, wing, TRS({0.8f, 0.7f, 0}, eng::Euler(0, 0, -20), {1, 1, 1}));
//   ColorByHeight(dragon, dark, light);                       // cheap shading
//
// All of these keep the flat-shading convention (see MeshBuilder.h):
// operations that move vertices recompute the face normals.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace dl::content {

// Translation × rotation × scale, the matrix a Transform would give.
eng::Mat4 TRS(const eng::Vec3& position, const eng::Quat& rotation = eng::QuatIdentity(),
              const eng::Vec3& scale = eng::Vec3(1.0f));

// Moves every vertex by m; normals follow (inverse transpose, renormalised).
// A mirroring matrix (negative determinant) also flips the winding, so the
// result stays outward-facing.
void TransformMesh(eng::Mesh& mesh, const eng::Mat4& m);

// Appends `part`, moved by m, to `into`.
void Merge(eng::Mesh& into, const eng::Mesh& part, const eng::Mat4& m = eng::Mat4(1.0f));

// Paints every vertex one colour.
void Recolor(eng::Mesh& mesh, const eng::Color& color);
// Paints by height: the lowest vertex gets bottom, the highest top.
void ColorByHeight(eng::Mesh& mesh, const eng::Color& bottom, const eng::Color& top);

// Pushes each vertex along a pseudo-random direction of length up to
// `amount`, chosen from its position and the seed, so vertices that share
// a position move together and a closed mesh stays closed. Then
// recomputes the face normals.
void Displace(eng::Mesh& mesh, float amount, std::uint32_t seed);

// Sets every vertex normal to its triangle's face normal.
void RecalculateFlatNormals(eng::Mesh& mesh);

// True when every edge is shared by exactly two triangles running it in
// opposite directions (positions compared within 1e-4): a closed,
// consistently wound surface.
bool IsClosed(const eng::Mesh& mesh);
// Signed volume enclosed by a closed mesh; positive when it faces outward.
float SignedVolume(const eng::Mesh& mesh);

} // namespace dl::content
