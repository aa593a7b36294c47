// The run's templates build the components and layers the track, the
// pickups, the enemies and the projectiles rely on, and the card content
// resolves by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Physics.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Services.h"
#include "game/combat/Bullet.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"
#include "game/scenes/Templates.h"
#include "game/director/GameMeneger.h"
#include "game/combat/MovingObject.h"
#include "game/progression/CardTemplatesFile.h"

namespace {
using namespace dl::content;

// The templates are built once and shared by the whole suite, while gtest makes a new fixture
// object, and with it a new world, for each test. Objects left in one test's world are therefore
// not seen by the next, but the templates are: a test that wants to add to them works on its own
// copy.
class TemplatesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The three heights differ on purpose of the checks below: obstacles must report -2,
        // pickups 5 and the flyer 14, so a template that took the wrong option cannot pass by
        // chance.
        TemplateOptions o;
        o.groundY = -2.0f;
        o.pickupY = 5.0f;
        o.enemyY = 14.0f;
        templates_ = std::make_unique<TrackTemplates>(BuildTrackTemplates(o));
    }
    // Releases the templates when the suite ends rather than during static destruction after main.
    static void TearDownTestSuite() { templates_.reset(); }
    // The layer rules are set on this test's own physics, so they have to be applied again for
    // each new world, before the test creates the objects whose contacts it counts.
    void SetUp() override {
        eng::Services::graphics().Reset();
        dl::CombatLayers::Configure(world.physics());
        dl::PlayerController::SpeedJobects = 0.0f;  // nothing travels unless a test says so
    }
    // SpeedJobects is static and outlives the fixture. Without this line the 0 from SetUp would
    // still hold for whatever runs next in the same program.
    void TearDown() override { dl::PlayerController::SpeedJobects = 1.0f; }

    // Objects made without a position share one spot. Tests that depend on contacts or on distance
    // pass their own position instead.
    eng::GameObject* Make(const eng::Template& t, eng::Vec3 at = {0, 0, 200}) {
        return world.Instantiate(t, at, eng::QuatIdentity());
    }

    static std::unique_ptr<TrackTemplates> templates_;
    eng::World world;
};
std::unique_ptr<TrackTemplates> TemplatesTest::templates_;

TEST_F(TemplatesTest, ObstaclesAreSolidOnTheObstacleLayerAndRestOnTheGround) {
    const TrackTemplates& t = *templates_;
    for (int loc = 0; loc < kLocationCount; ++loc) {
        const auto i = static_cast<std::size_t>(loc);
        ASSERT_GE(t.rocks[i].size(), 2u);
        ASSERT_EQ(t.borderLeft[i].size(), t.borderRight[i].size());
        // Stops the test on an empty list, because the mirror check after the loop reads element 0
        // of location 0's borders directly.
        ASSERT_FALSE(t.borderLeft[i].empty());
        for (const auto* list : {&t.rocks[i], &t.borderLeft[i], &t.borderRight[i]})
            for (const eng::Template& tpl : *list) {
                eng::GameObject* o = Make(tpl);
                ASSERT_NE(o, nullptr) << tpl.name();
                EXPECT_EQ(o->layer, dl::CombatLayers::Obstacle) << tpl.name();
                // The collider is looked up on the root, the same object whose layer was just
                // checked. The mesh is searched for through the children as well, so a template
                // may keep its visible part on a child.
                auto* box = o->GetComponent<eng::BoxCollider>();
                ASSERT_NE(box, nullptr) << tpl.name();
                EXPECT_FALSE(box->isTrigger) << tpl.name();  // a solid dragon dies on it
                EXPECT_GT(box->size.y, 3.0f) << tpl.name();
                auto* m = o->GetComponent<dl::MovingObject>();
                ASSERT_NE(m, nullptr) << tpl.name();
                EXPECT_EQ(m->y, -2.0f) << tpl.name();
                EXPECT_FALSE(m->ItemObject);
                EXPECT_FALSE(m->Gem);
                EXPECT_NE(o->GetComponentInChildren<eng::MeshRenderer>(), nullptr) << tpl.name();
            }
    }
    // Left and right pieces mirror each other: the cliff lies away from the track.
    eng::GameObject* left = Make(t.borderLeft[0][0], {-30, 0, 200});
    eng::GameObject* right = Make(t.borderRight[0][0], {30, 0, 200});
    EXPECT_LT(left->GetComponent<eng::BoxCollider>()->center.x, 0.0f);
    EXPECT_GT(right->GetComponent<eng::BoxCollider>()->center.x, 0.0f);
    // Borders do not take MovingObject's random turn.
    EXPECT_TRUE(left->GetComponent<dl::MovingObject>()->StartRotate);
    EXPECT_EQ(left->GetComponent<dl::MovingObject>()->fr, 0.0f);
}

TEST_F(TemplatesTest, PickupsCarryTheirKindOnTriggerColliders) {
    const TrackTemplates& t = *templates_;
    ASSERT_EQ(t.powerUps.size(), 9u);  // the crystal, then kinds 2..9
    for (std::size_t place = 0; place < t.powerUps.size(); ++place) {
        eng::GameObject* o = Make(t.powerUps[place]);
        const std::string name = t.powerUps[place].name();
        auto* p = o->GetComponent<dl::PowerUpObject>();
        ASSERT_NE(p, nullptr) << name;
        // The list position decides the expected kind: place 0 is the crystal, and from there the
        // id is the place plus one, so place 1 must carry 2 and place 8 must carry 9. Reordering
        // the list breaks this.
        EXPECT_EQ(p->idObject, place == 0 ? dl::PowerUpObject::Crystal : static_cast<int>(place) + 1) << name;
        EXPECT_EQ(o->layer, dl::CombatLayers::Pickup) << name;
        auto* c = o->GetComponent<eng::SphereCollider>();
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->isTrigger) << name;
        auto* m = o->GetComponent<dl::MovingObject>();
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->y, 5.0f) << name;
        EXPECT_TRUE(m->ItemObject) << name;
        EXPECT_EQ(m->Gem, place == 0) << name;  // only the crystal answers the magnet
        EXPECT_TRUE(m->spr) << name;
    }
}

TEST_F(TemplatesTest, PickupMeetsTheDragonLayerButNotAnObstacle) {
    // The collision matrix and the template's layer together: a dragon-layer
    // box overlapping a crystal reports a trigger contact to the crystal.
    struct Probe : eng::Component {
        int triggers = 0;
        void OnTriggerEnter(eng::Collider&) override { ++triggers; }
    };
    eng::GameObject* gem = Make(templates_->powerUps[0], {0, 5, 150});
    // Sits on the crystal, so it counts the contacts reported to the crystal and not those
    // reported to the other object.
    auto* probe = gem->AddComponent<Probe>();
    // Placed at the crystal's x and z. If the two were far apart, a count of zero would say
    // nothing about their layers.
    eng::GameObject* rock = Make(templates_->rocks[0][0], {0, 3, 150});
    (void)rock;
    world.Frames(2);
    EXPECT_EQ(probe->triggers, 0);  // pickups and obstacles do not touch
    // A bare object is enough here: the contact depends on the layer and the collider, not on the
    // dragon's own components.
    eng::GameObject* dragon = world.CreateObject("Dragon");
    dragon->layer = dl::CombatLayers::Dragon;
    dragon->transform()->SetPosition({0, 5, 150});
    dragon->AddComponent<eng::BoxCollider>()->size = {3, 2, 4};
    world.Frames(2);
    // The count stays at one although two frames ran, because the probe counts entering the
    // overlap, not each step spent inside it.
    EXPECT_EQ(probe->triggers, 1);
}

TEST_F(TemplatesTest, EnemyFlyerIsWiredForTheSpawner) {
    const TrackTemplates& t = *templates_;
    // These are assertions rather than expectations because element 0 of the flyer list is used
    // right after them; going on with an empty list would read past its end.
    ASSERT_FALSE(t.enemyObj.empty());
    ASSERT_GE(t.bodyMat.size(), 2u);
    ASSERT_GE(t.EyesForBody.size(), 2u);
    ASSERT_GE(t.BulletPrefabForEnemy.size(), 1u);
    eng::GameObject* o = Make(t.enemyObj[0], {0, 0, 600});
    auto* e = o->GetComponentInChildren<dl::Enemy>(true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->y, 14.0f);
    EXPECT_TRUE(e->Body && e->Eyes && e->shootDir && e->animator_e);
    // Body and eyes have separate material lists, bodyMat and EyesForBody, so the two references
    // must not lead to the same target.
    EXPECT_NE(e->Body.get(), e->Eyes.get());
    EXPECT_EQ(o->layer, dl::CombatLayers::Enemy);
    auto* c = o->GetComponent<eng::Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger);
    // The muzzle faces the dragon: it lies toward -Z of the flyer.
    EXPECT_LT(e->shootDir->position().z, o->transform()->position().z);
}

TEST_F(TemplatesTest, ProjectilesFlyTrailAndExplodeOnTheRightLayers) {
    const TrackTemplates& t = *templates_;
    struct Case {
        const eng::Template* tpl;
        dl::Fraction fraction;
        int layer;
    };
    // Each row pairs a template with the side it fights for and the layer it must be on. The enemy
    // shot stands alone on its layer, and the three dragon projectiles share theirs.
    const Case cases[] = {{&t.BulletPrefabForEnemy[0], dl::Fraction::Enemys, dl::CombatLayers::EnemyShot},
                          {&t.dragonShot, dl::Fraction::Dragons, dl::CombatLayers::DragonShot},
                          {&t.LightPrefab, dl::Fraction::Dragons, dl::CombatLayers::DragonShot},
                          {&t.EmeraldPrefab, dl::Fraction::Dragons, dl::CombatLayers::DragonShot}};
    // With SpeedJobects at 0 from SetUp, each projectile is taken through its life by hand: made,
    // given time to trail, then exploded by a direct call, so no target is needed.
    for (const Case& c : cases) {
        eng::GameObject* o = Make(*c.tpl, {0, 5, 120});
        auto* b = o->GetComponentInChildren<dl::Bullet>(true);
        ASSERT_NE(b, nullptr) << c.tpl->name();
        EXPECT_EQ(b->fraction, c.fraction) << c.tpl->name();
        EXPECT_EQ(o->layer, c.layer) << c.tpl->name();
        ASSERT_TRUE(b->BulletParticle && b->ExplosionParticle) << c.tpl->name();
        // The blast must start switched off, or it would show from the moment the projectile is
        // made. The particle count after Explosion() proves that it then plays.
        EXPECT_FALSE(b->ExplosionParticle->activeSelf()) << c.tpl->name();
        // The trail needs some running time to emit anything, so the particle count is read only
        // after a fifth of a second.
        world.Advance(0.2);
        EXPECT_GT(b->BulletParticle->particleCount(), 0) << c.tpl->name();  // the trail
        b->Explosion();
        world.Frames(3);
        auto* blast = b->ExplosionParticle->GetComponent<eng::ParticleSystem>();
        ASSERT_NE(blast, nullptr);
        EXPECT_GT(blast->particleCount(), 20) << c.tpl->name();
        EXPECT_FALSE(o->GetComponent<eng::MeshRenderer>()->enabled) << c.tpl->name();  // only the blast is left
    }
    // Card shots fly at the dragon's shot speed, ability shots faster.
    EXPECT_GT(Make(t.LightPrefab)->GetComponent<dl::Bullet>()->speed, Make(t.dragonShot)->GetComponent<dl::Bullet>()->speed);
}

TEST_F(TemplatesTest, ADragonShotHitsTheEnemyFlyer) {
    // Overrides the 0 from SetUp, since this test needs the shot to travel. TearDown puts the
    // value back to 1.
    dl::PlayerController::SpeedJobects = 1.0f;
    eng::GameObject* flyer = Make(templates_->enemyObj[0], {0, 14, 250});
    auto* e = flyer->GetComponent<dl::Enemy>();
    e->Health = 100.0f;
    // Lets the flyer live through one frame before its muzzle position is read for placing the
    // shot.
    world.Frames(1);
    // The shot starts at the flyer's own muzzle and is aimed at it, so three frames are enough for
    // the hit.
    eng::GameObject* shot = Make(templates_->dragonShot, e->shootDir->position());
    auto* b = shot->GetComponent<dl::Bullet>();
    b->damage = 30.0f;
    b->Targt = e->shootDir;
    world.Frames(3);
    EXPECT_TRUE(b->exploded);
    // 100 less one hit of 30 leaves 70. A shot that counted twice would leave 40, so this also
    // shows that the damage is applied once.
    EXPECT_FLOAT_EQ(e->Health, 70.0f);
}

TEST_F(TemplatesTest, HandsTheListsToTheDirectorAndTheNamesToTheDragon) {
    const TrackTemplates& t = *templates_;
    auto* gm = world.CreateObject("Director")->AddComponent<dl::GameMeneger>();
    // The director keeps a numbered set for each location besides the set in use. Names and sizes
    // are compared here, as a way to tell which source list went where.
    t.ApplyTo(*gm);
    EXPECT_EQ(gm->rocks_1.size(), t.rocks[1].size());
    EXPECT_EQ(gm->rocks_2[0].name(), t.rocks[2][0].name());
    EXPECT_EQ(gm->borderRocksRight_2.size(), t.borderRight[2].size());
    EXPECT_EQ(gm->rocks[0].name(), t.rocks[0][0].name());  // location 0 in use at first
    EXPECT_EQ(gm->powerUps.size(), 9u);
    EXPECT_EQ(gm->bodyMat, t.bodyMat);
    EXPECT_EQ(gm->BulletPrefabForEnemy.size(), t.BulletPrefabForEnemy.size());

    // Card content by name: two cards, the second reusing the first's projectile name.
    TrackTemplates named = t;
    // Only the first card names an invisible body and eyes. The second leaves them unset, so
    // AddDragonLooks also has to cope with a card that names just a body and a projectile.
    dl::CardList cards = {std::make_shared<dl::CardData>(), std::make_shared<dl::CardData>()};
    cards[0]->BodyTexture = "Red";
    cards[0]->BodyInvisible = "RedGhost";
    cards[0]->EyesTextute = "RedEyes";
    cards[0]->BulletPrefab = "RedFire";
    cards[1]->BodyTexture = "Blue";
    cards[1]->BulletPrefab = "RedFire";
    std::vector<dl::DragonLook> looks(2);
    looks[0].body = eng::Color::red;
    looks[0].eyes = eng::Color::yellow;
    looks[1].body = eng::Color::blue;
    // Cards and looks are matched by position: look 0 colours the materials named by card 0, look
    // 1 those of card 1. The shared name RedFire must not upset the second card.
    named.AddDragonLooks(cards, looks);
    ASSERT_TRUE(named.FindMaterial("Red"));
    EXPECT_EQ(named.FindMaterial("Red")->color, eng::Color::red);
    EXPECT_EQ(named.FindMaterial("Blue")->color, eng::Color::blue);
    EXPECT_TRUE(named.FindMaterial("RedGhost")->transparent);
    EXPECT_GT(named.FindMaterial("RedEyes")->emission.r, 0.0f);
    // An unknown name gives an empty result instead of an error, so callers have to test what they
    // get back.
    EXPECT_FALSE(named.FindMaterial("Missing"));
    EXPECT_FALSE(named.FindTemplate("Missing"));

    auto* pc = world.CreateObject("Dragon")->AddComponent<dl::PlayerController>();
    named.ApplyTo(*pc);
    ASSERT_TRUE(pc->FindTemplate && pc->FindMaterial);
    // The dragon's lookup must give the same material as the template set, not merely one of the
    // same colour.
    EXPECT_EQ(pc->FindMaterial("Blue"), named.FindMaterial("Blue"));
    EXPECT_TRUE(pc->FindTemplate("RedFire"));
    EXPECT_TRUE(pc->LightPrefab && pc->EmeraldPrefab && pc->BulletPrefab);
    // Builds the projectile through the dragon's lookup, which proves that the name leads to a
    // working dragon shot and not just to some non-empty template.
    eng::GameObject* fire = world.Instantiate(pc->FindTemplate("RedFire"), {0, 5, 120}, eng::QuatIdentity());
    auto* b = fire->GetComponent<dl::Bullet>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->fraction, dl::Fraction::Dragons);
}

} // namespace
