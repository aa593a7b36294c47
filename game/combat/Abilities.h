#pragma once
// Abilities — the dragons' special abilities and the squad relay. They run on
// the run's director (RunDirector::RunRoutine, so the dragon's death does not
// stop them) and act through the dragon.
//
//   // GameMeneger, the ability control's handler:
//   void GameMeneger::SuperSpecialUse() { dl::Abilities::SuperSpecialUse(*this); }
//   // GameMeneger::DeadDragonVoid, when Lives > 0 (after hiding SuperGame,
//   // taking one from Lives and switching the camera controller off):
//   StartCoroutine(dl::Abilities::IEMANYDRAGOND(*this));
//
// Ability numbers (card `numberSpecial`; S = the card's `SuperSpecial`):
//   1 lightning shot (LightPrefab, damage S)   6 domination: damage ×2, rage S s
//   2 snow storm: every enemy takes S          7 a random power-up for 6 s
//   3 heal S                                   8 armour S for 10 s
//   4 double shot for S s                      9 emerald shot (EmeraldPrefab, damage S)
//   5 none                                    10 rocket for S s
// any other number: none. Each use empties the gauge and reports AbilityUsed.
#include "engine/core/Routine.h"

namespace dl {

class RunDirector;
class PlayerController;

struct Abilities {
    // The ability control: nothing below a full gauge.
    static void SuperSpecialUse(RunDirector& gm);
    // Applies ability `number` with strength s (no gauge check).
    static void Apply(RunDirector& gm, int number, float s);

    static eng::Routine IEBLIZZ(RunDirector& gm);
    static eng::Routine IESHOTD(RunDirector& gm, float tt);
    static eng::Routine IEDOMINAN(RunDirector& gm, float tt);
    static eng::Routine IESHILDDD(RunDirector& gm);

    // The squad relay: revive with the next squad dragon's look after 1 s,
    // switch to its card 2 s later.
    static eng::Routine IEMANYDRAGOND(RunDirector& gm);
};

} // namespace dl
