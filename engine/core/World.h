#pragma once
// World — owns every object and runs the frame loop.
//
//   eng::World world;                                   // becomes Services::world()
//   eng::GameObject* player = world.CreateObject("Player");
//   player->AddComponent<PlayerController>();
//   eng::Template rock([](eng::World& w) {              // a recipe, like a prefab
//       auto* o = w.CreateObject("Rock");
//       o->AddComponent<eng::BoxCollider>();
//       return o;
//   });
//   world.Instantiate(rock, {0, 0, 300}, eng::QuatIdentity(), container);
//   world.Advance(2.0);                                 // tests: 2 s at 60 frames/s
//   host loop: world.Frame(realSeconds);                // one frame
//
// The frame, in order (World::Frame):
//   1. time: deltaTime = min(realDt × timeScale, maximumDeltaTime)
//   2. the main-thread queue is drained, then the posted input events (into
//      InputState and the input listeners), then the AfterInput hooks
//   3. fixed steps: the accumulator gains deltaTime and runs one step per
//      fixedDeltaTime it holds; each step: Start for components that have not
//      started, FixedUpdate, physics contacts and their events, routines
//      waiting for the fixed update. Time scale 0 runs no steps; at most
//      maximumDeltaTime of game time is simulated per frame (the catch-up cap)
//   4. Start for components that have not started (created since, or earlier
//      in this frame)
//   5. Update, then the AfterUpdate hooks
//   6. routines waiting for the next frame, seconds (game time), real seconds
//      or a condition
//   7. LateUpdate, then the AfterLateUpdate hooks
//   8. the render hook
//   9. routines waiting for the end of the frame, then the EndOfFrame hooks
//  10. deferred destroys that are due
// Components run in the order they were added. A component created during a
// phase joins from the next phase that has not begun for it, with Start first.
//
// Services::world() (engine/services/Services.h) is the world most recently
// constructed or made current (Frame() makes its world current). When the current world is destroyed the
// newest world still alive becomes current (nullptr when none is left). Game code reaches
// time, input and physics through it (Time::deltaTime(), Input::GetKey, ...).
#include "engine/services/Services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Physics.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/services/MainThreadQueue.h"

namespace eng {

// A recipe for an object tree (the role prefabs play in editor-driven
// engines). The build function creates the objects and sets their tunable
// fields; Instantiate runs it and wakes the tree (Awake/OnEnable) only once it
// is complete, so Awake may look up sibling components. Copyable; tunable
// fields live in what the function captures.
class Template {
public:
    using BuildFn = std::function<GameObject*(World&)>;
    Template() = default;
    template <class F>
        requires std::is_invocable_r_v<GameObject*, F&, World&>
    Template(F&& build, std::string name = {}) : build_(std::forward<F>(build)), name_(std::move(name)) {}

    explicit operator bool() const { return static_cast<bool>(build_); }
    const std::string& name() const { return name_; }
    // Runs the build function as is (no waking, no placement): World::Instantiate does both.
    GameObject* Build(World& world) const { return build_ ? build_(world) : nullptr; }

private:
    BuildFn build_;
    std::string name_;
};

// Objects created while a batch is open stay asleep (not active in the
// hierarchy, no Awake) until it closes. Engine internal; see BuildScope.
struct BuildBatch {
    std::vector<ObjectId> created;
};

struct WorldOptions {
    Clock* clock = nullptr;                  // nullptr: the world owns a ManualClock
    std::uint64_t seed = 0x5EEDull;          // for world.random()
    bool makeCurrent = true;
};

enum class FramePhase { AfterInput, AfterUpdate, AfterLateUpdate, EndOfFrame };
using FrameHookId = std::uint64_t;

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Fills the registry's world slot (eng::Services::world()).
    void MakeCurrent();

    // ---- objects -------------------------------------------------------------
    // A new active object with a Transform, as the last child of parent (a root
    // when nullptr).
    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Builds the template; the root keeps its local pose under parent.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Builds the template and puts its root at a world position and rotation.
    GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

    // Marks for destruction at the end of the frame in which delay seconds of
    // game time have passed (0: this frame). Until then the object works as
    // before and its Refs are not null; then OnDisable/OnDestroy run, children
    // go with it, and every Ref to any of them is null. Destroying a Transform
    // is refused: destroy its object.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // The same, now. Memory is reclaimed at the end of the frame, so code still
    // running on the destroyed object (its own routine, its own Update) may finish.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // The root of object's tree survives SceneManager scene replacement.
    void DontDestroyOnLoad(GameObject* object);

    // The first object active in the hierarchy with this name; a name with
    // slashes ("Canvas/Panel/Button") is a path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Components of type T (or derived) on objects active in the hierarchy
    // (any object with includeInactive). Served from per-type registries, not
    // by walking every object. Disabled components are included.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    // The same without the vector. fn must not add or destroy components of T.
    template <class T, class F>
    void ForEachObjectOfType(F&& fn, bool includeInactive = false);

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Objects created while a scope lives are woken together when it ends
    // (Awake/OnEnable in creation order). Instantiate uses one; so do scene builders.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
        BuildBatch batch_;
    };
    // For builders that span several frames (the scene manager): open a batch,
    // attach it to a routine so objects it creates join, wake it at the end.
    void PushBatch(BuildBatch* batch);
    void PopBatch(BuildBatch* batch);
    void WakeBatch(BuildBatch& batch);
    BuildBatch* currentBatch() const { return batches_.empty() ? nullptr : batches_.back(); }

    // ---- services ---------------------------------------------------------------
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Clock& clock() { return *clock_; }
    Random& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    PhysicsWorld& physics() { return physics_; }
    RoutineScheduler& routines() { return routines_; }

    InputState& input() { return input_; }
    // Thread-safe. Applied at the start of the next frame, in posting order.
    void PostInput(InputEvent event);
    InputListenerId AddInputListener(InputListener listener);
    void RemoveInputListener(InputListenerId id);

    // A routine owned by the world itself: runs until it ends or is stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }
    // Runs a routine to its end now, every wait completing at once.
    void RunImmediately(Routine routine);

    // ---- the frame ------------------------------------------------------------------
    void Frame(double realDt);
    // Measures the real duration since the previous Frame() from the clock.
    void Frame();
    // Runs frames of frameDt real seconds until seconds have passed (the last
    // frame may be shorter), advancing the world's ManualClock along.
    void Advance(double seconds, double frameDt = 1.0 / 60.0);
    void Frames(int count, double frameDt = 1.0 / 60.0);

    void SetRenderHook(std::function<void(World&)> hook) { renderHook_ = std::move(hook); }
    // Whether anything draws this world's frames (a host's render hook is set):
    // visual-only work may skip itself when nothing does.
    bool drawing() const { return static_cast<bool>(renderHook_); }
    // Set when nobody will ever look at this world (the bot's own headless
    // runs): visual-only work (particles, turning pickups, the sky's colours)
    // skips itself. Never set where a test or a window may look.
    void SetVisualsIdle(bool idle) { visualsIdle_ = idle; }
    bool visualsIdle() const { return visualsIdle_; }
    FrameHookId AddFrameHook(FramePhase phase, std::function<void(World&)> hook);
    void RemoveFrameHook(FrameHookId id);

    // Broadcasts OnApplicationPause(paused) to the components of active objects
    // (when the state changes).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    bool inFrame() const { return inFrame_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class RoutineScheduler;

    struct TypeBucket {
        std::type_index type;
        std::vector<Component*> items;
    };
    struct TypeQuery {
        std::vector<std::uint8_t> state; // per bucket: 0 unknown, 1 matches, 2 does not
        std::vector<TypeBucket*> matches;
        std::uint64_t fills = 0;  // bucketFills_ at the last scan
    };
    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    using HookFn = std::function<void(World&)>;
    struct Hook {
        FrameHookId id;
        FramePhase phase;
        std::shared_ptr<const HookFn> fn;  // shared, so running one copies nothing
    };

    const std::vector<TypeBucket*>& MatchingBuckets(std::type_index type, bool (*isA)(const Component*));
    void Register(Component* c, std::type_index type);
    void Unregister(Component* c);
    void RefreshActive(GameObject* object);
    void RefreshLive(Component* c);
    void WakeComponent(Component* c);
    void DestroyTree(GameObject* object);
    void RemoveComponentNow(Component* c);
    void RunStarts();
    void RunHooks(FramePhase phase);
    void FixedStep();
    // Calls the phase's method (0 FixedUpdate, 1 Update, 2 LateUpdate) on every
    // started live component of its list; one that turns out not to have it leaves the list.
    template <int Phase>
    void RunPhase(const char* what);
    void ProcessDestroys();
    void Compact();
    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);

    WorldOptions options_;
    std::unique_ptr<ManualClock> ownClock_;
    Clock* clock_;
    TimeState time_;
    Random random_;
    MainThreadQueue mainThread_;
    PhysicsWorld physics_;
    RoutineScheduler routines_;
    InputState input_;

    std::vector<GameObject*> objects_;               // live objects (owned below)
    std::vector<std::unique_ptr<GameObject>> owned_; // parallel to objects_
    std::vector<Transform*> roots_;
    // FixedUpdate, Update and LateUpdate calls, creation order; nullptr = gone.
    std::vector<Component*> frameList_[3];
    std::size_t frameListHoles_[3] = {0, 0, 0};
    std::vector<ObjectId> startQueue_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<TypeBucket>> buckets_;
    std::unordered_map<std::type_index, std::uint32_t> bucketIndex_;
    std::unordered_map<std::type_index, TypeQuery> queries_;
    // Counts the times a bucket got an item while empty (new buckets too): a
    // query's undecided buckets were all empty at its last scan, so with the
    // same count its matches are still complete.
    std::uint64_t bucketFills_ = 1;
    std::vector<BuildBatch*> batches_;

    std::mutex inputMutex_;
    std::vector<InputEvent> postedInput_;
    std::vector<InputEvent> drainingInput_;
    std::vector<std::pair<InputListenerId, InputListener>> inputListeners_;
    InputListenerId nextListenerId_ = 1;

    bool visualsIdle_ = false;
    std::function<void(World&)> renderHook_;
    std::vector<Hook> hooks_;
    FrameHookId nextHookId_ = 1;
    double fixedAccumulator_ = 0.0;
    double lastClockNow_ = 0.0;
    bool paused_ = false;
    bool inFrame_ = false;
    int iterating_ = 0;
};

// ---- templates ----------------------------------------------------------------

template <class T, class F>
void World::ForEachObjectOfType(F&& fn, bool includeInactive) {
    if constexpr (std::is_same_v<T, GameObject>) {
        for (GameObject* o : objects_)
            if (includeInactive || o->activeInHierarchy()) fn(o);
    } else {
        const auto& buckets = MatchingBuckets(std::type_index(typeid(T)), [](const Component* c) {
            return dynamic_cast<const T*>(c) != nullptr;
        });
        for (TypeBucket* b : buckets) {
            for (Component* c : b->items) {
                if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
                if constexpr (std::is_base_of_v<Component, T>) fn(static_cast<T*>(c));
                else fn(dynamic_cast<T*>(c));
            }
        }
    }
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&](T* t) { out.push_back(t); }, includeInactive);
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObjectOfType<T>(
        [&](T* t) {
            if (!found) found = t;
        },
        includeInactive);
    return found;
}

// ---- free functions on the current world ------------------------------------------

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
void DontDestroyOnLoad(GameObject* object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = Services::world();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = Services::world();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}

} // namespace eng
