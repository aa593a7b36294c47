#pragma once
// RunEndScreens — the screens of a run's end and of the way back to the
// lobby, built by their components (game/screens) and connected to the
// director: the death panel, the results with the two claim buttons, the
// pause panel with its resume countdown, the level-up window, the reward
// popup, the crystal purchase window and the claim's input blocker; plus the
// canvas's window stack they register with, the panel controller
// (PanelMeneger), the advertising component (AdsManeger) and the keys (Esc
// pauses and resumes a run, Enter answers the top window).
//
//   dl::RunEndScreens s = dl::BuildRunEndScreens(world, canvas, *gm);  // after the HUD and lobby
//
// Call it while the game scene's canvas is built, after the in-run display
// (the pause button goes into gm.ControlGroup's object) and before the text
// bindings are collected; the panels are put under the start-up cover
// (gm.StartGameGroup) when that is already on the canvas. It loads the egg
// kinds of data/eggs.json into gm.eggInventory when that has none yet.
//
// The screen components sit on the canvas object; the director keeps a Ref
// to each (gm.death, gm.results, gm.levelUp, gm.reward, gm.purchase,
// gm.claimScreen) and their signals call its operations.
//
// Names a script or test can tap: ContineGameButton(false) (pay crystals),
// ContineGameButton(true) (watch an ad; it is gm.death->AdFroom), ClaimReward(false)
// ("Pick up"), ClaimReward(true) ("x2 Pick Up"), PauseActive(true) (the in-run
// pause button), PauseActive(false) and ExitOnPlay on the pause panel,
// OffBeat2 (level-up window), OffBeat (reward popup), IETapBuy and
// CloseWindowBuy (purchase window). Panels: DiePanel, DiePanel2, EndPanel,
// PausePanel, waitpan, LevelUpWindow, Beat, WindowBuy, backgoudn. Texts:
// DimondBuyText, DistanceEndText, DimondCollectedText, XpCollected,
// UpLevelText, MaxEnerysText, DimondUpLevelText, CountResorce, BuyNameText,
// readerText, countText.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/WindowStack.h"

namespace eng {
class GameObject;
class Text;
class World;
}  // namespace eng

namespace dl {

class GameMeneger;
class PanelMeneger;
class AdsManeger;

// The keys of the run's end. Both go to the window stack's top window first:
// Enter answers it (purchase, reward popup, level-up, pause, results, paid
// continue), Escape resumes from the pause panel. An Escape no window takes
// pauses a run in progress. Keys wait while an ad covers the screen.
class RunEndKeys : public eng::Component {
public:
    eng::Ref<GameMeneger> gm;
    eng::Ref<PanelMeneger> panels;
    eng::Ref<eng::WindowStack> windows;  // Enter and Escape go to its top window first
    void Update() override;
    // The same decisions, for a key given by hand.
    void Escape();
    void Confirm();
};

// Shows the whole seconds left of a real-time countdown that starts when its
// object is shown (the pause panel's resume countdown).
class RealTimeCountdown : public eng::Component {
public:
    eng::Ref<eng::Text> label;
    double seconds = 3.0;
    void OnEnable() override;
    void Update() override;

private:
    double left_ = 0.0;
};

struct RunEndScreens {
    PanelMeneger* panels = nullptr;
    AdsManeger* ads = nullptr;
    RunEndKeys* keys = nullptr;
    eng::WindowStack* windows = nullptr;  // the canvas's window stack (made when it has none)
};

// Each builder makes its screen on `canvas`, registers its window with
// `stack` (when given), hands the screen to the director and connects its
// signals. The pause panel registers through PanelMeneger::Register.
void BuildDiePanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack);
void BuildEndPanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack);
void BuildPausePanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, PanelMeneger& panels);
void BuildLevelUpWindow(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack);
void BuildRewardPopup(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack);
void BuildPurchaseWindow(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack);
// All of the above, the claim's blocker, the panel controller, the ads and the keys.
RunEndScreens BuildRunEndScreens(eng::World& w, eng::GameObject* canvas, GameMeneger& gm);

} // namespace dl
