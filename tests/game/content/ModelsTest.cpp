// The procedural models: closed meshes with the colours of their location,
// recognisable pickups, and the rigs that pose the dragon and the enemy
// flyer from their animator parameters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "game/combat/PowerUpObject.h"
#include "game/content/DragonModel.h"
#include "game/content/EnemyModel.h"
#include "game/content/MeshOps.h"
#include "game/content/TrackModel.h"

namespace {
using namespace dl::content;
using eng::Color;

Color MeanColor(const eng::Mesh& m) {
    Color sum{0, 0, 0, 0};
    for (const Color& c : m.colors) sum = sum + c;
    const float n = static_cast<float>(std::max<std::size_t>(1, m.colors.size()));
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}
float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

void ExpectSolid(const eng::Mesh& m, const std::string& what) {
    EXPECT_TRUE(m.IsValid()) << what;
    EXPECT_TRUE(IsClosed(m)) << what << " is not closed";
    EXPECT_GT(SignedVolume(m), 0.0f) << what << " faces inward";
}

TEST(TrackModels, RocksAndBordersAreClosedAndSizedForTheTrack) {
    for (int loc = 0; loc < 3; ++loc)
        for (int v = 0; v < 3; ++v) {
            const std::string tag = "location " + std::to_string(loc) + " variant " + std::to_string(v);
            const RockModel rock = MakeRock(loc, v, 6.4f, 9.0f, 5u + v);
            ASSERT_GT(rock.stone.triangleCount(), 0u) << tag;
            ExpectSolid(rock.stone, "rock stone, " + tag);
            if (!rock.accent.positions.empty()) ExpectSolid(rock.accent, "rock accent, " + tag);
            eng::Mesh all = rock.stone;
            Merge(all, rock.accent);
            // Stands on the ground (sunk a little), blocks one lane, lower than a jump clears.
            EXPECT_NEAR(all.BoundsMin().y, 0.0f, 1.0f) << tag;
            EXPECT_LT(all.BoundsMax().x - all.BoundsMin().x, 8.0f) << tag;
            EXPECT_GT(all.BoundsMax().y, 4.0f) << tag;
            EXPECT_LT(all.BoundsMax().y, 12.0f) << tag;

            const RockModel border = MakeBorder(loc, v, 27.0f, 9u + v);
            ExpectSolid(border.stone, "border stone, " + tag);
            if (!border.accent.positions.empty()) ExpectSolid(border.accent, "border accent, " + tag);
            // Lies outward (-x) of its border point and is long enough to join its neighbours.
            EXPECT_LT(border.stone.BoundsMin().x, -10.0f) << tag;
            EXPECT_GE(border.stone.BoundsMax().z - border.stone.BoundsMin().z, 28.0f) << tag;
        }
}

TEST(TrackModels, EachLocationHasItsOwnLook) {
    const Color waste = MeanColor(MakeRock(0, 0, 6, 9, 1).stone);
    const Color valley = MeanColor(MakeRock(1, 0, 6, 9, 1).stone);
    const Color magma = MeanColor(MakeRock(2, 0, 6, 9, 1).stone);
    EXPECT_GT(waste.r, waste.b + 0.15f);   // warm, dusty
    EXPECT_GT(valley.b, valley.r + 0.15f); // cool
    EXPECT_LT(Luma(magma), 0.25f);         // dark
    EXPECT_LT(Luma(magma), Luma(waste));

    // Valley shards are glass; magma cracks glow; the wasteland has no glow.
    EXPECT_TRUE(AccentMaterial(1)->transparent);
    EXPECT_LT(AccentMaterial(1)->color.a, 1.0f);
    EXPECT_GT(Luma(AccentMaterial(2)->emission), 0.3f);
    EXPECT_FALSE(MakeRock(2, 1, 6, 9, 3).accent.positions.empty());
    EXPECT_FALSE(MakeRock(1, 2, 6, 9, 3).accent.positions.empty());
    EXPECT_EQ(Luma(AccentMaterial(0)->emission), 0.0f);

    // Unknown locations fall back to the first.
    EXPECT_EQ(&PaletteOf(7), &PaletteOf(0));
    EXPECT_EQ(&PaletteOf(-1), &PaletteOf(0));
}

TEST(TrackModels, PickupsAreClosedAndTellApartByColourAndShape) {
    std::set<std::tuple<int, int, int>> colours;
    std::set<std::size_t> shapes;
    for (int kind = dl::PowerUpObject::Crystal; kind <= dl::PowerUpObject::ChestStar; ++kind) {
        const eng::Mesh m = MakePickupMesh(kind);
        ASSERT_GT(m.triangleCount(), 0u) << "kind " << kind;
        ExpectSolid(m, "pickup " + std::to_string(kind));
        // About three units across, centred where the pickup floats.
        const eng::Vec3 size = m.BoundsMax() - m.BoundsMin();
        EXPECT_LT(std::max(size.x, size.y), 4.0f) << kind;
        EXPECT_GT(std::max(size.x, size.y), 1.5f) << kind;
        EXPECT_NEAR((m.BoundsMax().y + m.BoundsMin().y) * 0.5f, 0.0f, 0.6f) << kind;
        const Color c = PickupColor(kind);
        colours.insert({int(c.r * 20), int(c.g * 20), int(c.b * 20)});
        shapes.insert(m.triangleCount());
    }
    EXPECT_EQ(colours.size(), 9u);  // nine kinds, nine colours
    EXPECT_GE(shapes.size(), 8u);   // and (nearly) nine different shapes
    EXPECT_TRUE(MakePickupMesh(0).positions.empty());
    EXPECT_TRUE(MakePickupMesh(10).positions.empty());
}

TEST(TrackModels, BackdropIsRedressedPerLocation) {
    eng::World world;
    eng::GameObject* back = BuildBackdrop(world, nullptr, 0);
    auto* r = back->GetComponent<eng::MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    EXPECT_TRUE(r->mesh->IsValid());
    // The floor covers the track wherever the drifting backdrop has reached.
    EXPECT_LE(r->mesh->BoundsMin().z, -300.0f);
    EXPECT_GE(r->mesh->BoundsMax().z, 2500.0f);
    const Color before = MeanColor(*r->mesh);
    DressBackdrop(*back, 2);
    EXPECT_LT(Luma(MeanColor(*r->mesh)), Luma(before));  // the dark floor of Magma
}

class RigTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Services::graphics().Reset(); }
    void TearDown() override { eng::Services::graphics().Reset(); }
    eng::World world;
};

TEST_F(RigTest, DragonBanksPitchesBeatsAndFalls) {
    DragonParts d = BuildDragon(world, nullptr, DragonMaterials::FromColors(Color::red, Color::yellow));
    ASSERT_TRUE(d.root && d.animator && d.rig && d.body && d.eyes && d.muzzle);
    EXPECT_GT(d.muzzle->position().z, 2.0f);  // at the mouth, ahead of the body

    // Level flight: the wings beat through a range of angles.
    d.animator->SetFloat("VR", 0.32f);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        lo = std::min(lo, d.rig->wingAngle());
        hi = std::max(hi, d.rig->wingAngle());
    }
    EXPECT_GT(hi - lo, 40.0f);
    EXPECT_NEAR(d.rig->pitch(), 0.0f, 1.0f);

    // A turn to the right banks right (negative roll); a jump lifts the nose.
    d.animator->SetFloat("HR", 1.0f);
    d.animator->SetFloat("VR", 0.8f);
    world.Advance(0.5);
    EXPECT_LT(d.rig->bank(), -25.0f);
    EXPECT_LT(d.rig->pitch(), -15.0f);
    d.animator->SetFloat("HR", -1.0f);
    world.Advance(0.5);
    EXPECT_GT(d.rig->bank(), 25.0f);

    // Dead: the wings fold and stop beating.
    d.animator->SetBool("Dead", true);
    world.Advance(1.5);
    EXPECT_GT(d.rig->deadBlend(), 0.95f);
    const float folded = d.rig->wingAngle();
    world.Advance(0.25);
    EXPECT_NEAR(d.rig->wingAngle(), folded, 3.0f);
    EXPECT_LT(folded, -25.0f);
}

TEST_F(RigTest, DragonTriggersAreConsumedAndWingsWearTheBodyMaterial) {
    DragonParts d = BuildDragon(world, nullptr, DragonMaterials::FromColors(Color::red, Color::yellow));
    d.animator->SetTrigger("Start");
    d.animator->SetTrigger("s");
    world.Frames(1);
    EXPECT_FALSE(d.animator->GetBool("Start"));
    EXPECT_FALSE(d.animator->GetBool("s"));

    // Invisibility and the squad relay swap only the body's material.
    const DragonMaterials other = DragonMaterials::FromColors(Color::blue, Color::green);
    d.body->material = other.invisible;
    world.Frames(1);
    for (eng::MeshRenderer* r : d.root->GetComponentsInChildren<eng::MeshRenderer>()) {
        if (r == d.eyes) continue;
        EXPECT_EQ(r->material, other.invisible) << r->gameObject()->name;
    }
    EXPECT_TRUE(other.invisible->transparent);
    EXPECT_LT(other.invisible->color.a, 0.5f);
}

TEST_F(RigTest, ShadowLiesFlatWithTheShadowTexture) {
    eng::SpriteRenderer* s = BuildShadow(world, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, "dragon_shadow");
    auto tex = eng::Services::graphics().textures.Find("dragon_shadow");
    ASSERT_TRUE(tex);
    EXPECT_GT(tex->GetPixel(32, 32).a, 0.9f);   // dark in the middle
    EXPECT_EQ(tex->GetPixel(0, 0).a, 0.0f);     // clear at the corner
    // Facing up: the quad's normal (-Z) turned onto +Y.
    const eng::Vec3 n = s->transform()->TransformDirection({0, 0, -1});
    EXPECT_NEAR(n.y, 1.0f, 1e-4f);
}

TEST_F(RigTest, FlyerWearsItsBodyMaterialAndTumblesWhenDead) {
    const auto bodies = EnemyBodyMaterials();
    const auto eyes = EnemyEyeMaterials();
    ASSERT_GE(bodies.size(), 3u);
    ASSERT_GE(eyes.size(), 2u);
    for (const auto& m : eyes) EXPECT_GT(Luma(m->emission), 0.2f) << m->name;  // eyes glow

    EnemyParts e = BuildEnemyFlyer(world, nullptr, bodies[0], eyes[0]);
    e.body->material = bodies[2];  // what the spawner does
    world.Frames(1);
    for (eng::MeshRenderer* r : e.root->GetComponentsInChildren<eng::MeshRenderer>()) {
        if (r != e.eyes) {
            EXPECT_EQ(r->material, bodies[2]);
        }
    }
    auto* rig = e.root->GetComponent<FlyerRig>();
    ASSERT_NE(rig, nullptr);
    e.root->GetComponent<eng::Animator>()->SetBool("d", true);
    world.Advance(1.0);
    EXPECT_GT(rig->deadBlend(), 0.95f);
}

} // namespace
