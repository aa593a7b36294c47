/*
 * Gathers the run into one flat JSON object, in three blocks. The first reads PlayerController's
 * static values and needs no instance, so its keys are there even when both pointers are null; the
 * other two copy the director's and the player's fields. The code members' own spelling is used
 * for most keys, so a reader has to match them letter for letter.
 */
#include "game/combat/RunState.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/combat/Enemy.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunDirector.h"

namespace dl {

nlohmann::json RunStateJson(const RunDirector* gm, const PlayerController* pc) {
    nlohmann::json j = nlohmann::json::object();
    j["SpeedJobects"] = PlayerController::SpeedJobects;
    j["isDead"] = PlayerController::isDead;
    j["Rocket"] = PlayerController::Rocket;
    j["Rage"] = PlayerController::Rage;
    j["Invisible"] = PlayerController::Invisible;
    j["Magnite"] = PlayerController::Magnite;
    j["enemies"] = PlayerController::EnemyCount();
    // Without a current world the timeScale key is missing rather than zero.
    if (eng::World* w = eng::Services::world()) j["timeScale"] = w->time().timeScale;
    if (gm) {
        j["distance"] = static_cast<float>(gm->distance);
        j["scoreMultiple"] = static_cast<float>(gm->scoreMultiple);
        j["HealthDragon"] = static_cast<float>(gm->HealthDragon);
        j["DamageDragon"] = static_cast<float>(gm->DamageDragon);
        j["ShildDragon"] = static_cast<float>(gm->ShildDragon);
        j["floatSupers"] = static_cast<float>(gm->floatSupers);
        j["DiamondCollected"] = static_cast<int>(gm->DiamondCollected);
        j["spawnobjects"] = gm->spawnobjects;
        j["MainMenu"] = gm->MainMenu;
        nlohmann::json bars = nlohmann::json::array();
        // The vector's own size bounds the loop too: with four bars the array has four entries,
        // and nothing past the end is read.
        for (std::size_t i = 0; i < 6 && i < gm->floatPowerUp.size(); ++i) bars.push_back(gm->floatPowerUp[i]);
        j["floatPowerUp"] = bars;
        // No container counts as 0 spawned objects, so this key is present whenever gm is.
        eng::Transform* container = RunFields::ParentObjects;
        j["spawnedObjects"] = container ? container->childCount() : 0;
    }
    if (pc) {
        j["currentTransform"] = pc->currentTransform;
        j["Lives"] = pc->Lives;
        j["Impossible"] = pc->Impossible;
        j["X2Score"] = pc->X2Score;
        j["isMove"] = pc->isMove;
        j["isJump"] = pc->isJump;
        j["x"] = pc->transform()->position().x;
        j["y"] = pc->transform()->position().y;
    }
    return j;
}

} // namespace dl
