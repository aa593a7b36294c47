#pragma once
// Templates — the named object templates and materials a run is built from,
// the content the scene builder hands to the director and the dragon.
//
//   using namespace dl::content;
//   TemplateOptions o;  o.groundY = 0;  o.pickupY = lanes[0].y;  o.enemyY = 12;
//   TrackTemplates t = BuildTrackTemplates(o);
//   t.AddDragonLooks(dragons.cards, dragons.looks);   // card materials and projectiles by name
//   t.ApplyTo(*gm);        // rocks_0..2, borderRocks*_0..2, powerUps, enemyObj, bodyMat,
//                          // EyesForBody, BulletPrefabForEnemy (and the location-0 sets in use)
//   t.ApplyTo(*dragon);    // LightPrefab, EmeraldPrefab, FindTemplate, FindMaterial
//
// What each template builds (its root is what the spawner places):
// - rocks (lane obstacles) and border pieces: MovingObject (y = groundY) and
//   a solid BoxCollider on CombatLayers::Obstacle, one look per location —
//   Wasteland of Dragons warm and dusty, Crystal Valley cool and glassy,
//   Magma dark with glowing cracks.
// - powerUps: place 0 the crystal (MovingObject with Gem), places 1..8 the
//   pickups of kinds 2..9 (shield, rocket, x2, rage, invisibility, magnet,
//   heal, chest star), each a PowerUpObject with its idObject, a trigger
//   SphereCollider on CombatLayers::Pickup, and a shape and colour of its own.
// - enemyObj: an Enemy flyer (hover height enemyY) with Body and Eyes
//   renderers (the spawner recolours them from bodyMat / EyesForBody), a
//   muzzle `shootDir`, an Animator with "s" (attack) and "d" (dead), and a
//   trigger collider on CombatLayers::Enemy.
// - projectiles (enemy shots, the dragon's card shots, LightPrefab,
//   EmeraldPrefab): a Bullet with its Fraction and speed, a trigger sphere,
//   a trail `BulletParticle` and an inactive `ExplosionParticle` burst.
//
// Every template is self-contained (it captures its meshes and materials by
// shared pointer), so a TrackTemplates may be dropped once handed out.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/record/CardData.h"

namespace dl {
class GameMeneger;
class PlayerController;
struct DragonLook;
} // namespace dl

namespace dl::content {

inline constexpr int kLocationCount = 3;

struct TemplateOptions {
    float groundY = 0.0f;          // rocks and border pieces rest here (MovingObject::y)
    float pickupY = 4.0f;          // crystals and pickups float at the dragon's flight height
    float enemyY = 12.0f;          // Enemy::y, the flyers' hover height
    float laneWidth = 8.0f;        // a lane obstacle fills most of one lane
    float obstacleHeight = 9.0f;   // a rock's top above groundY: above the lane, below a jump
    float dragonShotSpeed = 3.0f;  // units per physics step (the dragon's card projectiles)
    float abilityShotSpeed = 4.0f; // LightPrefab, EmeraldPrefab
    std::uint32_t seed = 1;        // shapes of rocks and borders
};

struct TrackTemplates {
    // Per location 0..2 (Wasteland of Dragons, Crystal Valley, Magma).
    std::array<std::vector<eng::Template>, kLocationCount> rocks;
    std::array<std::vector<eng::Template>, kLocationCount> borderLeft;
    std::array<std::vector<eng::Template>, kLocationCount> borderRight;
    std::vector<eng::Template> powerUps;              // 0 the crystal, 1..8 kinds 2..9
    std::vector<eng::Template> enemyObj;
    std::vector<eng::MaterialPtr> bodyMat, EyesForBody;
    std::vector<eng::Template> BulletPrefabForEnemy;
    eng::Template LightPrefab, EmeraldPrefab;         // the two abilities' projectiles
    eng::Template dragonShot;                         // the card projectile for an unknown name
    float dragonShotSpeed = 3.0f;                     // of the card projectiles AddDragonLooks makes
    // Named content of the dragon cards (CardData::BulletPrefab, BodyTexture,
    // BodyInvisible, EyesTextute, GradientMaterial).
    std::unordered_map<std::string, eng::Template> templates;
    std::unordered_map<std::string, eng::MaterialPtr> materials;

    // Makes, for every card, its body, see-through body, eye and gradient
    // materials and its projectile under the card's own names, painted with
    // the matching look (cards and looks are parallel; extra entries of the
    // longer list are ignored). Names already present are kept.
    void AddDragonLooks(const CardList& cards, const std::vector<DragonLook>& looks);

    // The named template or material; empty / null when unknown.
    eng::Template FindTemplate(const std::string& name) const;
    eng::MaterialPtr FindMaterial(const std::string& name) const;

    // The director's template lists and materials (the sets in use start as
    // location 0's; loading a location switches them).
    void ApplyTo(GameMeneger& gm) const;
    // The dragon's ability projectiles and its name lookups (copies of the maps).
    void ApplyTo(PlayerController& pc) const;
};

TrackTemplates BuildTrackTemplates(const TemplateOptions& options = {});

} // namespace dl::content
