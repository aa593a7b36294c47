#pragma once
// PanelMeneger — the game scene's panel controller. Here: the pause of a run
// and its 3-second resume countdown, the pause when the app goes to the
// background during a run, and the shared display parts other screens reach
// through it (the cover, the main pager). The pause panel is a window of the
// canvas's window stack like every other (Register).
//
//   auto* panels = canvas->AddComponent<dl::PanelMeneger>();
//   director->panelMeneger = panels;                              // editor references
//   panels->onMoment = [director](PanelMeneger::Moment m) { director->PauseMoment(m); };
//   panels->inRun = [director] { return director->spawnobjects; };
//   panels->PausePanel = pausePanel;  panels->waitpan = countdown;  panels->Blur = blur;
//   panels->PauseActive(true);    // the pause button: time stops, the pause panel shows
//   panels->PauseActive(false);   // resume: 3 s of real time on `waitpan`, then time runs
//
// The resume countdown is a routine of this component on real time (the game
// time is still stopped while it runs). Pausing again during the countdown
// cancels it, so a countdown never restarts the time under an open pause panel.
// What the pause means for the run (its display, the mix) is the director's:
// the pause tells it each moment through onMoment.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"

namespace eng {
class WindowStack;
}

namespace dl {

class PanelMeneger : public eng::Component {
public:
    static constexpr double kResumeCountdown = 3.0;  // seconds of real time

    enum class Moment {
        Paused,     // the time stopped and the pause panel shows
        Resuming,   // the panel closed; the countdown runs
        Resumed,    // the countdown ended; the time runs again
    };
    std::function<void(Moment)> onMoment;
    // Whether a run is going: going to the background pauses only a run.
    std::function<bool()> inRun;
    eng::Ref<eng::GameObject> PausePanel, Blur, waitpan;
    eng::Ref<eng::CanvasGroup> menuGroup, ControlGroup, StartGameGroup;
    eng::Ref<eng::PageView> sp;

    // True from PauseActive(true) until the resume countdown has ended.
    bool paused() const { return paused_; }
    bool resuming() const { return resuming_; }

    void PauseActive(bool active);
    // Puts the pause panel on the window stack: Enter and Escape resume.
    void Register(eng::WindowStack& stack);
    eng::Routine IEPAUSEOFF();
    void OnApplicationPause(bool pause) override;
    // Leaving the run from the pause panel: the panel and a countdown in
    // progress go, without touching the time scale.
    void ClosePause();

    // ---- the location map page (PanelMenegerMap.cpp) ----
    // mapScroll's pages each have a background colour in Gradients; Fon
    // blends towards the current page's over 8 s. Next / Prewios step the
    // pager and show only where there is a page to go to.
    eng::Ref<eng::PageView> mapScroll;
    eng::Ref<eng::GameObject> Next, Prewios;
    eng::Ref<eng::Image> Fon;
    std::vector<eng::Color> Gradients;
    float hg = 2.0f;  // progress of the background blend; above 1: settled
    // Listens to mapScroll's page changes (once), then OnChange().
    void WatchMap();
    void OnChange();
    void Update() override;

private:
    bool watchingMap_ = false;
    bool paused_ = false;
    bool resuming_ = false;
    float scaleBeforePause_ = 1.0f;  // the time scale the pause returns
    eng::RoutineHandle resume_;
};

} // namespace dl
