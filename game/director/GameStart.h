#pragma once
// GameStart — the game scene's start-up: completes or migrates the player
// record, publishes the template lists, restores the settings, starts the
// one-second ticker and runs the opening sequence (location, frame-rate test
// on a first start, the guided-run setup, the cover fading away).
//
//   auto* start = world.CreateObject("GameStart")->AddComponent<dl::GameStart>();
//   start->gm = director;               // every other reference is the director's
//   start->fps_ = meter;                // the frame-rate meter (optional)
//   start->mapScroll = mapPager;  start->menuBackground = backdropImage;
//   // Awake runs the start-up: create it last, after every object it reaches.
//
// The start-up runs once per load of the game scene, in Awake, with the live
// record (DataPlayer::dataPlayer; nothing happens without one). Added to an
// object that is already live (Awake before `gm` could be set), it runs in
// Start instead. It works on
// the director's fields (GameMeneger.h) and its screens; a reference left
// empty is skipped. The opening sequence is a routine owned by this component
// on real time, so it is not held up by a frozen game.
//
// Start-up state kept for later resets of a run: the dragon's position and
// rotation, the backdrop's position and the follow camera's offset.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PageView.h"
#include "game/record/CardData.h"

namespace dl {

class GameMeneger;
class FPS;
class DataPlayer;

class GameStart : public eng::Component {
public:
    // ---- the algorithm's own numbers -------------------------------------------------
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kStartTimeOfDay = 0.35f;   // the lobby's time of day
    static constexpr float kMinFrameRateForHigh = 40.0f;
    static constexpr int kMenuStartPage = 2;          // the main menu's middle page (Play)
    static constexpr int kSeats = 3;                  // incubator seats

    // ---- references (editor-set) ---------------------------------------------------------
    eng::Ref<GameMeneger> gm;
    eng::Ref<FPS> fps_;
    eng::Ref<eng::PageView> mapScroll;     // the location map's pager
    eng::Ref<eng::Graphic> menuBackground; // the menu's background (stops taking touches)

    // ---- start-up state ------------------------------------------------------------------
    eng::Vec3 dragonstart{0.0f};
    eng::Quat dragonstartQ{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 moveStart{0.0f};
    eng::Vec3 startoffsrt{0.0f};
    bool opened = false;                   // the opening sequence has finished

    void Awake() override;
    void Start() override;

    // The start-up steps, one call (Awake calls it; tests may call the parts).
    void RunStartUp();
    // Step 10 and 11: the record's cards against the templates, the incubator
    // seats and the egg list. Public so that tests can run them on a record.
    static void CompleteCards(DataPlayer& rec, const CardList& templates);
    static void CompleteEggs(DataPlayer& rec);

    eng::Routine IESTART_GAME_AFTER_0_SCENE();
    eng::Routine IEFPSSETTING();

    // The settings' graphics level: stores it in the record; a non-zero level
    // is high (render scale 0.9, quality preset 0), 0 is medium (0.5, preset 1).
    static void GraphicsLevel(int level);

private:
    void GuidedRunSetup();
    bool ran_ = false;
};

} // namespace dl
