/*
 * Switches off contact between all the run's layers, then allows the wanted pairs; the order
 * matters, because clearing last would undo them.
 */
#include "game/combat/CombatLayers.h"

#include "engine/core/Physics.h"

namespace dl {

void CombatLayers::Configure(eng::PhysicsWorld& physics) {
    const int layers[] = {Obstacle, Dragon, Pickup, Enemy, DragonShot, EnemyShot};
    for (int a : layers)
        for (int b : layers) physics.IgnoreLayerCollision(a, b, true);
    auto allow = [&](int a, int b) { physics.IgnoreLayerCollision(a, b, false); };
    allow(Dragon, Obstacle);
    allow(Dragon, Pickup);
    allow(DragonShot, Obstacle);
    allow(DragonShot, Enemy);
    allow(EnemyShot, Obstacle);
    allow(EnemyShot, Dragon);
}

} // namespace dl
