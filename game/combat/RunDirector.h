#pragma once
// RunDirector — what the dragon and the abilities need of the run's director:
// the run's values they read and write (RunFields, plain data) and the few
// things they ask it to do. The director (GameMeneger) is one; the fields are
// its own members, so `GameMeneger::gm->HealthDragon` reads the same value
// the dragon writes.
//
//   pc->gameMeneger = director;                   // any component that is a RunDirector
//   if (dl::RunDirector* run = pc->GM()) run->distance += step;
//   run->DragonDied();                            // the death panel, the relay, ...
//
// Combat reaches the director only through this header.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/record/CardData.h"
#include "game/record/SafeFloat.h"
#include "game/record/SafeInt.h"

namespace dl {

class PlayerController;
class InventoryCrad;
class CameraController;

// The run's state that the whole scene shows and the dragon writes.
struct RunFields {
    bool MainMenu = true;        // the lobby is showing
    bool spawnobjects = false;   // a run is in progress (the run loop works only then)
    SafeFloat distance;          // the run's score
    SafeFloat scoreMultiple = 1.0f;
    SafeInt DiamondCollected;
    SafeFloat HealthDragon, DamageDragon, ShildDragon;
    SafeFloat floatSupers;       // ability gauge, 0..1 (may pass 1 by one step's gain)
    std::shared_ptr<CardData> currentDragonData;
    std::vector<float> floatPowerUp = std::vector<float>(10, 0.0f); // seconds left per bar; places 0..5
    bool reset = false;          // a power-up (re)started: the first active bar restarts full

    // Copies of the record's squad seat flags (the run cost reads these).
    bool SecondDragon = false, ThirdDragon = false;

    // The guided run's move gates: normMove lifts them all; tv1 keeps a
    // jump from being cut short by a dive; mv1/mv2/mv3 wait for the asked
    // left, right or jump.
    bool tv1 = false, mv1 = false, mv2 = false, mv3 = false, normMove = false;

    // Container of every object spawned in a run (the director sets it at
    // creation; emptied when a run's rewards are claimed).
    static inline eng::Ref<eng::Transform> ParentObjects;
};

class RunDirector : public RunFields {
public:
    virtual ~RunDirector() = default;

    // Scene references (each may be missing: null).
    virtual PlayerController* Dragon() const = 0;
    virtual InventoryCrad* Squad() const = 0;       // the squad places' cards
    virtual CameraController* FollowCamera() const = 0;

    // Starts a routine that the dragon's death does not stop (abilities, relay).
    virtual eng::RoutineHandle RunRoutine(eng::Routine routine) = 0;

    // The run's course.
    virtual void DragonDied() = 0;        // the dragon fell: death panel or squad relay
    virtual void ContinueRun() = 0;       // the run goes on after a death
    virtual void OfferBoosters() = 0;     // 2 s into a run: the booster offer
    virtual void HideBoosters() = 0;      // the booster panel goes at death
    virtual void StartDayCycle() = 0;     // the day/night cycle runs from take-off

    // The in-run display.
    virtual void ShowDistance(long long metres, bool doubled) = 0;
    virtual void ClearDistance() = 0;
    virtual void ShowAbility(const CardData& card) = 0;  // the ability button's icons
    virtual void HideAbilityButton() = 0;
    virtual void ShowBlizzard(bool on) = 0;
    virtual void FadeBlizzard(float clear) = 0;          // 0 opaque white .. 1 gone
    virtual void HideTutorialHint(int index) = 0;
};

} // namespace dl
