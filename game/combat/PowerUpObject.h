#pragma once
// PowerUpObject — marks a pickup and tells which kind it is.
//
//   gem->AddComponent<dl::PowerUpObject>()->idObject = dl::PowerUpObject::Crystal;
//   gem->layer = dl::CombatLayers::Pickup;   // with a trigger collider
//
// The dragon reads `idObject` on contact (PlayerController::ApplyPickup) and
// destroys the pickup in every case; kinds outside 1..9 do nothing.
#include "engine/core/Component.h"

namespace dl {

class PowerUpObject : public eng::Component {
public:
    enum Kind : int {
        Crystal = 1,
        Shield = 2,
        RocketKind = 3,
        X2 = 4,
        RageKind = 5,
        InvisibilityKind = 6,
        MagnetKind = 7,
        Heal = 8,
        ChestStar = 9,
    };
    int idObject = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

} // namespace dl
