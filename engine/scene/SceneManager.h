#pragma once
// SceneManager — scenes by index, built by registered builders, loaded at once
// or over several frames.
//
//   eng::SceneManager scenes(world);                          // becomes Services::scenes()
//   scenes.Register(0, "Boot", [](eng::World& w) { BuildBoot(w); });
//   scenes.Register(1, "Game", [](eng::World& w, eng::SceneLoad& load) -> eng::Routine {
//       BuildTrack(w);   load.progress = 0.3f;  co_await eng::NextFrame();
//       BuildLobby(w);   load.progress = 0.8f;  co_await eng::NextFrame();
//       BuildDragons(w);
//   });
//   scenes.LoadScene(0);                                     // now
//   eng::AsyncOperation op = scenes.LoadSceneAsync(1);       // over several frames
//   while (!op.isDone()) { bar->ProgressFill(op.progress()); co_await eng::NextFrame(); }
//
// Loading a scene replaces the current one: every root object that is not
// marked DontDestroyOnLoad is destroyed (OnDisable/OnDestroy) and the new
// scene's objects are woken together (Awake/OnEnable; Start on the next frame).
// An asynchronous load builds the new scene while the old one keeps running:
// the new objects sleep (not active in the hierarchy, not found by Find) until
// the builder has finished; the replacement then happens in the same frame.
// progress() rises from 0 to 0.9 while building (the builder's own
// load.progress scaled into that range; a plain builder jumps from 0 to 0.9)
// and becomes 1 with isDone() once the scene has replaced the old one.
// A load requested while another is in flight waits for it and then runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace eng {

// What a routine builder may report while it builds.
struct SceneLoad {
    float progress = 0.0f; // 0..1, the builder's own estimate
    int index = -1;
};

// The caller's view of one asynchronous load. Copyable; all copies share state.
class AsyncOperation {
public:
    AsyncOperation() = default;
    float progress() const { return state_ ? state_->progress : 0.0f; }
    bool isDone() const { return state_ && state_->done; }
    bool failed() const { return state_ && state_->failed; } // unknown scene index
    int sceneIndex() const { return state_ ? state_->index : -1; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    // Called once when the load is done (at once when it already is).
    void OnCompleted(std::function<void()> fn);

    struct State {
        float progress = 0.0f;
        bool done = false;
        bool failed = false;
        int index = -1;
        std::vector<std::function<void()>> completed;
    };
    explicit AsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<State> state_;
};
// `co_await op` inside a routine waits (frame by frame) until the load is done.
WaitUntil operator co_await(const AsyncOperation& op);

class SceneManager {
public:
    using Builder = std::function<void(World&)>;
    using RoutineBuilder = std::function<Routine(World&, SceneLoad&)>;

    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(int index, std::string name, Builder builder);
    void Register(int index, std::string name, RoutineBuilder builder);
    bool HasScene(int index) const { return scenes_.count(index) != 0; }
    int IndexOf(std::string_view name) const; // -1 when unknown
    std::string SceneName(int index) const;

    // Replaces the current scene now (a routine builder runs to its end at once).
    // False (logged) for an unknown index.
    bool LoadScene(int index);
    bool LoadScene(std::string_view name);
    // Starts a load over the next frames; the operation reports failed() for an unknown index.
    AsyncOperation LoadSceneAsync(int index);
    AsyncOperation LoadSceneAsync(std::string_view name);

    // The scene that last replaced another; -1 before the first load.
    int activeSceneIndex() const { return active_; }
    std::string activeSceneName() const { return SceneName(active_); }
    bool isLoading() const { return loading_; }

private:
    struct Scene {
        std::string name;
        Builder builder;
        RoutineBuilder routineBuilder;
    };
    struct Request {
        int index;
        std::shared_ptr<AsyncOperation::State> state;
    };
    Routine IELoad(Request request);
    void ReplaceWith(int index, BuildBatch& batch);

    World& world_;
    SceneManager* previous_ = nullptr;
    std::map<int, Scene> scenes_;
    std::vector<Request> queue_;
    RoutineHandle loader_;
    int active_ = -1;
    bool loading_ = false;
};

} // namespace eng
