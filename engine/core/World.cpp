/*
 * Runs a world of objects: it creates and destroys them, wakes and starts their components, and
 * steps them frame by frame. Activity flows down the tree through RefreshActive to WakeComponent
 * and RefreshLive, which fires OnEnable and OnDisable and queues the component for RunStarts.
 * Callbacks may create, destroy or toggle things at nearly any point, so loops work on copies,
 * ids, Refs or fixed indices, and removed entries become holes or nulls until a quiet moment.
 * Destroyed objects first lose their registrations and ids, then wait in graveyard_ until the end
 * of Frame or the world's destructor frees them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace eng {

namespace {
std::vector<World*> gLiveWorlds; // construction order

// Game code that throws from a callback is logged and the frame goes on, as
// the usual engines do: one faulty component must not take the game down.
template <class F>
void Guarded(Component* c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of '" + c->name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of '" + c->name() + "'");
    }
}

// Does not check the type, so the id behind o must be known to belong to a component. RunStarts
// meets this because startQueue_ is filled with component ids alone.
Component* AsComponent(Object* o) { return o ? static_cast<Component*>(o) : nullptr; }
} // namespace

// ---- construction ---------------------------------------------------------------

World::World(WorldOptions options)
    : options_(options), random_(options.seed), physics_(*this), routines_(*this) {
    // A clock passed in is borrowed, not owned, so it has to outlive the world.
    if (options_.clock) {
        clock_ = options_.clock;
    } else {
        ownClock_ = std::make_unique<ManualClock>();
        clock_ = ownClock_.get();
    }
    // Gives the first Frame() a starting point, so it measures from construction and not from the
    // clock's zero.
    lastClockNow_ = clock_->Now();
    gLiveWorlds.push_back(this);
    if (options_.makeCurrent) Services::Installed().world = this;
}

World::~World() {
    World*& current = Services::Installed().world;
    World* const saved = current;
    current = this; // OnDestroy handlers may reach the world through Services::world()
    // Roots last-made first, so a scene tears down in the reverse of its build.
    while (!roots_.empty()) DestroyImmediate(roots_.back()->gameObject());
    routines_.StopAll();
    while (!graveyard_.empty()) {
        // The list is moved to a local before anything is freed, so a destructor that buries
        // something else writes to a different vector. The outer loop then picks up such late
        // entries.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
    // Has to come before the choice below, or back() could return the world being destroyed.
    std::erase(gLiveWorlds, this);
    // Another world that was current stays so; otherwise the newest live one takes over.
    current = (saved != this) ? saved : (gLiveWorlds.empty() ? nullptr : gLiveWorlds.back());
}

void World::MakeCurrent() { Services::Installed().world = this; }

// ---- objects ---------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* o = owned.get();
    // One slot number serves both objects_ and owned_. DestroyTree relies on it to remove an
    // object without searching, so the two vectors must always grow and shrink together.
    o->worldSlot_ = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(o);
    owned_.push_back(std::move(owned));

    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    tr->gameObject_ = o;
    o->transform_ = tr;
    o->components_.push_back(std::move(t));
    o->componentView_.push_back(tr);
    ++o->componentStamp_;
    Register(tr, std::type_index(typeid(Transform)));

    // While a batch is open the object is held dormant, which makes RefreshActive treat it as
    // inactive. The batch keeps its id, not a pointer, so an object destroyed before the batch
    // closes simply fails to resolve.
    if (BuildBatch* b = currentBatch()) {
        o->dormant_ = true;
        b->created.push_back(o->instanceId());
    }
    // A parent from another world, or one already being torn down, would leave the child outside
    // this world's tree, so the object becomes a root. An OnDestroy handler that adds a child to
    // its dying object ends up here.
    if (parent && (&parent->gameObject()->world() != this || parent->gameObject()->destroyed_)) {
        Log::Warning("CreateObject: parent of '" + o->name + "' is not usable; made a root");
        parent = nullptr;
    }
    if (parent) {
        tr->parent_ = parent;
        parent->children_.push_back(tr);
    } else {
        AddRoot(tr);
    }
    // Must follow the linking above, since it reads the parent's active flag. An object that is
    // not dormant gets its Transform woken here if the parent is active.
    RefreshActive(o);
    return o;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    GameObject* root = nullptr;
    {
        // The inner block decides when waking happens: the scope ends at its closing brace, after
        // the root has been attached, so Awake already sees the final parent.
        BuildScope scope(*this);
        root = t.Build(*this);
        if (root && parent && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
    }
    // Logged after the scope has closed. Objects the function made but did not return still exist
    // and have been woken by then, unless an outer batch holds them.
    if (!root) Log::Error("Instantiate: template '" + t.name() + "' built nothing");
    return root;
}

GameObject* World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = t.Build(*this);
        if (root) {
            // Parenting comes before placement because the position and rotation are in world
            // space; attaching afterwards without keeping the world pose would move the root.
            if (parent && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
            root->transform()->SetPositionAndRotation(position, rotation);
        }
    }
    if (!root) Log::Error("Instantiate: template '" + t.name() + "' built nothing");
    return root;
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    object->pendingDestroy_ = true;
    // Only a request is stored here. With time 10 and delay 2 the object becomes due at 12, and a
    // negative delay counts as 0. A second call adds a second request; the earlier one wins, and
    // the other finds an id that no longer resolves. Inside a fixed step time_.time is the fixed
    // time, so the delay counts from that.
    pendingDestroys_.push_back({object->instanceId(), time_.time + std::max(0.0f, delay)});
}

void World::Destroy(Component* component, float delay) {
    if (!component || component->destroyed_) return;
    // The object keeps a raw transform_ pointer that tree walks follow without a null check, so a
    // Transform may go only together with its object.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a Transform is not allowed; destroy its object: '" + component->name() + "'");
        return;
    }
    component->pendingDestroy_ = true;
    pendingDestroys_.push_back({component->instanceId(), time_.time + std::max(0.0f, delay)});
}

void World::DestroyImmediate(GameObject* object) {
    // The world check matters because DestroyTree uses worldSlot_ as an index into this world's
    // own vectors.
    if (!object || object->destroyed_ || object->world_ != this) return;
    DestroyTree(object);
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_ || !component->gameObject_) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a Transform is not allowed; destroy its object: '" + component->name() + "'");
        return;
    }
    RemoveComponentNow(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag is put on the top of the tree, so marking a child keeps its whole tree.
    object->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

// Works in passes over the whole tree: collect, flag, disable, OnDestroy, unlink, then unregister
// and bury. Handlers therefore run while the hierarchy, the registries and the ids are still
// intact.
void World::DestroyTree(GameObject* root) {
    std::vector<GameObject*> tree;
    {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            tree.push_back(g);
            const auto& kids = g->transform_->children_;
            // Children are pushed in reverse so that they pop in sibling order. A root with
            // children A and B gives root, A, everything under A, then B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    }
    // Every object is flagged before the first callback, so a handler that destroys another member
    // of the same tree returns early and cannot start a nested teardown of it.
    for (GameObject* g : tree) g->destroyed_ = true;
    // OnDisable for everything that was live, parents first; their routines stop.
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = false;
        // Copied because OnDisable may remove components and change the view. Pointers in the copy
        // stay valid, as a removed component is only moved to graveyard_.
        const std::vector<Component*> comps = g->componentView_;
        for (Component* c : comps) {
            RefreshLive(c);
            routines_.StopAllOwnedBy(c);
        }
    }
    for (GameObject* g : tree) {
        const std::vector<Component*> comps = g->componentView_;
        for (Component* c : comps) {
            // A component that never had Awake gets no OnDestroy, and one removed by an earlier
            // handler has already had its own.
            if (c->awoken_ && !c->destroyed_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->destroyed_ = true;
            // A second stop, for routines that OnDestroy itself has just started.
            routines_.StopAllOwnedBy(c);
        }
    }
    Transform* rt = root->transform_;
    // Only the top of the tree is unlinked from what survives. Links inside the tree are left as
    // they are, since all of it is buried together.
    if (rt->parent_) {
        auto& sib = rt->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), rt), sib.end());
        rt->parent_ = nullptr;
        rt->Invalidate();
    } else {
        RemoveRoot(rt);
    }
    for (GameObject* g : tree) {
        for (Component* c : g->componentView_) {
            Unregister(c);
            // From here on the id no longer resolves.
            ObjectTable::Release(c->instanceId());
        }
        ObjectTable::Release(g->instanceId());
        const std::uint32_t slot = g->worldSlot_;
        // Taken out before the gap is filled, or the move below would delete the object. The last
        // entry then fills the gap: with five objects and slot 1 removed, the one at 4 moves to 1
        // and its worldSlot_ becomes 1. objects_ therefore does not stay in creation order.
        std::unique_ptr<GameObject> owned = std::move(owned_[slot]);
        if (slot + 1 != objects_.size()) {
            objects_[slot] = objects_.back();
            owned_[slot] = std::move(owned_.back());
            objects_[slot]->worldSlot_ = slot;
        }
        objects_.pop_back();
        owned_.pop_back();
        graveyard_.push_back(std::move(owned));
    }
}

void World::RemoveComponentNow(Component* c) {
    c->pendingDestroy_ = false;
    GameObject* g = c->gameObject_;
    // Set before any callback, so a handler that destroys the same component again returns early,
    // and RefreshLive can only switch it off.
    c->destroyed_ = true;
    RefreshLive(c); // OnDisable when it was live
    routines_.StopAllOwnedBy(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    routines_.StopAllOwnedBy(c);
    Unregister(c);
    ObjectTable::Release(c->instanceId());
    auto& view = g->componentView_;
    view.erase(std::remove(view.begin(), view.end(), c), view.end());
    // Marks that the object's component set has changed, as CreateObject does when it adds the
    // Transform.
    ++g->componentStamp_;
    for (auto it = g->components_.begin(); it != g->components_.end(); ++it)
        if (it->get() == c) {
            // Ownership passes to graveyard_ and nothing is freed yet, because the component may
            // be the one whose method is running now.
            graveyard_.push_back(std::move(*it));
            g->components_.erase(it);
            break;
        }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    // A leading slash is dropped, so "/Canvas/Panel" is the same path as "Canvas/Panel". "/Player"
    // has no slash left and becomes a plain name search at any depth.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = path.substr(0, slash);
        // Several roots may share a name. If the rest of the path is missing or inactive under one
        // of them, the next is tried.
        for (Transform* r : roots_) {
            if (r->gameObject()->name != first) continue;
            if (Transform* t = r->Find(path.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    // Hierarchy order (roots in order, depth first): stable and predictable.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        // Skips the whole subtree, since nothing below an inactive object is active in the
        // hierarchy.
        if (!g->activeInHierarchy()) continue;
        if (g->name == path) return g;
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        if (g->tag == tag) out.push_back(g);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void World::AddRoot(Transform* t) { roots_.push_back(t); }

void World::RemoveRoot(Transform* t) {
    // Search from the back: recently made roots are the ones usually removed.
    for (std::size_t i = roots_.size(); i-- > 0;)
        if (roots_[i] == t) {
            // Erases in place and does not swap with the last entry, because the order of the
            // roots decides search results and teardown order.
            roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// ---- registries -------------------------------------------------------------------

void World::Register(Component* c, std::type_index type) {
    auto it = bucketIndex_.find(type);
    std::uint32_t b;
    if (it == bucketIndex_.end()) {
        b = static_cast<std::uint32_t>(buckets_.size());
        // Each bucket has its own allocation, so the TypeBucket pointers kept in query results
        // survive growth of buckets_.
        buckets_.push_back(std::make_unique<TypeBucket>(TypeBucket{type, {}}));
        bucketIndex_.emplace(type, b);
    } else {
        b = it->second;
    }
    c->bucket_ = b;
    c->bucketSlot_ = static_cast<std::uint32_t>(buckets_[b]->items.size());
    // Only the step from empty to non-empty counts. A further item of a type already sampled
    // cannot change which buckets match, so cached queries stay valid.
    if (buckets_[b]->items.empty()) ++bucketFills_;
    buckets_[b]->items.push_back(c);
    // frameSlot_ holds the index plus one, so 0 can mean "not in the list": the first component
    // sits at index 0 and stores 1.
    if (c->WantsFrameCalls())
        for (int phase = 0; phase < 3; ++phase) {
            frameList_[phase].push_back(c);
            c->frameSlot_[phase] = static_cast<std::uint32_t>(frameList_[phase].size());
        }
}

void World::Unregister(Component* c) {
    // bucket_ is set to ~0u below, which fails this range test, so a second call leaves the
    // buckets alone.
    if (c->bucket_ < buckets_.size()) {
        auto& items = buckets_[c->bucket_]->items;
        const std::uint32_t slot = c->bucketSlot_;
        if (slot < items.size() && items[slot] == c) {
            // The last item fills the gap, which takes constant time but gives up creation order
            // within the bucket.
            items[slot] = items.back();
            items[slot]->bucketSlot_ = slot;
            items.pop_back();
        }
    }
    c->bucket_ = ~0u;
    for (int phase = 0; phase < 3; ++phase)
        if (c->frameSlot_[phase]) {
            // Leaves a hole and does not erase, so a RunPhase loop in progress keeps its indices
            // and the others keep their order. Compact closes the holes later.
            frameList_[phase][c->frameSlot_[phase] - 1] = nullptr;
            ++frameListHoles_[phase];
            c->frameSlot_[phase] = 0;
        }
}

const std::vector<World::TypeBucket*>& World::MatchingBuckets(std::type_index type,
                                                               bool (*isA)(const Component*)) {
    TypeQuery& q = queries_[type];
    // A new query has fills 0 while bucketFills_ starts at 1, so its first call always scans.
    if (q.fills == bucketFills_) return q.matches;
    q.fills = bucketFills_;
    if (q.state.size() < buckets_.size()) q.state.resize(buckets_.size(), 0);
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        // A verdict is final, because a bucket only takes components registered under one type.
        // One sample therefore decides for the whole bucket, even if it empties later.
        if (q.state[i] != 0) continue;
        const auto& items = buckets_[i]->items;
        if (items.empty()) continue; // decided once a sample exists
        const bool match = isA(items.front());
        q.state[i] = match ? 1 : 2;
        if (match) q.matches.push_back(buckets_[i].get());
    }
    return q.matches;
}

// ---- activation and life cycle -------------------------------------------------------

void World::RefreshActive(GameObject* o) {
    const Transform* p = o->transform_->parent_;
    // Reads the parent's cached flag, so a parent must be refreshed before its children; the
    // recursion at the end keeps that order.
    const bool now = o->activeSelf_ && !o->dormant_ && !o->destroyed_ &&
                     (p ? p->gameObject()->activeInHierarchy_ : true);
    // With no change here the children's flags already agree, so the walk stops. This also makes
    // repeated calls from WakeBatch harmless.
    if (now == o->activeInHierarchy_) return;
    // Stored before the callbacks, so that code in Awake or OnEnable sees the new state and a
    // nested call can tell what has changed.
    o->activeInHierarchy_ = now;
    const std::vector<Component*> comps = o->componentView_;
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        if (now) {
            WakeComponent(c);
        } else {
            RefreshLive(c);
            routines_.StopAllOwnedBy(c); // deactivation stops the object's routines
        }
        if (o->activeInHierarchy_ != now) return; // a callback flipped it again; that call cascaded
    }
    // Copied because callbacks may rearrange children. One that was moved away or destroyed
    // meanwhile no longer has this parent and is skipped below.
    const std::vector<Transform*> kids = o->transform_->children_;
    for (Transform* k : kids)
        if (k->parent_ == o->transform_) RefreshActive(k->gameObject());
}

void World::WakeComponent(Component* c) {
    if (!c->awoken_) {
        // Set before the call, so Awake runs at most once even if it throws or leads back here.
        // enabled_ is not consulted: a disabled component still gets Awake when its object first
        // becomes active.
        c->awoken_ = true;
        Guarded(c, "Awake", [&] { c->Awake(); });
    }
    RefreshLive(c);
}

void World::RefreshLive(Component* c) {
    GameObject* g = c->gameObject_;
    const bool want = !c->destroyed_ && c->awoken_ && c->enabled_ && g && g->activeInHierarchy_ && !g->destroyed_;
    // Callbacks fire only on a real change, so callers may call this freely after altering any of
    // the inputs above.
    if (want == c->live_) return;
    c->live_ = want;
    Collider* collider = c->collider_ ? static_cast<Collider*>(c) : nullptr;
    if (want) {
        // The collider joins physics before OnEnable and leaves it before OnDisable, so both
        // handlers see physics matching the new state.
        if (collider) physics_.Add(collider);
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
        // live_ is read again because OnEnable may have disabled the component. startQueued_
        // prevents a second entry when it is switched off and on before its Start.
        if (c->live_ && !c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c->instanceId());
        }
    } else {
        if (collider) physics_.Remove(collider);
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::RunStarts() {
    // Start may make more components; they start in this same pass.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<ObjectId> batch;
        // The queue is emptied into a local, so components enabled by a Start go into a fresh
        // queue and are handled in the next round.
        batch.swap(startQueue_);
        for (ObjectId id : batch) {
            Component* c = AsComponent(ObjectTable::Resolve(id));
            if (!c) continue;
            // Cleared before the live test, or a component skipped for being disabled could never
            // be queued again.
            c->startQueued_ = false;
            if (c->started_ || !c->live_) continue; // a disabled one is queued again when enabled
            c->started_ = true;
            Guarded(c, "Start", [&] { c->Start(); });
        }
    }
}

// ---- build batches ----------------------------------------------------------------------

World::BuildScope::BuildScope(World& world) : world_(world) { world_.PushBatch(&batch_); }

World::BuildScope::~BuildScope() {
    // The batch has to be popped first, or WakeBatch would find it as the current one and take it
    // for its own outer batch.
    world_.PopBatch(&batch_);
    world_.WakeBatch(batch_);
}

void World::PushBatch(BuildBatch* batch) { batches_.push_back(batch); }

void World::PopBatch(BuildBatch* batch) {
    // Searched for by pointer and not just popped, because batches that span several frames may
    // close out of order.
    for (std::size_t i = batches_.size(); i-- > 0;)
        if (batches_[i] == batch) {
            batches_.erase(batches_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void World::WakeBatch(BuildBatch& batch) {
    if (BuildBatch* outer = currentBatch()) {
        // Nested inside a larger build (a template instantiated by a scene
        // builder): the objects wake with the outer build.
        outer->created.insert(outer->created.end(), batch.created.begin(), batch.created.end());
        batch.created.clear();
        return;
    }
    std::vector<GameObject*> made;
    made.reserve(batch.created.size());
    for (ObjectId id : batch.created)
        if (Object* o = ObjectTable::Resolve(id)) {
            auto* g = static_cast<GameObject*>(o);
            // All flags are cleared before any object is refreshed, so that activating a parent
            // carries straight on to its children from the same batch.
            g->dormant_ = false;
            made.push_back(g);
        }
    batch.created.clear();
    // Held as Refs because an Awake may destroy an object further down the list, which then reads
    // as null and is skipped.
    std::vector<Ref<GameObject>> refs(made.begin(), made.end());
    for (auto& r : refs)
        if (GameObject* g = r.get()) RefreshActive(g);
}

// ---- routines, input, hooks ----------------------------------------------------------------

RoutineHandle World::StartRoutine(Routine routine) { return routines_.Start(std::move(routine), nullptr); }

void World::RunImmediately(Routine routine) { routines_.Start(std::move(routine), nullptr, /*immediate=*/true); }

void World::PostInput(InputEvent event) {
    // The lock covers postedInput_ alone. Listeners and InputState are used without it, so they
    // belong to the thread that runs the frame.
    std::lock_guard lock(inputMutex_);
    postedInput_.push_back(std::move(event));
}

InputListenerId World::AddInputListener(InputListener listener) {
    const InputListenerId id = nextListenerId_++;
    inputListeners_.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveInputListener(InputListenerId id) {
    for (auto& [lid, fn] : inputListeners_)
        if (lid == id) fn = nullptr; // erased after dispatch; safe inside a listener
}

FrameHookId World::AddFrameHook(FramePhase phase, std::function<void(World&)> hook) {
    const FrameHookId id = nextHookId_++;
    // An empty hook still receives an id but is stored as null; RunHooks passes over it and Frame
    // drops it at its end.
    hooks_.push_back(Hook{id, phase, hook ? std::make_shared<const HookFn>(std::move(hook)) : nullptr});
    return id;
}

void World::RemoveFrameHook(FrameHookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn.reset();
}

void World::RunHooks(FramePhase phase) {
    // Goes by index and rereads the size, so a hook may grow the vector. One added for the same
    // phase runs in this same pass.
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            // Held while it runs: the hook may add or remove hooks, itself included.
            const std::shared_ptr<const HookFn> fn = hooks_[i].fn;
            (*fn)(*this);
        }
}

void World::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Everyone to be told is gathered first, since a handler may destroy or deactivate others.
    // Disabled components that have had Awake are included.
    std::vector<Ref<Component>> all;
    for (GameObject* g : objects_)
        if (g->activeInHierarchy_)
            for (Component* c : g->componentView_)
                if (c->awoken_) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.get()) Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// ---- the frame ------------------------------------------------------------------------------------

template <int Phase>
void World::RunPhase(const char* what) {
    std::vector<Component*>& list = frameList_[Phase];
    // Holds Compact off while a list is being walked. It is a counter, not a flag, so nested walks
    // are covered.
    ++iterating_;
    // The length is fixed at the start, so components added by a callback wait for a later phase,
    // while indexing keeps working if the vector reallocates.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->live_) continue;
        Guarded(c, what, [c] {
            if constexpr (Phase == 0) c->FixedUpdate();
            else if constexpr (Phase == 1) c->Update();
            else c->LateUpdate();
        });
        // Bit Phase of quietPhases_ marks a phase to leave; for LateUpdate, phase 2, that is the
        // bit with value 4. The slot is tested too because the callback may have destroyed the
        // component, and Unregister has then already made and counted the hole.
        if ((c->quietPhases_ >> Phase) & 1u && c->frameSlot_[Phase]) {
            list[c->frameSlot_[Phase] - 1] = nullptr;  // the type has no such method
            ++frameListHoles_[Phase];
            c->frameSlot_[Phase] = 0;
        }
    }
    --iterating_;
}

void World::FixedStep() {
    const double fdt = time_.fixedDeltaTime;
    time_.fixedTime += fdt;
    // The frame's own time values are set aside so that code in the step reads the fixed ones, and
    // are put back afterwards.
    const float savedDt = time_.deltaTime;
    const double savedTime = time_.time;
    time_.deltaTime = static_cast<float>(fdt);
    time_.time = time_.fixedTime;
    time_.inFixedTimeStep = true;

    RunStarts();
    RunPhase<0>("FixedUpdate");
    physics_.Step();
    routines_.RunFixedPhase();

    time_.inFixedTimeStep = false;
    time_.deltaTime = savedDt;
    time_.time = savedTime;
}

void World::Frame(double realDt) {
    MakeCurrent();
    inFrame_ = true;
    // Written as a negated test so that NaN is caught along with negative values. Such a frame
    // still runs, but with zero length.
    if (!(realDt >= 0.0) || std::isinf(realDt)) realDt = 0.0;

    // 1. time
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.unscaledTime += realDt;
    time_.realtimeSinceStartup += realDt;
    const double scale = time_.timeScale > 0.0f ? time_.timeScale : 0.0;
    // Only game time is capped. With a maximumDeltaTime of 0.1, a real 0.5 s at scale 2 gives 1.0
    // and is cut to 0.1, while the unscaled clocks above gain the full 0.5.
    const double dt = std::min(realDt * scale, static_cast<double>(time_.maximumDeltaTime));
    time_.deltaTime = static_cast<float>(dt);
    time_.time += dt;

    // 2. callbacks from other threads, then input
    mainThread_.Drain();
    input_.BeginFrame();
    {
        std::lock_guard lock(inputMutex_);
        // Swapping keeps the lock short, and an event posted by a listener lands in the other
        // vector and waits for the next frame.
        drainingInput_.swap(postedInput_);
    }
    for (const InputEvent& e : drainingInput_) {
        input_.Apply(e);
        for (std::size_t i = 0; i < inputListeners_.size(); ++i)
            if (inputListeners_[i].second) {
                // Copied before the call, because the listener may add others and reallocate the
                // vector, or remove itself and null the stored function.
                auto fn = inputListeners_[i].second;
                fn(e);
            }
    }
    drainingInput_.clear();
    std::erase_if(inputListeners_, [](const auto& l) { return !l.second; });
    RunHooks(FramePhase::AfterInput);

    // 3. fixed steps on scaled time. The epsilon absorbs the rounding of
    // summed frame times, so 50 frames of 0.02 s make exactly 50 steps.
    fixedAccumulator_ += dt;
    // The lower bound keeps a zero or tiny fixedDeltaTime from making the loop below endless. With
    // steps of 0.02, a frame of 0.05 runs two and carries 0.01 over, so the next such frame runs
    // three.
    const double fdt = std::max(1e-4, static_cast<double>(time_.fixedDeltaTime));
    while (fixedAccumulator_ + 1e-9 >= fdt) {
        fixedAccumulator_ -= fdt;
        FixedStep();
    }
    // The epsilon can let a step run slightly early and leave a tiny negative remainder, which is
    // cleared here.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    // 4-5. Start, Update
    RunStarts();
    RunPhase<1>("Update");
    RunHooks(FramePhase::AfterUpdate);

    // 6. routines on frames, seconds and conditions
    routines_.RunFramePhase();

    // 7. LateUpdate
    RunPhase<2>("LateUpdate");
    RunHooks(FramePhase::AfterLateUpdate);

    // 8. render
    if (renderHook_) renderHook_(*this);

    // 9. end of frame
    routines_.RunEndOfFramePhase();
    RunHooks(FramePhase::EndOfFrame);

    // 10. deferred destroys, then reclaim memory
    ProcessDestroys();
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
    Compact();
    routines_.Compact();
    // Removed hooks are erased only now, when this frame's RunHooks passes are over and no index
    // into hooks_ is in use.
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
    lastClockNow_ = clock_->Now();
    inFrame_ = false;
}

void World::Frame() {
    const double now = clock_->Now();
    const double dt = now - lastClockNow_;
    Frame(dt);
}

void World::Advance(double seconds, double frameDt) {
    if (!(frameDt > 0.0)) frameDt = 1.0 / 60.0;
    if (!(seconds > 0.0)) return;
    auto* manual = dynamic_cast<ManualClock*>(clock_);
    // The epsilon makes up for division rounding: 0.3 / 0.1 comes out just under 3 and would
    // otherwise lose a frame. For 1 s in frames of 0.3 this gives three, and the remaining 0.1 is
    // run as a shorter one.
    const auto whole = static_cast<long long>(std::floor(seconds / frameDt + 1e-9));
    const double rest = seconds - static_cast<double>(whole) * frameDt;
    for (long long i = 0; i < whole; ++i) {
        // The clock moves before the frame, so code running in it reads the time the frame has
        // reached. With any other kind of clock the frames still run, but the clock is left alone.
        if (manual) manual->Advance(frameDt);
        Frame(frameDt);
    }
    if (rest > 1e-9) {
        if (manual) manual->Advance(rest);
        Frame(rest);
    }
}

void World::Frames(int count, double frameDt) {
    auto* manual = dynamic_cast<ManualClock*>(clock_);
    for (int i = 0; i < count; ++i) {
        if (manual) manual->Advance(frameDt);
        Frame(frameDt);
    }
}

void World::ProcessDestroys() {
    // A destroy may trigger others (OnDestroy destroying a partner): those that
    // are due go in the same frame.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (const auto& p : pendingDestroys_) (p.at <= time_.time + 1e-9 ? due : later).push_back(p);
        if (due.empty()) break;
        // Replaced before anything is destroyed, so requests made by OnDestroy are appended to the
        // new list and looked at in the next round.
        pendingDestroys_ = std::move(later);
        for (const auto& p : due) {
            Object* o = ObjectTable::Resolve(p.id);
            // The target may already be gone, through an earlier request or together with its
            // parent.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) DestroyImmediate(g);
            else DestroyImmediate(static_cast<Component*>(o));
        }
    }
}

void World::Compact() {
    if (iterating_ > 0) return;
    for (int phase = 0; phase < 3; ++phase) {
        if (frameListHoles_[phase] == 0) continue;
        std::vector<Component*>& list = frameList_[phase];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            list[w++] = c;
            // w has already moved on, so it is the index plus one that frameSlot_ expects. In a
            // list of A, a hole and B, B moves to index 1 and stores 2. The order of the
            // survivors, and so the call order, does not change.
            c->frameSlot_[phase] = static_cast<std::uint32_t>(w);
        }
        list.resize(w);
        frameListHoles_[phase] = 0;
    }
}

// ---- free functions ------------------------------------------------------------------------------

GameObject* Instantiate(const Template& t, Transform* parent) {
    // Building needs a current world, and without one the result is null. The destroy functions
    // below go through the object's own world instead, which need not be the current one.
    World* w = Services::world();
    return w ? w->Instantiate(t, parent) : nullptr;
}
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    World* w = Services::world();
    return w ? w->Instantiate(t, position, rotation, parent) : nullptr;
}
void Destroy(GameObject* object, float delay) {
    if (object) object->world().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    // A component not attached to an object is ignored.
    if (component && component->gameObject()) component->world().Destroy(component, delay);
}
void DestroyImmediate(GameObject* object) {
    if (object) object->world().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
    if (component && component->gameObject()) component->world().DestroyImmediate(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().DontDestroyOnLoad(object);
}

} // namespace eng
