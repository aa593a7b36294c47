// GameMeneger: what the dragon and the abilities ask of the run (RunDirector).
#include "game/director/GameMeneger.h"
#include "game/screens/Icons.h"

#include "game/combat/CameraController.h"
#include "game/combat/PlayerController.h"
#include "game/environment/TimeCycle.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

// Gives the dragon and the abilities their way into the run: they reach the shared objects, start
// routines and change the on-screen display through these calls. Most are thin forwards to other
// GameMeneger methods or to Show. The accessors can return null, and the display calls skip a
// widget that is not set.
PlayerController* GameMeneger::Dragon() const { return playerController.get(); }
InventoryCrad* GameMeneger::Squad() const { return inventoryCrad.get(); }
CameraController* GameMeneger::FollowCamera() const { return virtualCamera.get(); }

// The routine is started on GameMeneger, not on the caller; the handle returned refers to that
// run.
eng::RoutineHandle GameMeneger::RunRoutine(eng::Routine routine) { return StartCoroutine(std::move(routine)); }

void GameMeneger::DragonDied() { DeadDragonVoid(); }
void GameMeneger::ContinueRun() { ContineGame(); }
void GameMeneger::OfferBoosters() { IeSeeByungObject(); }
void GameMeneger::HideBoosters() { Show(Stg, false); }

void GameMeneger::StartDayCycle() {
    if (timeCycle) timeCycle->StopTime = false;
}

void GameMeneger::ShowDistance(long long metres, bool doubled) {
    if (!DictanceText) return;
    DictanceText->text = std::to_string(metres);
    DictanceText->color = doubled ? eng::Color::yellow : eng::Color::white;
}

void GameMeneger::ClearDistance() {
    if (DictanceText) DictanceText->text.clear();
}

void GameMeneger::ShowAbility(const CardData& card) {
    if (IconT) IconT->sprite = card.IconSuperSpec;
    if (IconBG) {
        // EnsureBackdrop gets the card's backdrop and a fallback tint first; only then is the
        // sprite read for the icon.
        ui::EnsureBackdrop(card.BakgroundPrewie, {1.0f, 0.7f, 0.2f, 1.0f});
        IconBG->sprite = card.BakgroundPrewie;
    }
}

void GameMeneger::HideAbilityButton() { Show(SuperGame, false); }
void GameMeneger::ShowBlizzard(bool on) { Show(Blizzard, on); }

void GameMeneger::FadeBlizzard(float clear) {
    // At clear 0 the overlay is opaque white, at 0.25 its alpha is 0.75, at 1 it is invisible.
    if (Buzz) Buzz->color = eng::Lerp(eng::Color::white, eng::Color{1.0f, 1.0f, 1.0f, 0.0f}, clear);
}

void GameMeneger::HideTutorialHint(int index) {
    // IESTUDY shows hints 4 to 6 from this same list, which may be shorter than that, so the index
    // is checked first.
    if (index < 0 || index >= static_cast<int>(startrocks.size())) return;
    if (eng::GameObject* hint = startrocks[static_cast<std::size_t>(index)]) hint->SetActive(false);
}

} // namespace dl
