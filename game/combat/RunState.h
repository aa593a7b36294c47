#pragma once
// RunState — the run's state as one JSON object, for the automation driver's
// `dump` and for bots.
//
//   nlohmann::json run = dl::RunStateJson(dl::GameMeneger::gm, pc);
//   // {"distance": 412.3, "SpeedJobects": 2.03, "currentTransform": 3, ...}
//
// Members: distance, SpeedJobects, currentTransform, HealthDragon,
// DamageDragon, ShildDragon, floatSupers, DiamondCollected, spawnobjects,
// MainMenu, isDead, Lives, timeScale, the power-up flags Impossible, Rocket,
// X2Score, Rage, Invisible, Magnite, enemies (live enemies in the table),
// spawnedObjects (objects under the run's container), floatPowerUp (places
// 0..5), plus isMove, isJump and the lane x. Either pointer may be null: its
// members are then left out.
#include <nlohmann/json.hpp>

namespace dl {

class RunDirector;
class PlayerController;

nlohmann::json RunStateJson(const RunDirector* gm, const PlayerController* pc);

} // namespace dl
