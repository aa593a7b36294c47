/*
 * Builds a small lane-dodging scene and runs it. The scene builder attaches a director, copies the
 * options into it, then creates the world and the UI, which hand the director its dragon, flyer
 * parent and tap label. Keys, swipes and the autopilot all go through MoveLane, which changes only
 * the lane number; Update then slides the dragon toward that lane. The fixed step spawns, moves
 * and removes flyers under one parent object, and the autopilot and the JSON report read that
 * parent's children back.
 */
#include "game/scenes/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/content/MeshBuilder.h"
#include "game/content/MeshOps.h"

#include <cmath>
#include <memory>

namespace dl {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// The track: flyers appear this far ahead and travel toward the dragon at
// the speed below, one every spawn interval of game time.
constexpr float kSpawnDepth = 160.0f;
constexpr float kFlyerSpeed = 45.0f;      // units per second
// At 45 units per second this puts flyers 24.75 units apart along the track.
constexpr float kSpawnInterval = 0.55f;   // seconds
// The camera stands at z -16, so a flyer has already passed it when it is removed at -20.
constexpr float kBehindCamera = -20.0f;   // removed once this far behind the dragon
constexpr float kDragonHeight = 1.6f;
constexpr float kLaneChangeSpeed = 30.0f; // units per second, sideways
constexpr float kSwipeDistance = 60.0f;   // reference pixels for one lane change
constexpr float kFadeSeconds = 1.0f;

// Lanes count from 1 and lane 3 lies at x = 0. Steer and RunJson invert this with lround(x /
// width) + 3, so the 3 must change in all of these places together.
float LaneX(int lane) { return (static_cast<float>(lane) - 3.0f) * kDemoLaneWidth; }

std::shared_ptr<eng::Mesh> Share(eng::Mesh mesh) { return std::make_shared<eng::Mesh>(std::move(mesh)); }

eng::GameObject* MeshObject(eng::World& world, std::string name, std::shared_ptr<eng::Mesh> mesh, Vec3 position,
                            eng::Transform* parent = nullptr) {
    eng::GameObject* object = world.CreateObject(std::move(name), parent);
    object->transform()->SetLocalPosition(position);
    object->AddComponent<eng::MeshRenderer>()->mesh = std::move(mesh);
    return object;
}

// Merges all parts into one mesh, so the dragon needs a single renderer. The nose and tail cones
// sit at z 1.2 and -1.2, the ends of the 2.4 long body, and the wings mirror each other in x and
// in tilt.
eng::Mesh DragonMesh() {
    using namespace dl::content;
    const Color body = Color::FromBytes(196, 58, 46);
    const Color wing = Color::FromBytes(240, 150, 60);
    eng::Mesh dragon;
    Merge(dragon, MakeBox({1.0f, 0.8f, 2.4f}, body));
    Merge(dragon, MakeCone(0.45f, 1.1f, 6, body), TRS({0, 0, 1.2f}, eng::Euler(90, 0, 0)));
    Merge(dragon, MakeBox({2.6f, 0.12f, 1.1f}, wing), TRS({-1.6f, 0.25f, -0.1f}, eng::Euler(0, 0, 12)));
    Merge(dragon, MakeBox({2.6f, 0.12f, 1.1f}, wing), TRS({1.6f, 0.25f, -0.1f}, eng::Euler(0, 0, -12)));
    Merge(dragon, MakeCone(0.3f, 1.6f, 5, body), TRS({0, 0, -1.2f}, eng::Euler(-90, 0, 0)));
    return dragon;
}

void BuildWorld(eng::World& world, DemoDirector& director) {
    using namespace dl::content;
    eng::GameObject* camera = world.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetLocalPosition({0, 9, -16});
    camera->transform()->SetLocalRotation(eng::Euler(18, 0, 0));
    auto* cam = camera->AddComponent<eng::Camera>();
    cam->farClipPlane = 400;

    eng::GameObject* sun = world.CreateObject("Sun");
    sun->transform()->SetLocalRotation(eng::Euler(50, -30, 0));
    auto* light = sun->AddComponent<eng::Light>();
    light->color = Color::FromBytes(255, 244, 214);
    light->intensity = 1.1f;

    // 160 + 60 gives 220 units; centred at 220 / 2 - 30 = 80, the strips run from z -30 to 190,
    // past both the removal point and the spawn point.
    const float length = kSpawnDepth + 60.0f;
    MeshObject(world, "Ground", Share(MakeBox({40, 0.5f, length}, Color::FromBytes(86, 140, 74))),
               {0, -0.6f, length / 2 - 30});
    for (int lane = 1; lane <= kDemoLanes; ++lane) {
        const Color c = lane % 2 ? Color::FromBytes(196, 182, 150) : Color::FromBytes(172, 158, 128);
        // The 0.3 taken off the width leaves a gap between neighbouring lanes where the ground
        // shows through.
        MeshObject(world, "Lane" + std::to_string(lane), Share(MakeBox({kDemoLaneWidth - 0.3f, 0.1f, length}, c)),
                   {LaneX(lane), -0.3f, length / 2 - 30});
    }
    director.dragon = MeshObject(world, "Dragon", Share(DragonMesh()), {LaneX(director.lane), kDragonHeight, 0});
    director.flyers = world.CreateObject("Flyers");
}

// The cast is unchecked, so the object must be a UI object whose transform really is a
// RectTransform.
eng::RectTransform* Rect(eng::GameObject* object) { return static_cast<eng::RectTransform*>(object->transform()); }

// Anchors a widget at a fraction of the canvas height, centred across.
void PlaceAt(eng::GameObject* object, float heightFraction, Vec2 size) {
    eng::RectTransform* rt = Rect(object);
    rt->anchorMin = rt->anchorMax = {0.5f, heightFraction};
    rt->sizeDelta = size;
    rt->anchoredPosition = {0, 0};
}

eng::Text* Label(eng::World& world, std::string name, eng::GameObject* parent, std::string text, float height,
                 float fontSize) {
    eng::Text* label = eng::CreateText(world, std::move(name), parent, std::move(text), {1000, fontSize * 1.6f});
    label->fontSize = fontSize;
    label->alignment = eng::TextAnchor::MiddleCenter;
    label->color = Color::white;
    PlaceAt(label->gameObject(), height, {1000, fontSize * 1.6f});
    return label;
}

void BuildUi(eng::World& world, DemoDirector& director) {
    world.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");

    // Behind everything else, so buttons take their taps first.
    eng::Image* swipe = eng::CreateImage(world, "SwipeArea", canvas, {1080, 1920}, Color::clear);
    eng::StretchToParent(swipe->gameObject());
    swipe->gameObject()->AddComponent<DemoSwipeArea>()->director = &director;

    Label(world, "TitleEn", canvas, "Dragon Lanes", 0.9f, 96);
    Label(world, "TitleRu", canvas, "Драконьи полосы", 0.85f, 72);
    // Only the exact value "ru" selects Russian; anything else gives English. Both titles are
    // shown in either case.
    const bool ru = director.options.lang == "ru";
    Label(world, "Hint", canvas,
          ru ? "Проведите в сторону или нажмите стрелку, чтобы сменить полосу"
             : "Swipe sideways or press an arrow key to change lanes",
          0.79f, 40);

    eng::Button* button = eng::CreateButton(world, "DemoButton", canvas, {420, 140}, ru ? "Нажми" : "Tap me");
    PlaceAt(button->gameObject(), 0.12f, {420, 140});
    if (auto* image = button->GetComponent<eng::Image>()) image->color = Color::FromBytes(232, 120, 40);
    // The listener holds a reference to the director, so the director must outlive the button.
    button->onClick.AddListener([&director] { director.OnDemoButton(); });
    director.tapCount = Label(world, "TapCount", canvas, ru ? "Нажатий: 0" : "Taps: 0", 0.2f, 48);

    // The cover fades out on a routine; it never takes touches.
    eng::Image* fade = eng::CreateImage(world, "Fade", canvas, {1080, 1920}, Color::black);
    eng::StretchToParent(fade->gameObject());
    fade->raycastTarget = false;
    auto* group = fade->gameObject()->AddComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
}

}  // namespace

// Needs the finished scene: Spawn attaches to the flyers object, and the fade is found by name.
// The loop places flyers at z 30, 54.75, 79.5, 104.25, 129 and 153.75, the same spacing the timer
// produces later.
void DemoDirector::Start() {
    if (eng::GameObject* fade = world().Find("Fade")) StartCoroutine(IEFADE(fade, kFadeSeconds));
    // The track starts full, as if the flight had been going on for a while.
    for (float z = 30.0f; z < kSpawnDepth; z += kFlyerSpeed * kSpawnInterval) Spawn(z);
}

// Runs one step per frame. The first pass sets alpha to 1, and halfway through a one second fade
// it is 0.5. A duration of zero or less skips the loop, so the division never sees zero and the
// cover goes at once.
eng::Routine DemoDirector::IEFADE(eng::GameObject* fade, float seconds) {
    auto* group = fade->GetComponent<eng::CanvasGroup>();
    float left = seconds;
    while (left > 0.0f) {
        group->alpha = left / seconds;
        co_await eng::NextFrame();
        left -= eng::Time::deltaTime();
    }
    // The last frame usually overshoots the remaining time, so the end value is set explicitly
    // before the cover is switched off.
    group->alpha = 0.0f;
    fade->SetActive(false);
}

void DemoDirector::Update() {
    if (eng::Input::GetKeyDown(eng::Key::Left)) MoveLane(-1);
    if (eng::Input::GetKeyDown(eng::Key::Right)) MoveLane(+1);
    if (!dragon) return;
    eng::Transform* t = dragon->transform();
    Vec3 p = t->localPosition();
    // The lane number jumps at once while the position follows at limited speed, so a second lane
    // change in mid-slide simply moves the target.
    p.x = eng::MoveTowards(p.x, LaneX(lane), kLaneChangeSpeed * eng::Time::deltaTime());
    t->SetLocalPosition(p);
    // A gentle bank toward the side it is moving to.
    t->SetLocalRotation(eng::Euler(0, 0, eng::Clamp((LaneX(lane) - p.x) * -6.0f, -25.0f, 25.0f)));
}

void DemoDirector::FixedUpdate() {
    const float dt = eng::Time::fixedDeltaTime();
    spawnTimer_ += dt;
    // Subtracting the interval instead of zeroing the timer keeps the remainder, so the average
    // rate holds. The loop catches up when one step spans several intervals.
    while (spawnTimer_ >= kSpawnInterval) {
        spawnTimer_ -= kSpawnInterval;
        Spawn(kSpawnDepth);
    }
    // Walks a copy of the child list, so destroying a flyer cannot disturb the iteration. Flyers
    // spawned just above also move in this step.
    for (eng::Transform* flyer : std::vector<eng::Transform*>(flyers->transform()->children())) {
        Vec3 p = flyer->localPosition();
        p.z -= kFlyerSpeed * dt;
        flyer->SetLocalPosition(p);
        flyer->Rotate({0, 90 * dt, 0});
        if (p.z < kBehindCamera) world().Destroy(flyer->gameObject());
    }
    // Runs are counted only under autoplay. Steering comes after the flyers have moved, so it
    // judges their new positions.
    if (options.autoplay) {
        Steer();
        runTimer_ += dt;
        if (runTimer_ >= kDemoRunSeconds) {
            runTimer_ -= kDemoRunSeconds;
            ++runsFinished;
        }
    }
}

// Draws the lane first and the kind second; changing the order or number of draws changes every
// later flyer for the same random state. About 35 percent are crystals. The object names matter:
// Steer matches "Rock" and RunJson reports the name as the kind.
void DemoDirector::Spawn(float depth) {
    using namespace dl::content;
    eng::Random& random = world().random();
    const int flyerLane = random.Range(1, kDemoLanes + 1);
    const bool crystal = random.Value() < 0.35f;
    eng::Mesh mesh = crystal ? MakeCone(0.8f, 2.2f, 4, Color::FromBytes(80, 220, 255))
                             : MakeIcosphere(1.3f, 1, Color::FromBytes(120, 110, 100));
    // The running count serves as the seed, so each rock gets a different one. Crystals advance
    // the count too.
    if (!crystal) Displace(mesh, 0.3f, static_cast<std::uint32_t>(spawned + 1));
    MeshObject(world(), crystal ? "Crystal" : "Rock", Share(std::move(mesh)),
               {LaneX(flyerLane), crystal ? 0.8f : 1.0f, depth}, flyers->transform());
    ++spawned;
}

void DemoDirector::Steer() {
    // Keep off the lane of the nearest rock ahead.
    float nearest = kSpawnDepth;
    // Zero is no valid lane, so with no rock ahead the test at the end cannot match.
    int threat = 0;
    for (eng::Transform* flyer : flyers->transform()->children()) {
        const Vec3 p = flyer->localPosition();
        // Skips crystals, rocks already behind the dragon and rocks farther than the best so far,
        // which leaves the closest one.
        if (flyer->gameObject()->name != "Rock" || p.z < 0 || p.z > nearest) continue;
        nearest = p.z;
        threat = static_cast<int>(std::lround(p.x / kDemoLaneWidth)) + 3;
    }
    // Reacts within 40 units, a little under 0.9 seconds of flight. It steps right, or left from
    // the last lane. Once the lane differs from the threat the test fails, so one rock causes one
    // move.
    if (threat == lane && nearest < 40.0f) MoveLane(lane < kDemoLanes ? +1 : -1);
}

// Clamping makes a step past either outer lane do nothing, so callers need no check of their own.
void DemoDirector::MoveLane(int step) { lane = eng::Clamp(lane + step, 1, kDemoLanes); }

void DemoDirector::OnDemoButton() {
    ++taps;
    const bool ru = options.lang == "ru";
    if (tapCount) tapCount->text = (ru ? "Нажатий: " : "Taps: ") + std::to_string(taps);
    notes.push_back(ru ? "Кнопка нажата" : "Button tapped");
}

// Lists the flyers with the lane recovered from x and z rounded to two decimals, so 54.754 becomes
// 54.75. Starting from an explicit array makes an empty track come out as [] and not null. The
// flyers object must already exist.
nlohmann::json DemoDirector::RunJson() const {
    nlohmann::json flyersJson = nlohmann::json::array();
    for (eng::Transform* flyer : flyers->transform()->children()) {
        const Vec3 p = flyer->localPosition();
        flyersJson.push_back({{"kind", flyer->gameObject()->name},
                              {"lane", static_cast<int>(std::lround(p.x / kDemoLaneWidth)) + 3},
                              {"z", std::round(p.z * 100.0) / 100.0}});
    }
    return {{"lane", lane}, {"taps", taps}, {"spawned", spawned}, {"runs", runsFinished}, {"flyers", flyersJson}};
}

void DemoSwipeArea::OnBeginDrag(eng::PointerEventData&) {
    travelled_ = 0.0f;
    used_ = false;
}

// Adds up signed sideways travel, so moving back cancels progress: +40 then -30 leaves 10.
// Reaching 60 either way changes one lane, and used_ then blocks more until the next drag begins.
void DemoSwipeArea::OnDrag(eng::PointerEventData& e) {
    travelled_ += e.delta.x;
    if (used_ || !director || std::abs(travelled_) < kSwipeDistance) return;
    used_ = true;
    director->MoveLane(travelled_ < 0 ? -1 : +1);
}

void BuildDemoScene(eng::World& world, const DemoOptions& options) {
    eng::GameObject* root = world.CreateObject("Demo");
    auto* director = root->AddComponent<DemoDirector>();
    // Must precede BuildUi, which reads the language from the director's options.
    director->options = options;
    BuildWorld(world, *director);
    BuildUi(world, *director);
}

void RegisterDemoScene(eng::SceneManager& scenes, const DemoOptions& options, int index) {
    // The lambda keeps its own copy of the options, so the caller's object need not live until the
    // scene is built.
    scenes.Register(index, "Demo", [options](eng::World& world) { BuildDemoScene(world, options); });
}

}  // namespace dl
