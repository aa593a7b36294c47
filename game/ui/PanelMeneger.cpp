// PanelMeneger: the pause of a run and its resume countdown.
#include "game/ui/PanelMeneger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/WindowStack.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/persistence/SaveLib.h"

namespace dl {

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void PanelMeneger::PauseActive(bool active) {
    GameMeneger* g = gm.get();
    if (active) {
        if (resuming_) {
            StopCoroutine(resume_);
            resuming_ = false;
            Show(waitpan, false);
        }
        // The resume returns the time scale the game had here: a guided-run
        // prompt frozen at 0 stays frozen until its move is made.
        if (!paused_) scaleBeforePause_ = eng::Time::timeScale();
        paused_ = true;
        eng::Time::SetTimeScale(0.0f);
        if (g)
            for (const auto& o : g->OffWhenDie) Show(o, false);
        Show(Blur, true);
        Show(PausePanel, true);
        if (g && g->musicController) g->musicController->PauseMix();
        SaveLib::SaveNow();  // a paused run may well be closed
        return;
    }
    if (!paused_ || resuming_) return;  // not paused, or the countdown already runs
    resuming_ = true;
    resume_ = StartCoroutine(IEPAUSEOFF());
    Show(Blur, false);
    Show(PausePanel, false);
    if (g && g->musicController) g->musicController->NormalMix();
}

eng::Routine PanelMeneger::IEPAUSEOFF() {
    Show(waitpan, true);
    co_await eng::WaitForSecondsRealtime(kResumeCountdown);
    Show(waitpan, false);
    resuming_ = false;
    paused_ = false;
    eng::Time::SetTimeScale(scaleBeforePause_);
    if (GameMeneger* g = gm.get()) {
        for (const auto& o : g->OffWhenDie) Show(o, true);
        // The run loop shows the ability button itself once the gauge is full.
        Show(g->SuperGame, g->floatSupers > 1.0f);
    }
}

void PanelMeneger::ClosePause() {
    if (resuming_) StopCoroutine(resume_);
    resuming_ = false;
    paused_ = false;
    Show(PausePanel, false);
    Show(waitpan, false);
}

void PanelMeneger::Register(eng::WindowStack& stack) {
    auto resume = [self = eng::Ref<PanelMeneger>(this)] {
        if (self) self->PauseActive(false);
    };
    stack.Register(PausePanel, {"PausePanel", true, resume, resume, "PauseActive(false)"});
}

void PanelMeneger::OnApplicationPause(bool pause) {
    GameMeneger* g = gm.get();
    if (pause && g && g->spawnobjects) PauseActive(true);
}

} // namespace dl
