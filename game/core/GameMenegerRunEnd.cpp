// GameMeneger: the end of a flight — the squad relay to the next dragon, the
// death panel and the continue.
#include "engine/core/GameObject.h"
#include "game/audio/MusicController.h"
#include "game/combat/Abilities.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerController.h"
#include "game/core/GameMeneger.h"

namespace dl {

void GameMeneger::DeadDragonVoid() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    // 1. The continue price, red when the player can't pay it.
    if (DimondBuyText) {
        DimondBuyText->text = std::to_string(static_cast<std::int32_t>(dimondHeal));
        const bool short_ = rec && rec->Dimonds < dimondHeal;
        DimondBuyText->color = short_ ? eng::Color::red : eng::Color::white;
    }
    // 2. A squad dragon is still waiting: it takes over in flight.
    if (playerController && playerController->Lives > 0) {
        Show(SuperGame, false);
        playerController->Lives -= 1;
        if (virtualCamera) virtualCamera->enabled = false;
        StartCoroutine(Abilities::IEMANYDRAGOND(*this));
        return;
    }
    // 3. The death panel with its countdown. The panel's offers and the
    // results are filled in with the run-end screens.
    fillDead = true;
    fd = 4.0f;
    for (const auto& o : OffWhenDie) Show(o, false);
    Show(DiePanel, true);
    if (rec && rec->FirstStudy) Show(DiePanel2, true);
    else StartCoroutine(IETIME());
    // 4.
    if (musicController) musicController->PauseMix();
}

void GameMeneger::ContineGame() {
    fillDead = false;
    Show(Blur, false);
    Show(EndPanel, false);
    Show(DiePanel, false);
    for (const auto& o : OffWhenDie) Show(o, true);
    if (playerController) playerController->ContineGame();
    if (musicController) musicController->NormalMix();
}

// Filled in with the death panel: continue by ad or by crystals.
void GameMeneger::ContineGameButton(bool /*ad*/) {}

// Filled in with the results panel; for now it only ends the countdown.
void GameMeneger::EndPanelVoid() { fillDead = false; }

eng::Routine GameMeneger::IETIME() {
    co_await eng::WaitForSecondsRealtime(1.0);
    EndPanelVoid();
}

// Filled in with the pause panel: leaving a run without results.
void GameMeneger::ExitOnPlay() {}

} // namespace dl
