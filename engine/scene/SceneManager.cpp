/*
 * Builds scenes from registered builders and swaps them for the running one. Both ways of loading
 * gather the new objects in a BuildBatch while the old scene still stands, then ReplaceWith
 * destroys the old roots and wakes the batch. LoadScene does this within the call. LoadSceneAsync
 * queues a request instead, and the loader routine IELoad works through the queue over several
 * frames, reporting through the state it shares with the AsyncOperation.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace eng {

namespace {
std::vector<SceneManager*> gManagers; // construction order; the newest fills the registry's slot

// Stops a routine when the scope that owns its state ends.
struct StopOnExit {
    World& world;
    RoutineHandle handle;
    // The builder routine writes into the load and batch held in IELoad's frame, so it must not
    // run on after that frame is gone.
    ~StopOnExit() { world.StopRoutine(handle); }
};

// Sets done before running callbacks, so an OnCompleted made from inside one runs at once. Moving
// the list out first means each callback runs once and the loop's list cannot change. IELoad also
// comes here after a failure, so progress 1 does not mean success.
void Complete(AsyncOperation::State& s) {
    s.progress = 1.0f;
    s.done = true;
    auto callbacks = std::move(s.completed);
    s.completed.clear();
    for (auto& fn : callbacks)
        if (fn) fn();
}
} // namespace

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (!state_ || !fn) return;
    // A callback added after completion runs inside this call, as nothing would run it later.
    if (state_->done) fn();
    else state_->completed.push_back(std::move(fn));
}

WaitUntil operator co_await(const AsyncOperation& op) {
    // The lambda holds its own copy of the operation, so waiting on a temporary works. An empty
    // operation counts as finished and does not block.
    return WaitUntil([op] { return !op || op.isDone(); });
}

SceneManager::SceneManager(World& world) : world_(world) {
    gManagers.push_back(this);
    Services::Installed().scenes = this;
}

SceneManager::~SceneManager() {
    // The loader routine uses this manager's members, so it has to stop before they go.
    if (loader_) world_.StopRoutine(loader_);
    std::erase(gManagers, this);
    Services::Installed().scenes = gManagers.empty() ? nullptr : gManagers.back();
}

void SceneManager::Register(int index, std::string name, Builder builder) {
    // Registering an index again replaces its scene. This overload leaves the routine builder null
    // and the other leaves the plain one null; the loading code tests builder to choose between
    // them.
    scenes_[index] = Scene{std::move(name), std::move(builder), nullptr};
}

void SceneManager::Register(int index, std::string name, RoutineBuilder builder) {
    scenes_[index] = Scene{std::move(name), nullptr, std::move(builder)};
}

int SceneManager::IndexOf(std::string_view name) const {
    for (const auto& [index, scene] : scenes_)
        if (scene.name == name) return index;
    return -1;
}

std::string SceneManager::SceneName(int index) const {
    auto it = scenes_.find(index);
    return it == scenes_.end() ? std::string{} : it->second.name;
}

bool SceneManager::LoadScene(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::Error("LoadScene: no scene with index " + std::to_string(index));
        return false;
    }
    BuildBatch batch;
    world_.PushBatch(&batch);
    if (it->second.builder) {
        it->second.builder(world_);
    } else {
        // The routine builder needs a SceneLoad to report into, but nothing reads its progress on
        // this path.
        SceneLoad load{0.0f, index};
        world_.RunImmediately(it->second.routineBuilder(world_, load));
    }
    world_.PopBatch(&batch);
    ReplaceWith(index, batch);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
        return false;
    }
    return LoadScene(index);
}

AsyncOperation SceneManager::LoadSceneAsync(int index) {
    auto state = std::make_shared<AsyncOperation::State>();
    state->index = index;
    if (!HasScene(index)) {
        Log::Error("LoadSceneAsync: no scene with index " + std::to_string(index));
        // The operation comes back already done as well as failed, so code waiting on it does not
        // hang.
        state->failed = true;
        state->done = true;
        return AsyncOperation(state);
    }
    // Queued before the loader starts, so IELoad finds the request even if it runs straight away.
    // The argument passed to IELoad is ignored; a loader already running picks the request up from
    // the queue.
    queue_.push_back(Request{index, state});
    if (!loading_) loader_ = world_.StartRoutine(IELoad(Request{-1, nullptr}));
    return AsyncOperation(state);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
        auto state = std::make_shared<AsyncOperation::State>();
        state->failed = true;
        state->done = true;
        return AsyncOperation(state);
    }
    return LoadSceneAsync(index);
}

Routine SceneManager::IELoad(Request /*unused*/) {
    loading_ = true;
    while (!queue_.empty()) {
        // Copied out and removed before the first wait, so requests arriving meanwhile simply join
        // the end of the queue.
        Request r = queue_.front();
        queue_.erase(queue_.begin());
        co_await NextFrame(); // loading starts on the frame after the request
        auto it = scenes_.find(r.index);
        if (it == scenes_.end()) { // unregistered meanwhile
            r.state->failed = true;
            Complete(*r.state);
            continue;
        }
        BuildBatch batch;
        SceneLoad load{0.0f, r.index};
        if (it->second.builder) {
            // No frame passes between push and pop, so the batch is open only while this builder
            // runs.
            world_.PushBatch(&batch);
            it->second.builder(world_);
            world_.PopBatch(&batch);
        } else {
            // The builder runs as a routine of its own whose objects join the
            // batch; it reports progress through `load`.
            StopOnExit guard{world_, world_.routines().Start(it->second.routineBuilder(world_, load), nullptr,
                                                             /*immediate=*/false, &batch)};
            while (world_.routines().IsRunning(guard.handle)) {
                // The builder's 0 to 1 maps onto 0 to 0.9, so 0.5 shows as 0.45. The last tenth is
                // left for the switch.
                r.state->progress = 0.9f * Clamp01(load.progress);
                co_await NextFrame();
            }
        }
        r.state->progress = 0.9f;
        co_await NextFrame(); // one frame at 0.9, then the switch
        // The switch comes before Complete, so callbacks run with the new scene in place.
        ReplaceWith(r.index, batch);
        Complete(*r.state);
    }
    // Lets the next LoadSceneAsync start a new loader.
    loading_ = false;
    loader_ = {};
}

void SceneManager::ReplaceWith(int index, BuildBatch& batch) {
    // The new objects may already be among the world's roots, so their ids are needed to tell them
    // from the old scene.
    std::unordered_set<ObjectId> fresh(batch.created.begin(), batch.created.end());
    // Roots are collected before any is destroyed, as destroying them would change the list being
    // walked. They are held as Refs because destroying one object may take another with it, and
    // get() then gives null.
    std::vector<Ref<GameObject>> old;
    for (Transform* r : world_.roots()) {
        GameObject* g = r->gameObject();
        // With old roots A, B and C, where B is marked to survive, C is destroyed first and then
        // A.
        if (g->isDontDestroyOnLoad() || fresh.count(g->instanceId())) continue;
        old.emplace_back(g);
    }
    // The old scene goes first, so its singletons are cleared before the new
    // scene's Awake sets them again.
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        if (GameObject* g = it->get()) world_.DestroyImmediate(g);
    world_.WakeBatch(batch);
    // Set last, so active_ still holds the previous index while the batch wakes.
    active_ = index;
}

} // namespace eng
