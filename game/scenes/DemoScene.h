#pragma once
// DemoScene — the program's first scene, kept for tests of the program
// itself (DRAGONLANES_SCENE=demo runs it instead of the game): a small,
// fully seeded scene that exercises the driver, the window and the input.
//
//   eng::SceneManager scenes(world);
//   dl::RegisterDemoScene(scenes, {.lang = "ru"});    // scene 0
//   scenes.LoadScene(0);
//   app::DemoHooks hooks(world, scenes);              // the automation driver's view (app/)
//
// Five lanes running away from the camera, a dragon on the middle lane that
// changes lane on a sideways swipe (over `SwipeArea`) or the Left/Right
// keys, rocks and crystals streaming toward it on seeded random lanes, a
// title in English and Russian, a button `DemoButton` that counts its taps
// in `TapCount` (and posts a note), and a black `Fade` cover that a routine
// fades out over the first second. Everything random comes from the
// world's Random, so a seed gives the same scene frame for frame.
//
// With `autoplay` the dragon steers itself away from whatever comes at it,
// and every 20 seconds of game time counts as one finished run.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace eng {
class GameObject;
class SceneManager;
class Text;
class World;
}  // namespace eng

namespace dl {

struct DemoOptions {
    std::string lang = "en";  // the hint line's language: "en" or "ru"
    bool autoplay = false;
};

// Lane 1..5 from left to right; x of each lane centre.
inline constexpr int kDemoLanes = 5;
inline constexpr float kDemoLaneWidth = 4.0f;
inline constexpr float kDemoRunSeconds = 20.0f;

// The demo's state, on the `Demo` root object.
class DemoDirector : public eng::Component {
public:
    DemoOptions options;
    int lane = 3;
    int taps = 0;
    int spawned = 0;
    int runsFinished = 0;
    std::vector<std::string> notes;     // taken by DemoHooks::TakeNotes
    eng::GameObject* dragon = nullptr;
    eng::GameObject* flyers = nullptr;  // container of the moving objects
    eng::Text* tapCount = nullptr;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void MoveLane(int step);   // clamped to the five lanes
    void OnDemoButton();
    nlohmann::json RunJson() const;

private:
    eng::Routine IEFADE(eng::GameObject* fade, float seconds);
    void Spawn(float depth);
    void Steer();              // autoplay
    float spawnTimer_ = 0.0f;
    float runTimer_ = 0.0f;
};

// The full-screen touch area: a sideways drag of 60 reference pixels or more
// moves the dragon one lane, once per gesture.
class DemoSwipeArea : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler {
public:
    DemoDirector* director = nullptr;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;

private:
    float travelled_ = 0.0f;
    bool used_ = false;
};

// Builds the demo scene into the world (camera, light, track, UI).
void BuildDemoScene(eng::World& world, const DemoOptions& options);
void RegisterDemoScene(eng::SceneManager& scenes, const DemoOptions& options, int index = 0);

}  // namespace dl
