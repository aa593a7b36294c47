/*
 * Checks how SceneManager swaps the content of a World, both at once and spread over frames.
 * SceneFixture registers scene 0 with a plain builder and scene 1 with a coroutine builder, and
 * their Probe components write lifecycle events into a shared log that the tests read back.
 * Director::current shows whether scene 1 is awake; it is static, so it outlives a fixture unless
 * OnDestroy clears it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

using namespace eng;
using namespace enginetest;

namespace {
// A scene singleton: published in Awake, cleared in OnDestroy.
class Director : public Component {
public:
    static inline Director* current = nullptr;
    void Awake() override { current = this; }
    void OnDestroy() override {
        // A newer Director may already have taken the slot in its Awake, and destroying the older
        // one must not clear it.
        if (current == this) current = nullptr;
    }
};

struct SceneFixture {
    // Members are destroyed in reverse order, so log outlives the probes in world that hold its
    // address.
    Events log;
    World world;
    SceneManager scenes{world};

    SceneFixture() {
        scenes.Register(0, "Boot", [this](World& w) {
            w.CreateObject("BootRoot")->AddComponent<Probe>(&log, "boot");
        });
        // The lambda only calls BuildGame, which is the coroutine, so its frame does not depend on
        // the lambda's captures. w and load are references and must stay valid until the routine
        // ends.
        scenes.Register(1, "Game", [this](World& w, SceneLoad& load) -> Routine { return BuildGame(w, load, &log); });
    }

    // Three chunks, one per frame.
    static Routine BuildGame(World& w, SceneLoad& load, Events* log) {
        w.CreateObject("Track");
        load.progress = 0.25f;
        co_await NextFrame();
        GameObject* lobby = w.CreateObject("Lobby");
        w.CreateObject("Button", lobby->transform());
        load.progress = 0.5f;
        co_await NextFrame();
        GameObject* d = w.CreateObject("Director");
        d->AddComponent<Director>();
        d->AddComponent<Probe>(log, "game");
        // This is the builder's own measure: the caller's AsyncOperation still reads 0.9 until the
        // switch.
        load.progress = 1.0f;
    }
};
} // namespace

TEST(Scenes, LoadSceneReplacesAtOnce) {
    SceneFixture f;
    ASSERT_TRUE(f.scenes.LoadScene(0));
    EXPECT_EQ(f.scenes.activeSceneIndex(), 0);
    EXPECT_NE(f.world.Find("BootRoot"), nullptr);
    EXPECT_EQ(CountOf(f.log, "boot.Awake"), 1);

    ASSERT_TRUE(f.scenes.LoadScene("Game")); // a routine builder runs to its end at once
    EXPECT_EQ(f.world.Find("BootRoot"), nullptr);
    EXPECT_NE(f.world.Find("Lobby/Button"), nullptr);
    EXPECT_NE(Director::current, nullptr);
    EXPECT_EQ(f.scenes.activeSceneName(), "Game");
    EXPECT_EQ(CountOf(f.log, "boot.OnDestroy"), 1);

    Log::CaptureScope cap;
    EXPECT_FALSE(f.scenes.LoadScene(7));
    EXPECT_TRUE(cap.Contains("7"));
    EXPECT_EQ(f.scenes.activeSceneIndex(), 1);
}

TEST(Scenes, AsyncLoadTakesSeveralFramesAndReportsProgress) {
    SceneFixture f;
    f.scenes.LoadScene(0);
    GameObject* keep = f.world.CreateObject("Music");
    f.world.DontDestroyOnLoad(keep);
    Ref<GameObject> bootRoot = f.world.Find("BootRoot");

    AsyncOperation op = f.scenes.LoadSceneAsync(1);
    bool completed = false;
    op.OnCompleted([&] { completed = true; });
    std::vector<float> progress;
    int frames = 0;
    // The cap turns a stuck load into a failed isDone check instead of an endless loop. Progress
    // is sampled before each frame, so the final 1.0 does not enter the vector.
    while (!op.isDone() && frames < 20) {
        progress.push_back(op.progress());
        // While loading, the old scene runs and the new one sleeps.
        EXPECT_TRUE(bootRoot);
        EXPECT_EQ(f.world.Find("Track"), nullptr);
        EXPECT_EQ(Director::current, nullptr);
        f.world.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(op.isDone());
    EXPECT_TRUE(completed);
    EXPECT_GE(frames, 4);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_LT(progress.back(), 1.0f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f); // building done, switch pending
    EXPECT_EQ(op.progress(), 1.0f);

    EXPECT_FALSE(bootRoot);                         // replaced
    EXPECT_TRUE(keep->isAlive());                   // DontDestroyOnLoad survives
    EXPECT_NE(f.world.Find("Track"), nullptr);
    EXPECT_NE(Director::current, nullptr);
    EXPECT_EQ(f.scenes.activeSceneIndex(), 1);
    EXPECT_EQ(Only(f.log, {"game."}), (Events{"game.Awake", "game.OnEnable"}));
    f.world.Frames(1);
    EXPECT_EQ(CountOf(f.log, "game.Start"), 1); // Start on the next frame
    EXPECT_FALSE(f.scenes.isLoading());
}

TEST(Scenes, RoutinesCanAwaitALoadAndUnknownScenesFail) {
    SceneFixture f;
    struct Loader : Component {
        Events* log = nullptr;
        Routine Go(SceneManager* sm) {
            co_await sm->LoadSceneAsync(0);
            log->push_back("loader:done"); // never: the loader lived in the replaced scene
        }
    };
    GameObject* host = f.world.CreateObject("Host");
    auto* loader = host->AddComponent<Loader>();
    loader->log = &f.log;
    loader->StartCoroutine(loader->Go(&f.scenes));
    Ref<GameObject> hostRef = host;
    f.world.Frames(5);
    EXPECT_FALSE(hostRef);
    EXPECT_EQ(CountOf(f.log, "loader:done"), 0);
    EXPECT_NE(f.world.Find("BootRoot"), nullptr);

    Log::CaptureScope cap;
    AsyncOperation bad = f.scenes.LoadSceneAsync(42);
    // An unknown index gives an operation that is finished before any frame runs, so isDone()
    // alone does not mean the scene was loaded.
    EXPECT_TRUE(bad.isDone());
    EXPECT_TRUE(bad.failed());

    // Two requests in a row load one after the other.
    AsyncOperation a = f.scenes.LoadSceneAsync(1);
    AsyncOperation b = f.scenes.LoadSceneAsync(0);
    f.world.Frames(15);
    EXPECT_TRUE(a.isDone());
    EXPECT_TRUE(b.isDone());
    EXPECT_EQ(f.scenes.activeSceneIndex(), 0);
    // Scene 1 published its Director first; loading scene 0 after it destroyed that object, so the
    // pointer is null again.
    EXPECT_EQ(Director::current, nullptr);
}
