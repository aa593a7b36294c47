/*
 * Checks how objects, components, transforms, templates and references live and die inside a
 * World. Each test builds its own World, changes it, and moves time on with Frames or Advance
 * where a result is deferred. Probe components write their callbacks to an Events log, so a test
 * can compare their order, while Ref values tell whether an object is still alive. A log is
 * declared before its World because locals are destroyed in reverse order. The small types at the
 * top supply a class chain, an interface and a Transform subclass to look up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

using namespace eng;
using namespace enginetest;

namespace {
class Marker : public Component {};
class Special : public Marker {};
// Deliberately not derived from Component: a query or Ref for this type has to reach it through a
// cast from the component that implements it.
struct IFlag {
    virtual ~IFlag() = default;
};
// Two unrelated bases, so the IFlag part may sit at another address than the Component part. That
// is why the tests compare pointers after a static_cast to IFlag.
class Flagged : public Component, public IFlag {};

// Reads a sibling in Awake: only works when the tree is complete before waking.
class NeedsSibling : public Component {
public:
    // Stays null if Awake ran before the Marker was attached, which is how the template test tells
    // the two orders apart.
    Marker* seen = nullptr;
    void Awake() override { seen = GetComponent<Marker>(); }
};

class SelfDestroyer : public Component {
public:
    // Points at a bool owned by the test, since the result must be readable after this component
    // is gone.
    bool* after = nullptr;
    void Update() override {
        // The order matters: the object is destroyed first and read afterwards, so the next line
        // proves that a component may finish its own Update after destroying its owner.
        world().DestroyImmediate(gameObject());
        *after = gameObject()->name == "Doomed"; // still readable: memory stays until the frame ends
    }
};

// Deriving from Transform makes AddComponent replace the object's existing transform instead of
// adding a second one.
class RectLike : public Transform {
public:
    float width = 100.0f;
};
} // namespace

TEST(Objects, RefIsNullOnlyAfterTheDeferredDestroy) {
    Events log; // outlives the world: teardown still logs
    World world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent->transform());
    // One Ref for each kind of target: a destroyed root, its child, a component of the child and
    // the child's transform. They must turn null together.
    Ref<GameObject> rp = parent, rc = child;
    Ref<Probe> probe = child->AddComponent<Probe>(&log, "child");
    Ref<Transform> rt = child->transform();

    // Only the parent is named here. The child, its Probe and its transform have to follow from
    // the hierarchy.
    world.Destroy(parent);
    EXPECT_TRUE(rp != nullptr); // deferred: alive until the frame ends
    EXPECT_TRUE(parent->isPendingDestroy());
    world.Frames(1);
    EXPECT_TRUE(rp == nullptr);
    EXPECT_TRUE(rc == nullptr); // children go with the parent
    EXPECT_FALSE(probe);
    EXPECT_EQ(rt.get(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
    // The probe ran its first frame, then left with OnDisable before OnDestroy.
    EXPECT_EQ(Only(log, {"child.OnDisable", "child.OnDestroy"}),
              (Events{"child.OnDisable", "child.OnDestroy"}));
}

// The delay is counted in scaled time. With 0.5 s asked for, 0.45 s leaves the object alive and a
// further 0.1 s, 0.55 s in total, removes it.
TEST(Objects, DestroyWithDelayWaitsForGameTime) {
    World world;
    Ref<GameObject> o = world.CreateObject("Later");
    world.Destroy(o, 0.5f);
    world.Advance(0.45);
    EXPECT_TRUE(o);
    world.Advance(0.1);
    EXPECT_FALSE(o);

    Ref<GameObject> paused = world.CreateObject("Paused");
    world.Destroy(paused, 0.1f);
    world.time().timeScale = 0.0f; // the delay is game time
    // Ten times the delay passes in real time, but at a time scale of 0 no game time does, so the
    // object stays.
    world.Advance(1.0);
    EXPECT_TRUE(paused);
}

TEST(Objects, DestroyingAComponentLeavesTheObject) {
    Events log; // outlives the world: teardown still logs
    World world;
    GameObject* o = world.CreateObject("O");
    Ref<Probe> p = o->AddComponent<Probe>(&log);
    // Destroying a component is deferred like destroying an object, so a frame has to run before
    // the Ref reads null.
    world.Destroy(p.get());
    world.Frames(1);
    EXPECT_FALSE(p);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o->components().size(), 1u); // the Transform
    // An object must keep its transform, so this request leaves the object alive even after the
    // next frame has handled pending destruction.
    world.Destroy(o->transform()); // refused: logged, nothing happens
    world.Frames(1);
    EXPECT_TRUE(o->isAlive());
}

TEST(Objects, DestroyImmediateInsideOwnUpdateIsSafe) {
    World world;
    GameObject* o = world.CreateObject("Doomed");
    bool after = false;
    o->AddComponent<SelfDestroyer>()->after = &after;
    Ref<GameObject> ref = o;
    // The first frame runs the Update that destroys its own object. The second shows that the
    // update loop carries on once that object has left.
    world.Frames(2);
    EXPECT_TRUE(after);
    EXPECT_FALSE(ref);
}

TEST(Objects, SetActiveCascadesWithEnableAndDisable) {
    Events log; // outlives the world: teardown still logs
    World world;
    GameObject* root = world.CreateObject("Root");
    GameObject* mid = world.CreateObject("Mid", root->transform());
    GameObject* leaf = world.CreateObject("Leaf", mid->transform());
    // The leaf gets its Probe before mid does, so the parents-first order expected below cannot
    // come from the order in which components were added.
    leaf->AddComponent<Probe>(&log, "leaf");
    mid->AddComponent<Probe>(&log, "mid");
    // Drops what the probes logged while being added, so the comparison below sees the
    // deactivation alone.
    log.clear();

    root->SetActive(false);
    // activeSelf is the object's own switch and is untouched by the parent. activeInHierarchy also
    // needs the ancestors to be active.
    EXPECT_TRUE(mid->activeSelf());
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(log, (Events{"mid.OnDisable", "leaf.OnDisable"})); // parents first

    log.clear();
    leaf->SetActive(false); // hidden under an inactive parent: no callbacks
    // Mid's own switch was never turned off, so it comes back with the root. The leaf was switched
    // off in the meantime and stays silent.
    root->SetActive(true);
    EXPECT_EQ(log, (Events{"mid.OnEnable"}));
    EXPECT_FALSE(leaf->activeInHierarchy());
    log.clear();
    // With its ancestors active again, the leaf's own switch now decides, and its OnEnable comes
    // at once without a frame being run.
    leaf->SetActive(true);
    EXPECT_EQ(log, (Events{"leaf.OnEnable"}));

    // Re-parenting under an inactive object deactivates too.
    GameObject* off = world.CreateObject("Off");
    off->SetActive(false);
    log.clear();
    // Mid and leaf are active themselves, but their new ancestor is not, so the move alone has to
    // send OnDisable down the subtree, again parent first.
    mid->transform()->SetParent(off->transform());
    EXPECT_EQ(log, (Events{"mid.OnDisable", "leaf.OnDisable"}));
}

TEST(Objects, AwakeWaitsForFirstActivationAndEnabledFlagControlsOnEnable) {
    Events log; // outlives the world: teardown still logs
    World world;
    GameObject* o = world.CreateObject("O");
    // Switched off before the Probe is added, so that adding it cannot wake it.
    o->SetActive(false);
    Probe* p = o->AddComponent<Probe>(&log);
    EXPECT_TRUE(log.empty());
    // Set while the object is still inactive: the later activation must then give Awake without
    // OnEnable.
    p->enabled = false;
    o->SetActive(true);
    EXPECT_EQ(log, (Events{"Awake"})); // awake even when disabled, but not enabled
    world.Frames(1);
    EXPECT_EQ(p->Count("Start"), 0); // Start waits until it is enabled
    p->enabled = true;
    EXPECT_TRUE(p->enabled);
    EXPECT_TRUE(p->isActiveAndEnabled());
    world.Frames(1);
    // Enabling late must not lose the first-run order: OnEnable comes before Start, and Start
    // before the first Update.
    EXPECT_EQ(Only(log, {"OnEnable", "Start", "Update"}), (Events{"OnEnable", "Start", "Update"}));
}

TEST(Objects, TemplatesWakeOnlyOnceTheTreeIsBuilt) {
    World world;
    GameObject* container = world.CreateObject("Container");
    container->transform()->SetPosition({100, 0, 0});
    // A Template holds a function that builds the tree in a given World, and a name. The function
    // runs for each Instantiate, so the two calls below give separate objects.
    Template t(
        [](World& w) {
            GameObject* o = w.CreateObject("Rock");
            // Added before the Marker on purpose. If components woke as they were added,
            // GetComponent would find no Marker and seen would stay null.
            o->AddComponent<NeedsSibling>();
            o->AddComponent<Marker>(); // added after: Awake must still see it
            w.CreateObject("Moss", o->transform());
            return o;
        },
        "Rock");
    // The pose given here is in world space even though a parent is passed. With the container at
    // x = 100, the rock must still end at (1, 2, 3), which means a local x of -99.
    GameObject* rock = world.Instantiate(t, {1, 2, 3}, Euler({0, 90, 0}), container->transform());
    ASSERT_NE(rock, nullptr);
    EXPECT_NE(rock->GetComponent<NeedsSibling>()->seen, nullptr);
    EXPECT_TRUE(rock->activeInHierarchy());
    EXPECT_EQ(rock->transform()->parent(), container->transform());
    EXPECT_NEAR(glm::distance(rock->transform()->position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NE(rock->transform()->Find("Moss"), nullptr);

    // Without a pose the built one is kept as local. The rock was built at the origin, so under
    // the container it lands at (100, 0, 0).
    GameObject* local = world.Instantiate(t, container->transform()); // keeps local pose
    EXPECT_NEAR(glm::distance(local->transform()->position(), Vec3(100, 0, 0)), 0.0f, 1e-4f);

    Log::CaptureScope cap;
    // A builder that returns null makes Instantiate return null as well, and the template's name
    // goes to the log so that the failing one can be found.
    EXPECT_EQ(world.Instantiate(Template([](World&) -> GameObject* { return nullptr; }, "Empty")), nullptr);
    EXPECT_TRUE(cap.Contains("Empty"));
}

TEST(Objects, ComponentLookupsAndTypeRegistries) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B", a->transform());
    GameObject* hidden = world.CreateObject("Hidden", a->transform());
    a->AddComponent<Marker>();
    b->AddComponent<Special>();
    hidden->AddComponent<Special>();
    hidden->AddComponent<Flagged>();
    // Hidden holds a Special and a Flagged. Switching it off separates the default lookups, which
    // skip it, from those passing true, which include it.
    hidden->SetActive(false);

    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u); // derived types count, inactive do not
    // Three matches: the Marker on A and the Specials on B and Hidden, which count through their
    // base class. The default call above loses the one on Hidden.
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(world.FindObjectsOfType<Special>(true).size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<IFlag>(true).size(), 1u); // interfaces too
    // Transforms obey the same rule: those of A and B are counted, the one of Hidden is not.
    EXPECT_EQ(world.FindObjectsOfType<Transform>().size(), 2u);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(b->GetComponentInParent<Marker>(), b->GetComponent<Special>()); // self first
    // Hidden has a Special of its own, which would match if the search did not pass over inactive
    // objects. It goes on to the parent and finds the Marker of A.
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(), a->GetComponent<Marker>()); // skips inactive self
    EXPECT_EQ(hidden->GetComponentInChildren<Special>(), nullptr);
    EXPECT_NE(hidden->GetComponentInChildren<Special>(true), nullptr);

    world.CreateObject("C")->AddComponent<Flagged>();
    // The new object's Flagged is the single match, as the other one sits on the inactive Hidden.
    EXPECT_EQ(world.FindObjectsOfType<IFlag>().size(), 1u);
    world.DestroyImmediate(b);
    // An immediate destroy must leave the type registry at once, without a frame in between. The
    // Special on Hidden remains.
    EXPECT_EQ(world.FindObjectsOfType<Special>(true).size(), 1u);
    EXPECT_EQ(FindObjectOfType<Special>(true), hidden->GetComponent<Special>());
}

TEST(Objects, TypeQueryCacheSeesTypesWhoseRegistryWasEmpty) {
    World world;
    GameObject* x = world.CreateObject("X");
    x->AddComponent<Special>();
    world.DestroyImmediate(x); // the Special registry exists but is empty
    // This query runs while no Special exists. If its kept answer left out the empty Special
    // registry for good, the query after the next AddComponent would miss the new component.
    EXPECT_TRUE(world.FindObjectsOfType<Marker>().empty());
    world.CreateObject("Y")->AddComponent<Special>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_TRUE(world.FindObjectsOfType<Flagged>().empty());
}

// A Ref to an interface keeps the cast it found for its object: it must not
// outlive the object, nor carry over to the object a reused slot holds next.
TEST(Objects, InterfaceRefsFollowTheirObjectOnly) {
    World world;
    GameObject* a = world.CreateObject("A");
    Flagged* first = a->AddComponent<Flagged>();
    // Assigned from an interface pointer, not from a component pointer, so the Ref has to work out
    // which object it belongs to.
    Ref<IFlag> ref = static_cast<IFlag*>(first);
    EXPECT_EQ(ref.get(), static_cast<IFlag*>(first));
    EXPECT_EQ(ref.get(), static_cast<IFlag*>(first));  // kept
    // Copied after get has been called, so any cast the Ref has kept is copied too. The copy must
    // notice the destruction by itself.
    const Ref<IFlag> copy = ref;
    world.DestroyImmediate(a);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    // A new object of the same type could take over the freed slot. The old Ref must stay null
    // then, and not point at the newcomer.
    Flagged* second = world.CreateObject("B")->AddComponent<Flagged>();
    EXPECT_EQ(ref.get(), nullptr);
    // Assigning again must replace what was kept for the first object.
    ref = static_cast<IFlag*>(second);
    EXPECT_EQ(ref.get(), static_cast<IFlag*>(second));
    Ref<IFlag> none = Ref<IFlag>(nullptr);
    EXPECT_EQ(none.get(), nullptr);
}

// Type queries keep their answer until a registry gains an item while empty:
// one emptied and refilled between two queries must be seen again.
TEST(Objects, TypeQueriesSeeRegistriesThatEmptyAndFillAgain) {
    World world;
    GameObject* x = world.CreateObject("X");
    x->AddComponent<Special>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);  // the kept answer
    world.DestroyImmediate(x);
    EXPECT_TRUE(world.FindObjectsOfType<Marker>().empty());
    world.CreateObject("Y")->AddComponent<Special>();
    world.CreateObject("Z")->AddComponent<Flagged>();  // a new registry after the last query
    // Y's Special refills a registry that the last query saw empty. Z's Flagged is no Marker, so
    // the count is 1 and not 2.
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<IFlag>().size(), 1u);
}

TEST(Objects, FindByNameAndPath) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* panel = world.CreateObject("Panel", canvas->transform());
    GameObject* button = world.CreateObject("Button", panel->transform());
    button->tag = "UI";
    EXPECT_EQ(world.Find("Button"), button);
    EXPECT_EQ(world.Find("Canvas/Panel/Button"), button);
    // A leading slash is accepted and changes nothing here, as the path starts at a root either
    // way.
    EXPECT_EQ(world.Find("/Canvas/Panel"), panel);
    EXPECT_EQ(world.Find("Panel/Button"), nullptr); // paths start at a root
    // Transform paths are relative: they start at the children of the transform, so its own name
    // is not part of the path.
    EXPECT_EQ(canvas->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(world.FindWithTag("UI"), button);
    panel->SetActive(false);
    EXPECT_EQ(world.Find("Button"), nullptr); // only active objects
    EXPECT_EQ(canvas->transform()->Find("Panel/Button"), button->transform()); // transforms find inactive too
}

TEST(Objects, TransformHierarchy) {
    World world;
    GameObject* p = world.CreateObject("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalRotation(Euler({0, 90, 0}));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = world.CreateObject("C");
    c->transform()->SetPosition({10, 0, 2});

    // To stay at (10, 0, 2), the child gets a local place of (-1, 0, 0): the parent's quarter turn
    // maps local -x to world +z, and its scale doubles the distance. Its local scale becomes 0.5,
    // which keeps the world scale at 1.
    c->transform()->SetParent(p->transform(), true); // keeps its world place
    EXPECT_NEAR(glm::distance(c->transform()->position(), Vec3(10, 0, 2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(c->transform()->lossyScale() - Vec3(1)), 0.0f, 1e-4f);

    GameObject* d = world.CreateObject("D");
    d->transform()->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is kept, so the parent now applies to it: scaled to length 2, turned
    // from z to x and moved by 10, it gives (12, 0, 0).
    d->transform()->SetParent(p->transform(), false); // keeps its local place
    EXPECT_NEAR(glm::distance(d->transform()->position(), Vec3(12, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p->transform()->TransformPoint({0, 0, 1}), Vec3(12, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p->transform()->InverseTransformPoint({12, 0, 0}), Vec3(0, 0, 1)), 0.0f, 1e-4f);

    // C was attached first and holds index 0.
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());

    // Cycles are refused.
    Log::CaptureScope cap;
    // D is a child of P, so this would make P its own ancestor. P must stay a root.
    p->transform()->SetParent(d->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);

    GameObject* e = world.CreateObject("E");
    e->transform()->LookAt({0, 0, -10});
    EXPECT_NEAR(glm::distance(e->transform()->forward(), Vec3(0, 0, -1)), 0.0f, 1e-4f);
    // E looks along -z, so two units forward in its own space lead to z = -2. The same vector in
    // world space then brings it back to the origin.
    e->transform()->Translate({0, 0, 2}); // along its own forward
    EXPECT_NEAR(glm::distance(e->transform()->position(), Vec3(0, 0, -2)), 0.0f, 1e-4f);
    e->transform()->Translate({0, 0, 2}, Space::World);
    EXPECT_NEAR(glm::distance(e->transform()->position(), Vec3(0, 0, 0)), 0.0f, 1e-4f);
}

// World values are kept between changes: every change anywhere up the chain
// must show in the leaf's position and matrix at once.
TEST(Objects, KeptWorldValuesFollowEveryChangeAboveAndBelow) {
    World world;
    GameObject* root = world.CreateObject("Root");
    GameObject* mid = world.CreateObject("Mid", root->transform());
    GameObject* leaf = world.CreateObject("Leaf", mid->transform());
    GameObject* other = world.CreateObject("Other");
    leaf->transform()->SetLocalPosition({1, 2, 3});
    // An independent reference: it walks the parent links anew on each call, so it follows
    // re-parenting and replaced transforms without using any world value that the engine keeps.
    auto expected = [&] {  // the chain multiplied out, from the local values alone
        Mat4 m(1.0f);
        std::vector<const Transform*> chain;
        for (const Transform* t = leaf->transform(); t; t = t->parent()) chain.push_back(t);
        // The chain was collected from the leaf upwards but has to be multiplied from the root
        // down, hence the reverse walk.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * (*it)->localMatrix();
        return m;
    };
    auto check = [&](const char* step) {
        const Mat4 m = expected();
        // Matrix columns are compared one by one. Column 3 holds the translation, which is why it
        // also serves as the expected position below.
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(glm::length(leaf->transform()->localToWorldMatrix()[col] - m[col]), 0.0f, 1e-4f) << step;
        EXPECT_NEAR(glm::distance(leaf->transform()->position(), Vec3(m[3])), 0.0f, 1e-4f) << step;
        EXPECT_NEAR(glm::distance(leaf->transform()->TransformPoint({0, 0, 1}), Vec3(m * Vec4(0, 0, 1, 1))), 0.0f, 1e-4f)
            << step;
    };
    // The steps build on each other and must run in this order. For example, the leaf at local (1,
    // 2, 3) is at (11, 2, 3) once the root has moved, and at (13, 2, -1) once the root has turned.
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"as built", [] {}},
        {"root moved", [&] { root->transform()->SetPosition({10, 0, 0}); }},
        {"root turned", [&] { root->transform()->SetLocalRotation(Euler({0, 90, 0})); }},
        {"mid scaled", [&] { mid->transform()->SetLocalScale({2, 2, 2}); }},
        {"root back to identity", [&] {
             root->transform()->SetLocalPosition({0, 0, 0});
             root->transform()->SetLocalRotation(QuatIdentity());
         }},
        {"mid only moves", [&] { mid->transform()->SetLocalScale({1, 1, 1}); }},
        {"mid under another parent", [&] {
             // Moved before it becomes the parent, so the leaf has to jump from (1, 2, 3) to (1,
             // 7, 3) through the re-parenting alone.
             other->transform()->SetPosition({0, 5, 0});
             mid->transform()->SetParent(other->transform(), false);
         }},
        {"the new parent moved", [&] { other->transform()->SetPosition({0, -5, 7}); }},
        {"mid's transform replaced", [&] { mid->AddComponent<RectLike>(); }},
        {"the replacement moved", [&] { mid->transform()->SetLocalPosition({3, 0, 0}); }},
        {"leaf itself moved", [&] { leaf->transform()->SetPosition({4, 4, 4}); }},
    };
    for (const auto& s : steps) {
        s.change();
        check(s.step);
        check(s.step);  // a second read comes from what was kept
    }
}

TEST(Objects, TransformSubclassReplacesTheTransformInPlace) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* o = world.CreateObject("Panel", parent->transform());
    GameObject* kid = world.CreateObject("Kid", o->transform());
    o->transform()->SetLocalPosition({1, 2, 3});
    // Taken before the swap, to show that a Ref made for the old transform leads to the new one.
    Ref<Transform> before = o->transform();

    // The replacement has to take over the local pose, the parent, the place among the parent's
    // children and the kid, as the checks below verify one by one.
    RectLike* rect = o->AddComponent<RectLike>();
    EXPECT_EQ(o->transform(), rect);
    EXPECT_EQ(before.get(), rect); // Refs follow the replacement
    EXPECT_EQ(o->GetComponent<RectLike>(), rect);
    EXPECT_EQ(rect->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), rect);
    EXPECT_EQ(kid->transform()->parent(), rect);
    EXPECT_EQ(o->components().size(), 1u);
    // One transform each for Parent, Panel and Kid. A fourth would mean that the replaced one was
    // still registered.
    EXPECT_EQ(world.FindObjectsOfType<Transform>().size(), 3u);
    world.Frames(1);
}

TEST(Objects, WorldTeardownRunsOnDestroyAndFreesEverything) {
    // Counted before the World exists and compared after it is gone, so objects alive outside this
    // test do not matter.
    const std::size_t before = ObjectTable::LiveCount();
    Events log;
    {
        World world;
        GameObject* o = world.CreateObject("O");
        o->AddComponent<Probe>(&log);
        world.CreateObject("Child", o->transform())->AddComponent<Probe>(&log, "child");
        // A World makes itself the current one when built and withdraws when destroyed, as the
        // null check after the block shows.
        EXPECT_EQ(Services::world(), &world);
    }
    EXPECT_EQ(Services::world(), nullptr);
    EXPECT_EQ(CountOf(log, "OnDestroy"), 1);
    EXPECT_EQ(CountOf(log, "child.OnDestroy"), 1);
    EXPECT_EQ(ObjectTable::LiveCount(), before);
}

TEST(Objects, ApplicationPauseReachesActiveObjects) {
    Events log; // outlives the world: teardown still logs
    World world;
    world.CreateObject("On")->AddComponent<Probe>(&log, "on");
    GameObject* off = world.CreateObject("Off");
    off->AddComponent<Probe>(&log, "off");
    // An inactive object must not hear of the pause, so no event from its Probe may appear in the
    // log below.
    off->SetActive(false);
    log.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(true); // no change, no second call
    world.SetApplicationPaused(false);
    EXPECT_EQ(log, (Events{"on.Pause(true)", "on.Pause(false)"}));
}
