/*
 * Edits the vertex, normal, colour and index arrays of a mesh in place, and measures finished
 * meshes. Merge goes through TransformMesh, and Displace ends in RecalculateFlatNormals. Displace
 * and IsClosed both treat corners as the same point by their rounded position, since flat-shaded
 * faces do not share vertices. Functions that write to a mesh finish with MarkChanged, directly or
 * through the function they call last.
 */
#include "game/content/MeshOps.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace dl::content {
using eng::Mat4;
using eng::Mesh;
using eng::Vec3;

namespace {

using Key = std::tuple<long long, long long, long long>;

// Positions that agree within 1e-4 share a key (rounded to a 1e-4 grid).
Key Quantize(const Vec3& p) {
    // Rounds to the nearest grid step: 0.50004 and 0.49998 both become 5000.
    return {std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
}

// Scrambles the bits so that nearby inputs give unrelated outputs. Each step can be undone on 32
// bits, so different inputs never collide; zero stays zero.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Maps the low 24 bits to -1..1. A float holds 24-bit integers exactly, so both ends are reached:
// 0 gives -1 and 0xFFFFFF gives 1.
float UnitFromHash(std::uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f; }

} // namespace

Mat4 TRS(const Vec3& position, const eng::Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation equals rotation times scale, so a point is scaled first,
    // then rotated. The position goes in afterwards and stays unscaled.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

void TransformMesh(Mesh& mesh, const Mat4& m) {
    // Plain m would tilt normals under uneven scale: with scale (2,1,1) the normal (1,1,0) must
    // become (0.5,1,0) before normalising. The upper 3x3 part has to be invertible, so no axis may
    // be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (Vec3& p : mesh.positions) p = Vec3(m * glm::vec4(p, 1.0f));
    for (Vec3& n : mesh.normals) n = eng::Normalized(normalMatrix * n);
    if (glm::determinant(glm::mat3(m)) < 0.0f)
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    mesh.MarkChanged();
}

void Merge(Mesh& into, const Mesh& part, const Mat4& m) {
    // Working on a copy leaves part untouched and also lets a mesh be merged into itself.
    Mesh moved = part;
    TransformMesh(moved, m);
    // Taken before the append: with 24 vertices already present, index 0 of the part becomes 24.
    const std::uint32_t base = static_cast<std::uint32_t>(into.positions.size());
    // Keep the arrays parallel even when one side lacks normals or colours.
    if (into.normals.size() != into.positions.size()) into.normals.resize(into.positions.size(), eng::kVec3Up);
    if (into.colors.size() != into.positions.size()) into.colors.resize(into.positions.size(), eng::Color::white);
    // Positions grow only after the padding above; otherwise the filler meant for old vertices
    // could not be told from the new part's entries.
    into.positions.insert(into.positions.end(), moved.positions.begin(), moved.positions.end());
    if (moved.normals.size() == moved.positions.size())
        into.normals.insert(into.normals.end(), moved.normals.begin(), moved.normals.end());
    else
        into.normals.resize(into.positions.size(), eng::kVec3Up);
    if (moved.colors.size() == moved.positions.size())
        into.colors.insert(into.colors.end(), moved.colors.begin(), moved.colors.end());
    else
        into.colors.resize(into.positions.size(), eng::Color::white);
    for (std::uint32_t i : moved.indices) into.indices.push_back(base + i);
    into.MarkChanged();
}

void Recolor(Mesh& mesh, const eng::Color& color) {
    mesh.colors.assign(mesh.positions.size(), color);
    mesh.MarkChanged();
}

void ColorByHeight(Mesh& mesh, const eng::Color& bottom, const eng::Color& top) {
    // The mesh's own extent is the scale: with lo = 0 and hi = 4, a vertex at y = 1 is a quarter
    // of the way from bottom to top.
    const float lo = mesh.BoundsMin().y, hi = mesh.BoundsMax().y;
    mesh.colors.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        mesh.colors[i] = eng::Lerp(bottom, top, eng::InverseLerp(lo, hi, mesh.positions[i].y));
    mesh.MarkChanged();
}

void Displace(Mesh& mesh, float amount, std::uint32_t seed) {
    for (Vec3& p : mesh.positions) {
        auto [x, y, z] = Quantize(p);
        // Hashing after each axis keeps the order of the coordinates relevant, so (1,0,0) and
        // (0,1,0) get different pushes. Negative grid values wrap to unsigned, which is well
        // defined.
        std::uint32_t h = Hash(seed ^ Hash(static_cast<std::uint32_t>(x) ^ Hash(static_cast<std::uint32_t>(y) ^
                                                                                  Hash(static_cast<std::uint32_t>(z)))));
        Vec3 dir(UnitFromHash(h), UnitFromHash(Hash(h + 1)), UnitFromHash(Hash(h + 2)));
        // The factor is 1/sqrt(3): with amount 0.25 and dir (1,1,1), each axis moves 0.144 and the
        // push is 0.25 long.
        p += dir * amount * 0.57735f;  // |dir| <= sqrt(3): keep the push within amount
    }
    RecalculateFlatNormals(mesh);
}

void RecalculateFlatNormals(Mesh& mesh) {
    // Up remains as the normal of vertices that no triangle uses.
    mesh.normals.assign(mesh.positions.size(), eng::kVec3Up);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vec3 n = eng::Normalized(glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]));
        // A vertex used by several triangles keeps the normal of the last one, so flat shading
        // depends on unshared vertices.
        mesh.normals[a] = mesh.normals[b] = mesh.normals[c] = n;
    }
    mesh.MarkChanged();
}

bool IsClosed(const Mesh& mesh) {
    if (mesh.indices.empty()) return false;
    // Counts each edge per direction, keyed by position rather than index. A closed tetrahedron
    // has 6 edges and so 12 entries, each counted once.
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            Key from = Quantize(mesh.positions[mesh.indices[i + static_cast<std::size_t>(e)]]);
            Key to = Quantize(mesh.positions[mesh.indices[i + static_cast<std::size_t>((e + 1) % 3)]]);
            if (from == to) return false;  // degenerate edge
            ++directed[{from, to}];
        }
    }
    for (const auto& [edge, count] : directed) {
        // A second run in the same direction means a neighbour wound the wrong way or more than
        // two faces on the edge.
        if (count != 1) return false;
        auto back = directed.find({edge.second, edge.first});
        if (back == directed.end() || back->second != 1) return false;
    }
    return true;
}

float SignedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3& a = mesh.positions[mesh.indices[i]];
        const Vec3& b = mesh.positions[mesh.indices[i + 1]];
        const Vec3& c = mesh.positions[mesh.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, signed by its facing; parts outside
        // the solid cancel. The corners (1,0,0), (0,1,0), (0,0,1) contribute 1/6.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return volume;
}

} // namespace dl::content
