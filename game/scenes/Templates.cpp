/*
 * Prepares the templates from which the game creates rocks, borders, pickups, enemies and shots.
 * Meshes and materials for rocks and pickups are made once and captured by value in each
 * template's lambda, so every object created later shares them. BuildTrackTemplates fills a
 * TrackTemplates, AddDragonLooks adds the materials and shots named by the cards, and the two
 * ApplyTo methods copy the result into the director and the player. AddDragonLooks must run before
 * ApplyTo for the player, which takes copies of the maps.
 */
#include "game/scenes/Templates.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"
#include "game/content/DragonModel.h"
#include "game/content/EnemyModel.h"
#include "game/content/ModelsCommon.h"
#include "game/content/ProjectileModel.h"
#include "game/content/TrackModel.h"
#include "game/director/GameMeneger.h"
#include "game/combat/MovingObject.h"
#include "game/progression/CardTemplatesFile.h"

namespace dl::content {
using eng::Color;
using eng::Mesh;
using eng::Vec3;

namespace {

constexpr int kVariants = 3;  // looks per location, for rocks and for borders

// A null mesh means there is nothing to draw, and AddRenderer then adds nothing.
struct SharedMesh {
    eng::MeshPtr mesh;
    eng::MaterialPtr material;
};

// The mesh is taken by value and moved into shared ownership, so the caller gives up its own.
// Empty geometry, such as a rock without an accent, gives an empty pair.
SharedMesh Share(Mesh mesh, eng::MaterialPtr material, const std::string& name) {
    if (mesh.positions.empty()) return {};
    mesh.name = name;
    return {std::make_shared<Mesh>(std::move(mesh)), std::move(material)};
}

// With a null childName the renderer sits on the object itself, otherwise on a new child of that
// name.
void AddRenderer(eng::World& w, eng::GameObject* o, const SharedMesh& part, const char* childName) {
    if (!part.mesh) return;
    eng::GameObject* target = childName ? w.CreateObject(childName, o->transform()) : o;
    auto* r = target->AddComponent<eng::MeshRenderer>();
    r->mesh = part.mesh;
    r->material = part.material;
}

// A rock or a border piece: the stone and its accent as two renderers, a
// solid box collider from the stone's bounds (a little inside them, so a
// graze of a lumpy edge is not a death), resting at groundY.
eng::Template ObstacleTemplate(const std::string& name, const RockModel& model, int location, float groundY,
                               float colliderShrink, bool mirror) {
    // A copy, since the left and right borders are built from one model and mirroring must touch
    // only this one.
    RockModel m = model;
    if (mirror) {
        // A scale of -1 on x turns the piece into its mirror image for the other side of the
        // track.
        TransformMesh(m.stone, TRS(Vec3(0.0f), eng::QuatIdentity(), {-1.0f, 1.0f, 1.0f}));
        if (!m.accent.positions.empty())
            TransformMesh(m.accent, TRS(Vec3(0.0f), eng::QuatIdentity(), {-1.0f, 1.0f, 1.0f}));
    }
    // The box covers stone and accent together. It has to be measured before both meshes are moved
    // away below.
    Mesh bounds = m.stone;
    Merge(bounds, m.accent);
    const Vec3 lo = bounds.BoundsMin(), hi = bounds.BoundsMax();
    // Only the size shrinks, the centre stays, so the margin is the same on opposite sides: a rock
    // 2 units wide at 0.85 gets a box of 1.7, which leaves 0.15 on each side.
    const Vec3 size = (hi - lo) * colliderShrink;
    const Vec3 center = (hi + lo) * 0.5f;
    const SharedMesh stone = Share(std::move(m.stone), RockMaterial(), name);
    const SharedMesh accent = Share(std::move(m.accent), AccentMaterial(location), name + "Accent");
    // The shrink factor also tells the two kinds apart: rocks come with 0.85 and borders with 1.0.
    // A rock given more than 0.95 would be treated as a border.
    const bool border = colliderShrink > 0.95f;
    return eng::Template(
        [=](eng::World& w) {
            eng::GameObject* o = w.CreateObject(name);
            o->layer = CombatLayers::Obstacle;
            AddRenderer(w, o, stone, nullptr);
            AddRenderer(w, o, accent, "Accent");
            auto* box = o->AddComponent<eng::BoxCollider>();
            box->size = size;
            box->center = center;
            auto* mover = o->AddComponent<MovingObject>();
            mover->y = groundY;
            // Borders keep their orientation: a turned cliff would turn its
            // face away from the track (or into it).
            if (border) {
                mover->StartRotate = true;
                mover->fr = 0.0f;
            }
            // Rocks are solid to the mover, borders are not, though both carry a box collider on
            // the Obstacle layer.
            mover->Solid = !border;
            return o;
        },
        name);
}

// A pickup: a spinning model with a soft glow behind it, a trigger sphere
// on the pickup layer, MovingObject at pickupY and its PowerUpObject kind.
eng::Template PickupTemplate(const std::string& name, int kind, float pickupY) {
    const Color c = PickupColor(kind);
    // Made here, outside the lambda, so all pickups of this kind share one mesh and one material.
    auto mesh = std::make_shared<Mesh>(MakePickupMesh(kind));
    mesh->name = name;
    // Bright and lightly self-lit so it reads against any sky; the potion is
    // see-through, the crystal glows the most.
    const bool potion = kind == PowerUpObject::InvisibilityKind;
    const float glowAmount = kind == PowerUpObject::Crystal ? 0.45f : 0.25f;
    auto material = MakeMaterial(name, potion ? WithAlpha(Color::white, 0.7f) : Color::white, Shade(c, glowAmount));
    return eng::Template(
        [=](eng::World& w) {
            eng::GameObject* o = w.CreateObject(name);
            o->layer = CombatLayers::Pickup;
            // The model is a child of its own so that Spin turns it alone; the glow and the
            // collider stay still.
            eng::GameObject* model = w.CreateObject("Model", o->transform());
            auto* r = model->AddComponent<eng::MeshRenderer>();
            r->mesh = mesh;
            r->material = material;
            r->castShadows = false;
            // A crystal makes a full turn in 3 seconds, the other kinds in 4.
            model->AddComponent<Spin>()->degreesPerSecond = kind == PowerUpObject::Crystal ? 120.0f : 90.0f;
            eng::GameObject* glowObj = w.CreateObject("Glow", o->transform());
            glowObj->transform()->SetLocalPosition({0.0f, 0.0f, 0.6f});
            auto* glow = glowObj->AddComponent<eng::SpriteRenderer>();
            // Called as each pickup is created, so the texture is there before the sprite names
            // it.
            EnsureGlowTexture();
            glow->sprite = "soft_glow";
            glow->color = WithAlpha(c, 0.55f);
            glow->size = {3.6f, 3.6f};
            glow->billboard = true;
            glow->additive = true;
            auto* col = o->AddComponent<eng::SphereCollider>();
            col->isTrigger = true;
            col->radius = 1.8f;
            auto* mover = o->AddComponent<MovingObject>();
            mover->y = pickupY;
            mover->ItemObject = true;
            mover->spr = glow;
            // 20 units above the normal pickup height.
            mover->yx = pickupY + 20.0f;  // lifted by the rocket: drawn in front of the scenery
            mover->speedsprite = 1.0f;
            mover->Gem = kind == PowerUpObject::Crystal;
            o->AddComponent<PowerUpObject>()->idObject = kind;
            return o;
        },
        name);
}

// Unlike the rocks, the flyer is assembled anew for each object; only the two materials are
// shared. The hover height is set on the enemy component, not on the transform.
eng::Template EnemyTemplate(const std::string& name, eng::MaterialPtr body, eng::MaterialPtr eyes, float hoverY) {
    return eng::Template(
        [=](eng::World& w) {
            EnemyParts e = BuildEnemyFlyer(w, nullptr, body, eyes);
            e.root->name = name;
            e.root->layer = CombatLayers::Enemy;
            e.enemy->y = hoverY;
            return e.root;
        },
        name);
}

} // namespace

TrackTemplates BuildTrackTemplates(const TemplateOptions& o) {
    TrackTemplates t;
    // One name per location, in the order of the location index; a further location needs its
    // entry here.
    static const char* const kLocationNames[kLocationCount] = {"Wasteland", "Valley", "Magma"};
    for (int loc = 0; loc < kLocationCount; ++loc) {
        const std::string prefix = kLocationNames[loc];
        for (int v = 0; v < kVariants; ++v) {
            // Gives each location and variant its own seed: with o.seed 1, location 2 and variant
            // 1 it is 7919 + 62 + 7 = 7988. The arithmetic is unsigned, so a large o.seed wraps
            // around harmlessly.
            const std::uint32_t seed = o.seed * 7919u + static_cast<std::uint32_t>(loc * 31 + v * 7);
            const RockModel rock = MakeRock(loc, v, o.laneWidth * 0.8f, o.obstacleHeight, seed);
            t.rocks[static_cast<std::size_t>(loc)].push_back(
                ObstacleTemplate(prefix + "Rock" + std::to_string(v), rock, loc, o.groundY, 0.85f, false));
            // The offset of 1000 keeps border seeds apart from the rock seeds, whose added part
            // goes no higher than 76. One model serves both sides, and the right one is mirrored.
            const RockModel border = MakeBorder(loc, v, o.obstacleHeight * 3.0f, seed + 1000u);
            t.borderLeft[static_cast<std::size_t>(loc)].push_back(
                ObstacleTemplate(prefix + "BorderLeft" + std::to_string(v), border, loc, o.groundY, 1.0f, false));
            t.borderRight[static_cast<std::size_t>(loc)].push_back(
                ObstacleTemplate(prefix + "BorderRight" + std::to_string(v), border, loc, o.groundY, 1.0f, true));
        }
    }

    // The crystal goes in first and so has index 0; the other kinds follow in the order of their
    // values.
    t.powerUps.push_back(PickupTemplate("Crystal", PowerUpObject::Crystal, o.pickupY));
    // Indexed by kind, so the names must keep the order of the PowerUpObject values. The empty
    // ones fill the places before Shield, where the loop starts.
    static const char* const kPickupNames[] = {"", "", "Shield", "Rocket", "X2", "Rage", "Invisibility", "Magnet",
                                               "Heal", "ChestStar"};
    for (int kind = PowerUpObject::Shield; kind <= PowerUpObject::ChestStar; ++kind)
        t.powerUps.push_back(PickupTemplate(std::string(kPickupNames[kind]) + "Pickup", kind, o.pickupY));

    t.bodyMat = EnemyBodyMaterials();
    t.EyesForBody = EnemyEyeMaterials();
    // Uses the first body with the first eyes, so both material lists must hold at least one
    // entry.
    t.enemyObj.push_back(EnemyTemplate("Enemy", t.bodyMat[0], t.EyesForBody[0], o.enemyY));

    // Enemy shots get their speed from the enemy (Enemy::BulletSpeed).
    t.BulletPrefabForEnemy = {
        MakeProjectileTemplate("EnemyFireball", Fraction::Enemys, 0.0f, FireballStyle(Color::FromBytes(255, 110, 30))),
        MakeProjectileTemplate("EnemyVenom", Fraction::Enemys, 0.0f, VenomStyle()),
    };
    t.LightPrefab = MakeProjectileTemplate("LightPrefab", Fraction::Dragons, o.abilityShotSpeed, LightningStyle());
    t.EmeraldPrefab = MakeProjectileTemplate("EmeraldPrefab", Fraction::Dragons, o.abilityShotSpeed, EmeraldStyle());
    t.dragonShot = MakeProjectileTemplate("DragonFireball", Fraction::Dragons, o.dragonShotSpeed,
                                          FireballStyle(Color::FromBytes(255, 170, 60)));
    // Also entered by name, so a card whose BulletPrefab is one of these three gets this shot and
    // AddDragonLooks makes no new one.
    t.templates["LightPrefab"] = t.LightPrefab;
    t.templates["EmeraldPrefab"] = t.EmeraldPrefab;
    t.templates["DragonFireball"] = t.dragonShot;
    // Kept for AddDragonLooks, which gives the cards' shots the same speed.
    t.dragonShotSpeed = o.dragonShotSpeed;
    return t;
}

// Pairs cards and looks by index and stops at the end of the shorter list. A null card is skipped
// together with its look, so the later pairs stay aligned.
void TrackTemplates::AddDragonLooks(const CardList& cards, const std::vector<DragonLook>& looks) {
    const std::size_t n = std::min(cards.size(), looks.size());
    for (std::size_t i = 0; i < n; ++i) {
        const CardData* card = cards[i].get();
        if (!card) continue;
        const DragonLook& look = looks[i];
        const DragonMaterials set = DragonMaterials::FromLook(look);
        auto put = [this](const std::string& name, const eng::MaterialPtr& m) {
            // The first entry under a name wins: cards that share a texture name all get the
            // material of the first one, and a second call replaces nothing.
            if (!name.empty() && !materials.count(name)) materials[name] = m;
        };
        put(card->BodyTexture, set.body);
        put(card->BodyInvisible, set.invisible);
        put(card->EyesTextute, set.eyes);
        // The card's backdrop gradient: its belly-to-wing colours.
        auto gradient = MakeMaterial(card->GradientMaterial, look.belly, eng::Color::black);
        gradient->SetColor("_ColorTop", look.wings);
        gradient->SetColor("_ColorBottom", look.belly);
        put(card->GradientMaterial, gradient);
        // The shot's colour lies 40% of the way from the eye colour to a warm yellow: a green
        // value of 100 in the eyes becomes 100 + 0.4 * (200 - 100) = 140.
        if (!card->BulletPrefab.empty() && !templates.count(card->BulletPrefab))
            templates[card->BulletPrefab] = MakeProjectileTemplate(
                card->BulletPrefab, Fraction::Dragons, dragonShotSpeed,
                FireballStyle(Lerp(look.eyes, Color::FromBytes(255, 200, 90), 0.4f)));
    }
}

// An unknown name gives an empty template, which the caller has to test for.
eng::Template TrackTemplates::FindTemplate(const std::string& name) const {
    auto it = templates.find(name);
    return it == templates.end() ? eng::Template() : it->second;
}

eng::MaterialPtr TrackTemplates::FindMaterial(const std::string& name) const {
    auto it = materials.find(name);
    return it == materials.end() ? nullptr : it->second;
}

void TrackTemplates::ApplyTo(GameMeneger& gm) const {
    gm.rocks_0 = rocks[0];
    gm.rocks_1 = rocks[1];
    gm.rocks_2 = rocks[2];
    gm.borderRocksLeft_0 = borderLeft[0];
    gm.borderRocksLeft_1 = borderLeft[1];
    gm.borderRocksLeft_2 = borderLeft[2];
    gm.borderRocksRight_0 = borderRight[0];
    gm.borderRocksRight_1 = borderRight[1];
    gm.borderRocksRight_2 = borderRight[2];
    // The lists without a number start out as those of location 0.
    gm.rocks = rocks[0];
    gm.borderRocksLeft = borderLeft[0];
    gm.borderRocksRight = borderRight[0];
    gm.powerUps = powerUps;
    gm.enemyObj = enemyObj;
    gm.bodyMat = bodyMat;
    gm.EyesForBody = EyesForBody;
    gm.BulletPrefabForEnemy = BulletPrefabForEnemy;
}

void TrackTemplates::ApplyTo(PlayerController& pc) const {
    pc.LightPrefab = LightPrefab;
    pc.EmeraldPrefab = EmeraldPrefab;
    // A shot already assigned to the player is kept; dragonShot is only the fallback.
    if (!pc.BulletPrefab) pc.BulletPrefab = dragonShot;
    // The closures own copies of the maps, so they work after this TrackTemplates is gone, but
    // entries added to it later are not seen by the player.
    pc.FindTemplate = [map = templates](const std::string& name) {
        auto it = map.find(name);
        return it == map.end() ? eng::Template() : it->second;
    };
    pc.FindMaterial = [map = materials](const std::string& name) {
        auto it = map.find(name);
        return it == map.end() ? eng::MaterialPtr() : it->second;
    };
}

} // namespace dl::content
