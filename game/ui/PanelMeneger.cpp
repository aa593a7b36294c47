// PanelMeneger: the pause of a run and its resume countdown.
#include "game/ui/PanelMeneger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/WindowStack.h"
#include "game/persistence/SaveLib.h"

namespace dl {

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void PanelMeneger::PauseActive(bool active) {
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
        Show(Blur, true);
        Show(PausePanel, true);
        if (onMoment) onMoment(Moment::Paused);
        SaveLib::SaveNow();  // a paused run may well be closed
        return;
    }
    if (!paused_ || resuming_) return;  // not paused, or the countdown already runs
    resuming_ = true;
    resume_ = StartCoroutine(IEPAUSEOFF());
    Show(Blur, false);
    Show(PausePanel, false);
    if (onMoment) onMoment(Moment::Resuming);
}

eng::Routine PanelMeneger::IEPAUSEOFF() {
    Show(waitpan, true);
    co_await eng::WaitForSecondsRealtime(kResumeCountdown);
    Show(waitpan, false);
    resuming_ = false;
    paused_ = false;
    eng::Time::SetTimeScale(scaleBeforePause_);
    if (onMoment) onMoment(Moment::Resumed);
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
    if (pause && inRun && inRun()) PauseActive(true);
}

} // namespace dl
