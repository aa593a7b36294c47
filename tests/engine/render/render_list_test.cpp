// What a frame would draw: camera choice and projection, ordering, lights.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using eng::Vec3;

// A world with one tagged camera at the origin looking along +Z, so an object's z is also its
// distance. Graphics is a member rather than the process-wide one, so a quality change in one test
// cannot reach the next.
class RenderListTest : public ::testing::Test {
protected:
    eng::World world;
    eng::Graphics graphics;
    eng::Camera* camera = nullptr;
    eng::MeshPtr mesh = std::make_shared<eng::Mesh>();

    void SetUp() override {
        auto* cam = world.CreateObject("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<eng::Camera>();
        mesh->AddVertex({0, 0, 0}, {0, 1, 0}, eng::Color::white);
        mesh->AddVertex({1, 0, 0}, {0, 1, 0}, eng::Color::white);
        mesh->AddVertex({0, 1, 0}, {0, 1, 0}, eng::Color::white);
        mesh->AddTriangle(0, 1, 2);
    }

    // All renderers share the fixture's one triangle. The material may be null, and the renderer
    // is returned so that a test can disable it or take its mesh away.
    eng::MeshRenderer* AddMesh(const char* name, Vec3 at, eng::MaterialPtr material) {
        auto* o = world.CreateObject(name);
        o->transform()->SetPosition(at);
        auto* r = o->AddComponent<eng::MeshRenderer>();
        r->mesh = mesh;
        r->material = std::move(material);
        return r;
    }

    // EXPECT rather than ASSERT, because ASSERT macros cannot be used in a function that returns a
    // value. On failure the caller still gets the list, and its own checks go on.
    eng::RenderList Build() {
        eng::RenderList list;
        EXPECT_TRUE(eng::BuildRenderList(world, graphics, 540, 960, list));
        return list;
    }
};

TEST_F(RenderListTest, TheCameraLooksAlongPlusZWithPlusXOnTheRight) {
    const float aspect = 540.0f / 960.0f;
    const Vec3 ahead = camera->WorldToViewportPoint({0, 0, 10}, aspect);
    // The viewport runs from 0 to 1, so 0.5 is the middle; z carries the distance along the view
    // direction.
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 10}, aspect).x, 0.5f);
    EXPECT_GT(camera->WorldToViewportPoint({0, 1, 10}, aspect).y, 0.5f);
    // Turned right by 90 degrees, it sees +X straight ahead.
    camera->transform()->SetRotation(eng::Euler(0, 90, 0));
    EXPECT_NEAR(camera->WorldToViewportPoint({10, 0, 0}, aspect).x, 0.5f, 1e-5f);
    EXPECT_NEAR(camera->WorldToViewportPoint({10, 0, 0}, aspect).z, 10.0f, 1e-4f);
}

TEST_F(RenderListTest, MainCameraPrefersTheTagThenTheLowestDepth) {
    auto* other = world.CreateObject("Other")->AddComponent<eng::Camera>();
    // The tag must win although this camera has the lower depth. Once the tag is gone depth
    // decides, and a disabled camera is passed over even at the lowest depth.
    other->depth = -5;
    EXPECT_EQ(eng::Camera::Main(world), camera);
    camera->gameObject()->tag = "Untagged";
    EXPECT_EQ(eng::Camera::Main(world), other);
    other->enabled = false;
    EXPECT_EQ(eng::Camera::Main(world), camera);
    // Now one camera is inactive and the other disabled, so there is nothing to render from and
    // the build reports false.
    camera->gameObject()->SetActive(false);
    eng::RenderList list;
    EXPECT_FALSE(eng::BuildRenderList(world, graphics, 10, 10, list));
}

TEST_F(RenderListTest, OpaqueAndTransparentAreSplitAndTransparentIsBackToFront) {
    auto glass = std::make_shared<eng::Material>("Glass");
    glass->transparent = true;
    // The near pane is added first, so the expected far-to-near order can only come from sorting,
    // not from creation order.
    AddMesh("NearGlass", {0, 0, 5}, glass);
    AddMesh("FarGlass", {0, 0, 50}, glass);
    AddMesh("Rock", {0, 0, 20}, nullptr);
    AddMesh("Hidden", {0, 0, 20}, nullptr)->enabled = false;
    AddMesh("Empty", {0, 0, 20}, nullptr)->mesh = nullptr;

    eng::RenderList list = Build();
    // Only the rock remains: a null material counts as opaque, while a disabled renderer and one
    // without a mesh are left out.
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.transparent.size(), 2u);
    EXPECT_FLOAT_EQ(list.transparent[0].distance, 50.0f);
    EXPECT_FLOAT_EQ(list.transparent[1].distance, 5.0f);
}

TEST_F(RenderListTest, SpritesBySortingOrderThenFarthestFirst) {
    auto add = [&](const char* name, float z, int order) {
        auto* o = world.CreateObject(name);
        o->transform()->SetPosition({0, 0, z});
        auto* s = o->AddComponent<eng::SpriteRenderer>();
        s->sortingOrder = order;
        return s;
    };
    // The farthest sprite has the highest sorting order and still comes last, so order outranks
    // distance. Within order 0, z 80 comes before z 10.
    auto* top = add("Top", 100, 5);
    auto* far = add("Far", 80, 0);
    auto* near = add("Near", 10, 0);
    eng::RenderList list = Build();
    ASSERT_EQ(list.sprites.size(), 3u);
    EXPECT_EQ(list.sprites[0].sprite, far);
    EXPECT_EQ(list.sprites[1].sprite, near);
    EXPECT_EQ(list.sprites[2].sprite, top);
}

TEST_F(RenderListTest, TheBrightestDirectionalLightIsTheSunAndShadowsNeedThePreset) {
    eng::RenderList list = Build();
    EXPECT_EQ(list.sun.direction, eng::Normalized(graphics.renderSettings.sunDirection));  // no light: settings

    auto* dim = world.CreateObject("Dim")->AddComponent<eng::Light>();
    dim->intensity = 0.2f;
    auto* sunObject = world.CreateObject("Sun");
    sunObject->transform()->SetRotation(eng::Euler(90, 0, 0));  // pointing straight down
    auto* sun = sunObject->AddComponent<eng::Light>();
    sun->intensity = 1.5f;
    sun->color = eng::Color::yellow;
    // Lamps go from z 10 down to z 5, farthest first, so the nearest is the last one created. The
    // size check below needs at least kMaxPointLights of them.
    for (int i = 0; i < 6; ++i) {
        auto* p = world.CreateObject("Lamp");
        p->transform()->SetPosition({0, 0, static_cast<float>(10 - i)});
        p->AddComponent<eng::Light>()->type = eng::LightType::Point;
    }

    list = Build();
    EXPECT_NEAR(list.sun.direction.y, -1.0f, 1e-5f);
    EXPECT_EQ(list.sun.color, eng::Color::yellow);
    EXPECT_TRUE(list.sun.shadows);  // "High" has shadows
    ASSERT_EQ(list.pointLights.size(), eng::RenderList::kMaxPointLights);
    EXPECT_FLOAT_EQ(list.pointLights[0].position.z, 5.0f);  // nearest first

    // Level 1 is the "Medium" preset, which turns shadows off although the light itself has not
    // changed.
    graphics.quality.SetQualityLevel(1);
    EXPECT_FALSE(Build().sun.shadows);
}

TEST_F(RenderListTest, BillboardSpritesTakeTheCameraRotation) {
    camera->transform()->SetRotation(eng::Euler(0, 30, 0));
    auto* o = world.CreateObject("Glow");
    o->transform()->SetPosition({0, 0, 10});
    auto* s = o->AddComponent<eng::SpriteRenderer>();
    s->billboard = true;
    s->size = {2, 2};
    eng::RenderList list = Build();
    ASSERT_EQ(list.sprites.size(), 1u);
    // Column 0 of the model matrix is the sprite's local X axis in world space: its direction is
    // the quad's right and its length the width. The object itself is not rotated, so without
    // billboarding the dot product would be cos 30°, about 0.87.
    const Vec3 quadRight = glm::normalize(Vec3(list.sprites[0].model[0]));
    EXPECT_NEAR(glm::dot(quadRight, camera->transform()->right()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Vec3(list.sprites[0].model[0])), 2.0f, 1e-5f);
}

} // namespace
