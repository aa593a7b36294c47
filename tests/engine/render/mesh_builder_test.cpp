// Mesh builders: counts, closed outward-facing surfaces, flat normals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/content/MeshBuilder.h"
#include "game/content/MeshOps.h"

using namespace dl::content;
using eng::Color;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

// Every vertex normal is the unit face normal of its triangle's winding.
::testing::AssertionResult NormalsMatchWinding(const Mesh& m) {
    // The loop below looks up normals with position indices, so the two arrays must have equal
    // length first.
    if (m.normals.size() != m.positions.size()) return ::testing::AssertionFailure() << "normals missing";
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3& a = m.positions[m.indices[i]];
        const Vec3& b = m.positions[m.indices[i + 1]];
        const Vec3& c = m.positions[m.indices[i + 2]];
        // The winding decides the sign: a (0,0,0), b (1,0,0), c (0,1,0) gives (0,0,1), and
        // swapping b and c gives (0,0,-1).
        const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; ++k) {
            const Vec3& n = m.normals[m.indices[i + static_cast<std::size_t>(k)]];
            // A dot product of 0.999 allows about 2.6 degrees of deviation; a normal pointing
            // inward gives about -1 and fails.
            if (std::fabs(glm::length(n) - 1.0f) > 1e-3f || glm::dot(n, face) < 0.999f)
                return ::testing::AssertionFailure() << "triangle " << i / 3 << " has a normal off its face";
        }
    }
    return ::testing::AssertionSuccess();
}

// One row of the table below. build is a function, so the mesh is made inside the running test and
// not while the table is set up.
struct ShapeCase {
    std::string name;
    std::function<Mesh()> build;
    std::size_t vertices;
    std::size_t indices;
    float volume;  // expected enclosed volume; < 0: a unit sphere's, nearly
};

// About 2.598. A six-sided prism of radius 1 and height 2 encloses twice this, and a cone of
// height 3 encloses a third of 3 times this, which is kHex itself.
const float kHex = 3.0f * std::sqrt(3.0f) / 2.0f;  // area of a unit-radius hexagon

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, CountsAndClosedOutwardSurface) {
    const ShapeCase& c = GetParam();
    Mesh m = c.build();
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.indices.size(), c.indices);
    EXPECT_EQ(m.colors.size(), m.vertexCount());
    EXPECT_TRUE(IsClosed(m));
    // A positive signed volume also proves the winding: the same surface turned inside out would
    // give the negative value. The tolerance is relative, so the box of 24 may be off by 0.024.
    if (c.volume > 0) {
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 1e-3f);
    } else {  // a sphere: just inside the round one
        const float sphere = 4.0f / 3.0f * eng::kPi;
        EXPECT_GT(SignedVolume(m), 0.95f * sphere);
        EXPECT_LT(SignedVolume(m), sphere);
    }
    EXPECT_TRUE(NormalsMatchWinding(m));
}

// Flat shading needs separate vertices per face, which explains the counts. The box has 6 faces of
// 4 vertices and 6 indices: 24 and 36. Icosphere2 has 20 × 16 triangles of 3 vertices: 960. The
// L's cap triangles share no vertices, so 2 caps × 4 triangles × 3 give 24. The lathe has 6
// triangles in each fan (18) and 6 quads between (24 vertices, 36 indices). ExtrudedClockwise
// lists its outline the other way round and must still face outward.
INSTANTIATE_TEST_SUITE_P(
    Builders, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box", [] { return MakeBox({2, 3, 4}, Color::red); }, 24, 36, 24.0f},
        // 20 faces × 4^s, three vertices each; the volume approaches 4/3 π r³.
        ShapeCase{"Icosahedron", [] { return MakeIcosphere(1, 0, Color::red); }, 60, 60, 2.5362f},
        ShapeCase{"Icosphere2", [] { return MakeIcosphere(1, 2, Color::red); }, 960, 960, -1},
        // Side quads 4 vertices each + two caps of n vertices and n-2 triangles.
        ShapeCase{"Cylinder", [] { return MakeCylinder(1, 2, 6, Color::red); }, 24 + 12, 36 + 24, kHex * 2},
        ShapeCase{"Cone", [] { return MakeCone(1, 3, 6, Color::red); }, 18 + 6, 18 + 12, kHex},
        // A concave L: 6 side quads, two caps of 4 ear-clipped triangles.
        ShapeCase{"ExtrudedL",
                  [] { return MakeExtrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f, Color::red); },
                  24 + 24, 36 + 24, 3 * 0.5f},
        ShapeCase{"ExtrudedClockwise", [] { return MakeExtrusion({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2, Color::red); },
                  16 + 12, 24 + 12, 2.0f},
        // Profile on the axis at both ends: fans there, quads between.
        ShapeCase{"LatheCapsule",
                  [] { return MakeLathe({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, 6, Color::red); },
                  18 + 24 + 18, 18 + 36 + 18, kHex * 2}),
    [](const auto& param) { return param.param.name; });

// Each call breaks one rule: too few sides, a negative radius, an outline of two points, a profile
// point left of the axis, a negative edge. The builders answer with an empty mesh.
TEST(MeshBuilder, BadSizesGiveEmptyMeshes) {
    EXPECT_EQ(MakeCylinder(1, 1, 2, Color::red).vertexCount(), 0u);
    EXPECT_EQ(MakeCone(-1, 1, 5, Color::red).vertexCount(), 0u);
    EXPECT_EQ(MakeExtrusion({{0, 0}, {1, 1}}, 1, Color::red).vertexCount(), 0u);
    EXPECT_EQ(MakeLathe({{-1, 0}, {1, 1}}, 6, Color::red).vertexCount(), 0u);
    EXPECT_EQ(MakeBox({-1, 1, 1}, Color::red).vertexCount(), 0u);
}

TEST(MeshBuilder, OpenCylinderIsNotClosed) {
    Mesh m = MakeCylinder(1, 1, 5, Color::red, /*capped*/ false);
    // Five side quads of 4 vertices and no caps; the edges along both rims then belong to one
    // triangle only.
    EXPECT_EQ(m.vertexCount(), 20u);
    EXPECT_FALSE(IsClosed(m));
}

TEST(MeshBuilder, VertexColoursCarryTheColour) {
    const Color c = Color::FromBytes(10, 200, 30);
    for (const Color& v : MakeCone(1, 1, 5, c).colors) EXPECT_EQ(v, c);
}

TEST(MeshOps, MergeAndMirrorKeepTheSurfaceOutward) {
    Mesh m;
    Merge(m, MakeBox({1, 1, 1}, Color::red), TRS({5, 0, 0}));
    // A mirrored part must be rewound, or it would face inward.
    Merge(m, MakeCone(1, 2, 5, Color::blue), TRS({-5, 0, 0}, eng::QuatIdentity(), {-1, 1, 1}));
    EXPECT_TRUE(m.IsValid());
    EXPECT_TRUE(IsClosed(m));
    // Mirroring keeps the size of the volume, so the plain cone serves as reference. The parts
    // stand 10 units apart and their volumes simply add; a cone left facing inward would be
    // subtracted.
    const float cone = SignedVolume(MakeCone(1, 2, 5, Color::blue));
    EXPECT_NEAR(SignedVolume(m), 1.0f + cone, 1e-3f);
    EXPECT_TRUE(NormalsMatchWinding(m));
    EXPECT_EQ(m.colors.front(), Color::red);
    EXPECT_EQ(m.colors.back(), Color::blue);
}

TEST(MeshOps, TransformRotatesNormalsAndScalesVolume) {
    Mesh m = MakeBox({1, 2, 3}, Color::red);
    TransformMesh(m, TRS({1, 2, 3}, eng::Euler(30, 45, 60), {2, 2, 2}));
    // The box holds 1 × 2 × 3 = 6, and doubling three axes multiplies that by 8, giving 48; moving
    // and rotating change nothing.
    EXPECT_NEAR(SignedVolume(m), 6.0f * 8.0f, 1e-2f);
    EXPECT_TRUE(NormalsMatchWinding(m));
}

TEST(MeshOps, DisplaceKeepsARockClosedAndChangesIt) {
    Mesh rock = MakeIcosphere(1, 1, Color::gray);
    const Mesh before = rock;
    Displace(rock, 0.3f, 42);
    // The icosphere's triangles share no vertices, so copies of one corner must be displaced by
    // the same offset, or cracks would open between the faces.
    EXPECT_TRUE(IsClosed(rock));
    EXPECT_TRUE(NormalsMatchWinding(rock));
    EXPECT_NE(rock.positions, before.positions);
    Mesh again = MakeIcosphere(1, 1, Color::gray);
    Displace(again, 0.3f, 42);
    EXPECT_EQ(again.positions, rock.positions);  // the seed decides the shape
    for (std::size_t i = 0; i < rock.positions.size(); ++i)
        EXPECT_LE(glm::length(rock.positions[i] - before.positions[i]), 0.3f + 1e-4f);
}

TEST(MeshOps, ColorByHeightSpansBottomToTop) {
    Mesh m = MakeCylinder(1, 4, 5, Color::white);
    ColorByHeight(m, Color::black, Color::white);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // The cylinder stands on y = 0 and is 4 high, so y / 4 is the blend from black to white: 0
        // at the base, 1 at the top. Red alone is enough to check a grey.
        float expected = m.positions[i].y / 4.0f;
        EXPECT_NEAR(m.colors[i].r, expected, 1e-5f);
    }
}

} // namespace
