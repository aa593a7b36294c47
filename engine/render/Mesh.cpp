/*
 * Builds, measures and checks triangle meshes held as parallel arrays, and maintains the id and
 * version that identify their contents. Construction and copying draw a fresh id from a shared
 * counter, while copy assignment and Clear keep the id and raise the version. AddVertex and
 * AddTriangle touch the arrays alone, so MarkChanged is left to the caller once building is done.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace eng {
namespace {

std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the atomic add alone keeps ids distinct across threads, and no
    // other data depends on it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// version_ is not copied, so the copy starts at 1 under its new id.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      indices(other.indices),
      id_(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name = other.name;
        positions = other.positions;
        normals = other.normals;
        colors = other.colors;
        indices = other.indices;
        MarkChanged();
    }
    return *this;
}

std::uint32_t Mesh::AddVertex(const Vec3& position, const Vec3& normal, const Color& color) {
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

Vec3 Mesh::BoundsMin() const {
    if (positions.empty()) return Vec3(0.0f);
    // Starting from a real vertex instead of zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    Vec3 m = positions.front();
    for (const Vec3& p : positions) m = glm::min(m, p);
    return m;
}

Vec3 Mesh::BoundsMax() const {
    if (positions.empty()) return Vec3(0.0f);
    Vec3 m = positions.front();
    for (const Vec3& p : positions) m = glm::max(m, p);
    return m;
}

bool Mesh::IsValid() const {
    const std::size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    // With 4 vertices, index 3 passes and 4 fails; an empty index list passes.
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

} // namespace eng
