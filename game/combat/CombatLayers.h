#pragma once
// CombatLayers — the physics layers of a run, in one place.
//
//   rock->layer = dl::CombatLayers::Obstacle;
//   dl::CombatLayers::Configure(world.physics());   // once, when the game scene is built
//
// Which pairs may touch (everything else is switched off by Configure):
//
//   Dragon      – Obstacle (death), Pickup (collect)
//   DragonShot  – Obstacle (explodes), Enemy (hits)
//   EnemyShot   – Obstacle (explodes), Dragon (hits)
//
// Obstacles are rocks and border pieces; pickups are crystals and power-ups.
// Layers 8 and 10 are the numbers the track spawner and the pickups have
// always used; the rest are free numbers chosen here.
namespace eng {
class PhysicsWorld;
}

namespace dl {

struct CombatLayers {
    static constexpr int Default = 0;
    static constexpr int Obstacle = 8;
    static constexpr int Dragon = 9;
    static constexpr int Pickup = 10;
    static constexpr int Enemy = 11;
    static constexpr int DragonShot = 12;
    static constexpr int EnemyShot = 13;

    // Sets the collision matrix for the layers above (leaves other layers alone).
    static void Configure(eng::PhysicsWorld& physics);
};

} // namespace dl
