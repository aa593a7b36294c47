#pragma once
// Services — the one registry of the process-wide services and contexts.
//
//   // Reaching a service (game, engine and platform code alike):
//   if (eng::Services::ads().Showing()) return;             // never null
//   std::string lang = eng::Services::platform().Language();  // never null
//   eng::Services::graphics().pipeline.renderScale = 0.9f;    // never null
//   if (eng::Prefs* prefs = eng::Services::prefs()) ...       // null: none
//   if (eng::World* world = eng::Services::world()) ...       // null: none
//
//   // Installing (the app does it in one place; a test for its own duration):
//   eng::ServiceScope installed({.ads = &houseAds, .prefs = &prefs, .mixer = &mixer});
//   ...                                  // every field given is installed
//   // the destructor puts back what those slots held before
//
// The slots:
//   ads       Ads               null service: NullAds (no ad ever loads)
//   platform  PlatformServices  null service: NullPlatformServices (memory clipboard, "en", "0.0.0")
//   graphics  Graphics          null service: the process's own Graphics (tests start clean with Reset())
//   prefs     Prefs             none: game code takes its no-store path (saves need one installed)
//   mixer     AudioMixer        none: sources without an output group stay silent
//   scenes    SceneManager      filled by the managers themselves: the newest one still alive
//   world     World             filled by the worlds themselves: the newest one, or the one whose
//                               frame runs (World::MakeCurrent); see engine/core/World.h
//   backend   Backend           none: every online call is skipped and the game plays offline
//   gameServices GameServices   none: no platform sign-in and no cloud copy of the save
//   offscreen OffscreenRenderer null service: PlaceholderOffscreen (a plain tinted texture, no GPU)
//   review    Review            null service: NullReview (every request fails, silently)
//
// Prefs, AudioMixer, SceneManager and World are concrete engine classes that
// own files, a sound thread or a scene, so their null stands for "there is
// none" rather than an object, and the callers already have that path.
// A platform adapter installs its PlatformServices while a world is attached
// to it (platform/headless, platform/sdl). Everything here is main-thread
// state; a slot holds a pointer it doesn't own.
#include "engine/services/Ads.h"
#include "engine/services/Platform.h"
#include "engine/services/Review.h"

namespace eng {

class AudioMixer;
class Backend;
class GameServices;
class Graphics;
class OffscreenRenderer;
class Prefs;
class SceneManager;
class World;

// The installed pointers; null is "not installed".
struct ServiceSlots {
    Ads* ads = nullptr;
    PlatformServices* platform = nullptr;
    Graphics* graphics = nullptr;
    Prefs* prefs = nullptr;
    AudioMixer* mixer = nullptr;
    SceneManager* scenes = nullptr;
    World* world = nullptr;
    Backend* backend = nullptr;           // none: the game plays offline
    GameServices* gameServices = nullptr; // none: no platform sign-in, no cloud copy
    OffscreenRenderer* offscreen = nullptr;  // null service: a tinted placeholder
    Review* review = nullptr;
};

class Services {
public:
    static Ads& ads() {
        static NullAds null;
        return Installed().ads ? *Installed().ads : null;
    }
    static PlatformServices& platform() {
        static NullPlatformServices null;
        return Installed().platform ? *Installed().platform : null;
    }
    static Review& review() {
        static NullReview null;
        return Installed().review ? *Installed().review : null;
    }
    static Graphics& graphics();  // in engine/render/Graphics.cpp, with its null service
    static Prefs* prefs() { return Installed().prefs; }
    static AudioMixer* mixer() { return Installed().mixer; }
    static SceneManager* scenes() { return Installed().scenes; }
    static World* world() { return Installed().world; }
    static Backend* backend() { return Installed().backend; }
    static GameServices* gameServices() { return Installed().gameServices; }
    static OffscreenRenderer& offscreen();  // in engine/render/OffscreenRenderer.cpp, with its null service

    // The slots themselves. Prefer ServiceScope; the classes that fill their
    // own slot (World, SceneManager, AudioMixer on destruction) write here.
    static ServiceSlots& Installed() {
        static ServiceSlots slots;
        return slots;
    }
};

// Installs the non-null fields of `with` for its lifetime; the destructor
// gives those slots back what they held before. Scopes nest.
class ServiceScope {
public:
    explicit ServiceScope(const ServiceSlots& with) : with_(with), before_(Services::Installed()) {
        Swap(Services::Installed(), with_);
    }
    ~ServiceScope() { Swap(Services::Installed(), before_); }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    // Writes into `slots` the fields of `from` that this scope installs.
    void Swap(ServiceSlots& slots, const ServiceSlots& from) const {
        if (with_.ads) slots.ads = from.ads;
        if (with_.platform) slots.platform = from.platform;
        if (with_.graphics) slots.graphics = from.graphics;
        if (with_.prefs) slots.prefs = from.prefs;
        if (with_.mixer) slots.mixer = from.mixer;
        if (with_.scenes) slots.scenes = from.scenes;
        if (with_.world) slots.world = from.world;
        if (with_.backend) slots.backend = from.backend;
        if (with_.gameServices) slots.gameServices = from.gameServices;
        if (with_.offscreen) slots.offscreen = from.offscreen;
        if (with_.review) slots.review = from.review;
    }

    ServiceSlots with_;
    ServiceSlots before_;
};

} // namespace eng
