/*
 * Gives each combat test a freshly built world and the helpers to drive it. SetUp creates the
 * player data, sets up the physics layers, then builds and wires the objects inside one
 * BuildScope. A test usually calls TakeOff to reach lane flight, places enemies, rocks or pickups
 * with the helpers, writes fields directly, and advances the clock before checking. Part of the
 * state, such as the enemy table, the speed and the death flag, is static in PlayerController and
 * so lives outside the world object.
 */
#pragma once
// A headless game scene cut down to what the dragon touches: the director
// (its run loop switched off, so no track is spawned), three squad cards, a
// follow camera, five lane points, the dragon with its collider, and the
// physics layers of a run. Time runs on the world's manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/CameraController.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Enemy.h"
#include "game/combat/JoystickRunner.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"
#include "game/record/DataPlayer.h"
#include "game/director/GameMeneger.h"
#include "game/progression/Card.h"
#include "game/progression/InventoryCrad.h"

namespace combattest {

// Lanes lie 8 units apart. These indices run from 0 to 4 while currentTransform counts from 1 to
// 5, so lane 3 is kLaneX[2], at x 0.
constexpr float kLaneX[5] = {-16.0f, -8.0f, 0.0f, 8.0f, 16.0f};
constexpr float kLaneY = 10.0f;

// What strength means depends on special: health for a heal, damage for the storm, seconds for a
// timed ability. The two texture names match materials that SetUp registers.
inline std::shared_ptr<dl::CardData> MakeCard(float hp, float damage, int special, float strength, float reload = 5.0f) {
    auto c = std::make_shared<dl::CardData>();
    c->HP = hp;
    c->Damage = damage;
    c->numberSpecial = special;
    c->SuperSpecial = strength;
    c->timeReload = reload;
    c->BodyTexture = "body";
    c->BodyInvisible = "ghost";
    return c;
}

// A projectile template: a small trigger sphere with a Bullet.
inline eng::Template ShotTemplate(dl::Fraction fraction, float speed) {
    // Captures by value, because the template is run later, long after the arguments of
    // ShotTemplate are gone. Each run builds a new object whose first target is far ahead on the
    // middle lane.
    return eng::Template([fraction, speed](eng::World& w) {
        auto* o = w.CreateObject("Shot");
        o->AddComponent<eng::SphereCollider>()->isTrigger = true;
        auto* b = o->AddComponent<dl::Bullet>();
        b->fraction = fraction;
        b->speed = speed;
        b->Target = {0.0f, kLaneY, 400.0f};
        return o;
    });
}

// The raw pointers don't own anything: the objects belong to world. GoogleTest constructs a new
// fixture for each test, so they are filled again by SetUp.
class CombatWorld : public ::testing::Test {
protected:
    eng::World world;
    dl::GameMeneger* gm = nullptr;
    dl::PlayerController* pc = nullptr;
    dl::InventoryCrad* inv = nullptr;
    dl::CameraController* cam = nullptr;
    eng::Transform* container = nullptr;
    eng::Animator* anim = nullptr;
    // Health, damage and ability differ between the three cards, so a test can tell from the stats
    // alone which one is flying.
    std::shared_ptr<dl::CardData> card1 = MakeCard(100, 20, 3, 30);
    std::shared_ptr<dl::CardData> card2 = MakeCard(200, 40, 1, 50);
    std::shared_ptr<dl::CardData> card3 = MakeCard(300, 60, 8, 70);
    std::vector<eng::MaterialPtr> materials;

    void SetUp() override {
        // Created before the first component is added, and released again in TearDown.
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::DataPlayer::dataPlayer->FirstStudy = true;
        dl::CombatLayers::Configure(world.physics());
        for (const char* n : {"body", "ghost", "eyes2", "body2", "eyes3", "body3"})
            materials.push_back(std::make_shared<eng::Material>(n));

        // Stays open until SetUp returns, so the references between director, dragon, camera and
        // cards are in place before the scope closes.
        eng::World::BuildScope scope(world);
        container = world.CreateObject("Track")->transform();

        auto* invObj = world.CreateObject("Squad");
        inv = invObj->AddComponent<dl::InventoryCrad>();
        auto addCard = [&](const std::shared_ptr<dl::CardData>& data) {
            auto* c = world.CreateObject("Card", invObj->transform())->AddComponent<dl::Card>();
            c->cardData = data;
            return c;
        };
        inv->cart1Set = addCard(card1);
        inv->cart2Set = addCard(card2);
        inv->cart3Set = addCard(card3);

        cam = world.CreateObject("Camera")->AddComponent<dl::CameraController>();

        auto* director = world.CreateObject("Director");
        gm = director->AddComponent<dl::GameMeneger>();
        gm->enabled = false;  // no run loop: nothing spawns unless a test does it
        gm->ParentObjectsReference = container;
        gm->inventoryCrad = inv;
        gm->virtualCamera = cam;

        auto* dragon = world.CreateObject("Dragon");
        dragon->layer = dl::CombatLayers::Dragon;
        // Starts at depth 60, behind the lane points at depth 100; take-off brings the dragon up
        // to them.
        dragon->transform()->SetPosition({0.0f, 0.0f, 60.0f});
        auto* box = dragon->AddComponent<eng::BoxCollider>();
        box->size = {4.0f, 3.0f, 6.0f};
        // The collider begins as a trigger; the end of take-off turns it solid, and death turns it
        // back.
        box->isTrigger = true;
        anim = dragon->AddComponent<eng::Animator>();
        auto* body = dragon->AddComponent<eng::MeshRenderer>();
        pc = dragon->AddComponent<dl::PlayerController>();
        pc->gameMeneger = gm;
        pc->colliders = box;
        pc->animatorDragon = anim;
        pc->Dragon1S = body;
        // The order matters: the dragon looks up lane n as T_Points[n - 1], so the points must go
        // in from left to right.
        for (float x : kLaneX) {
            auto* lane = world.CreateObject("Lane");
            lane->transform()->SetPosition({x, kLaneY, 100.0f});
            pc->T_Points.push_back(lane->transform());
        }
        auto* t0 = world.CreateObject("T0");
        t0->transform()->SetPosition({0.0f, kLaneY, 100.0f});
        pc->T0 = t0->transform();
        // Returns body first, then eyes, in the order the std::tie calls below expect. When the
        // relay brings in a squad dragon, the lead dragon's renderers take over these materials.
        auto wingman = [&](const char* name, const char* bodyMat, const char* eyeMat) {
            auto* w = world.CreateObject(name);
            auto* b = w->AddComponent<eng::MeshRenderer>();
            b->material = Material(bodyMat);
            auto* e = world.CreateObject("Eyes", w->transform())->AddComponent<eng::MeshRenderer>();
            e->material = Material(eyeMat);
            return std::pair{b, e};
        };
        std::tie(pc->Dragon2S, pc->Dragon2EYE) = wingman("Wing2", "body2", "eyes2");
        std::tie(pc->Dragon3S, pc->Dragon3EYE) = wingman("Wing3", "body3", "eyes3");
        pc->Dragon1EYE = world.CreateObject("Eyes1", dragon->transform())->AddComponent<eng::MeshRenderer>();
        pc->ShildSuper = world.CreateObject("Armour", dragon->transform())->AddComponent<eng::ParticleSystem>();
        // The three templates carry the Dragons fraction, so counting by fraction finds the
        // dragon's shots whichever template made them.
        pc->BulletPrefab = ShotTemplate(dl::Fraction::Dragons, 3.0f);
        pc->LightPrefab = ShotTemplate(dl::Fraction::Dragons, 4.0f);
        pc->EmeraldPrefab = ShotTemplate(dl::Fraction::Dragons, 4.0f);
        // Captures the fixture itself, which is valid because pc lives in world, a member of the
        // same fixture.
        pc->FindMaterial = [this](const std::string& n) { return Material(n.c_str()); };
        pc->timeReload = 0.5f;
        gm->playerController = pc;
        cam->LookTarget = dragon->transform();
    }

    // Runs before the fixture's members are destroyed, so the world is torn down when the player
    // data is already gone.
    void TearDown() override { dl::DataPlayer::dataPlayer.reset(); }

    // Returns null for a name that SetUp didn't register; a new card texture or wingman look has
    // to be added to that list too.
    eng::MaterialPtr Material(const char* name) const {
        for (const auto& m : materials)
            if (m->name == name) return m;
        return nullptr;
    }

    // StartMove plus the 2 s take-off: the dragon is in lane flight afterwards.
    void TakeOff() {
        // The extra 0.05 s carries the clock past the 2 s mark. A failed ASSERT here leaves only
        // TakeOff, not the calling test, which goes on with a dragon that isn't flying.
        pc->StartMove();
        world.Advance(2.05);
        ASSERT_TRUE(pc->isMove);
    }

    eng::Vec3 DragonPos() const { return pc->transform()->position(); }

    // An enemy placed in the table at (x, y, z), already paired.
    dl::Enemy* SpawnEnemy(float x, float z, float health = 100.0f) {
        // Declared outside the block because the build scope must close before the enemy enters
        // the table. CheckDistance comes last, since pairing needs the enemy in its slot. Keep at
        // most two enemies alive: with both slots taken FreeIndexEnemy returns 0, and a third
        // would overwrite the first.
        eng::GameObject* o = nullptr;
        dl::Enemy* e = nullptr;
        {
            eng::World::BuildScope scope(world);
            o = world.CreateObject("Enemy", container);
            o->layer = dl::CombatLayers::Enemy;
            o->transform()->SetPosition({x, 12.0f, z});
            o->AddComponent<eng::BoxCollider>()->size = {4.0f, 3.0f, 4.0f};
            e = o->AddComponent<dl::Enemy>();
            e->y = 12.0f;
            e->Health = health;
            e->animWait = 0.1f;
            e->BulletPrefab = ShotTemplate(dl::Fraction::Enemys, 2.0f);
        }
        dl::PlayerController::enemy[static_cast<std::size_t>(dl::PlayerController::FreeIndexEnemy())] = e;
        e->CheckDistance();
        return e;
    }

    // A solid rock (layer 8) put right where the dragon is.
    eng::GameObject* RockAtDragon() {
        // The position is taken once, at the call, so the rock doesn't follow a moving dragon. Its
        // collider is solid, and each call makes a new object and therefore a new contact.
        eng::World::BuildScope scope(world);
        auto* rock = world.CreateObject("Rock", container);
        rock->layer = dl::CombatLayers::Obstacle;
        rock->transform()->SetPosition(DragonPos());
        rock->AddComponent<eng::BoxCollider>()->size = {3.0f, 3.0f, 3.0f};
        return rock;
    }

    // A pickup trigger of kind id put right where the dragon is.
    eng::GameObject* PickupAtDragon(int id) {
        // The sphere keeps its default size and is a trigger, so it reports the overlap without
        // acting as an obstacle.
        eng::World::BuildScope scope(world);
        auto* p = world.CreateObject("Pickup", container);
        p->layer = dl::CombatLayers::Pickup;
        p->transform()->SetPosition(DragonPos());
        p->AddComponent<eng::SphereCollider>()->isTrigger = true;
        p->AddComponent<dl::PowerUpObject>()->idObject = id;
        return p;
    }
};

} // namespace combattest
