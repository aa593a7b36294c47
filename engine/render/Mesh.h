#pragma once
// Mesh — triangles as plain arrays, shared between objects.
//
//   auto mesh = std::make_shared<eng::Mesh>();
//   mesh->positions = {...}; mesh->normals = {...}; mesh->colors = {...};
//   mesh->indices = {0, 1, 2, ...};          // counter-clockwise = front
//   mesh->MarkChanged();                      // after editing the arrays again
//   renderer->mesh = mesh;                    // eng::MeshRenderer
//
// The arrays are parallel: one normal and one colour per position (a missing
// normal or colour array means "up" and white). Every mesh gets a unique
// id() at construction; version() grows with MarkChanged(), so the GL side
// re-uploads only meshes whose (id, version) it has not seen yet. Low-poly
// art is flat-shaded: each triangle has its own three vertices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);             // a copy is a new mesh: fresh id
    Mesh& operator=(const Mesh& other);  // keeps this id, bumps the version
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Appends one vertex and returns its index.
    std::uint32_t AddVertex(const Vec3& position, const Vec3& normal, const Color& color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void Clear();

    // Axis-aligned bounds of the positions (both zero for an empty mesh).
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;

    // True when every array is consistent: normals and colours empty or as
    // long as positions, indices a whole number of triangles, all in range.
    bool IsValid() const;

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace eng
