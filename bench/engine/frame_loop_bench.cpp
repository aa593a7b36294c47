// The frame loop under a track-like load: N active objects over five lanes,
// each with a component moving it toward the camera every fixed step, a box
// collider, and one running routine that resumes every frame. One iteration
// is one simulated frame of 1/60 s, including its fixed steps (five in six
// frames run one) and the contact pass.
//
//   build/release/bin/bench_engine
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

constexpr float kTrackLength = 600.0f;

class Mover : public eng::Component {
public:
    float speed = 0.5f; // units per fixed step, like the spawned track objects
    int ticks = 0;
    void Start() override { StartCoroutine(Ticker()); }
    void FixedUpdate() override {
        eng::Transform* t = transform();
        eng::Vec3 p = t->localPosition();
        p.z -= speed;
        if (p.z < 0.0f) p.z += kTrackLength;
        t->SetLocalPosition(p);
    }
    void OnTriggerEnter(eng::Collider&) override { ++hits; }
    int hits = 0;

private:
    eng::Routine Ticker() {
        for (;;) {
            co_await eng::NextFrame();
            ++ticks;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::World world(eng::WorldOptions{nullptr, 7, true});
    const float lanes[] = {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f};
    for (int i = 0; i < n; ++i) {
        eng::GameObject* o = world.CreateObject("Obj");
        o->transform()->SetPosition({lanes[i % 5], 0.0f, world.random().Range(0.0f, kTrackLength)});
        o->layer = 8;
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->size = {1.5f, 1.5f, 1.5f};
        box->isTrigger = (i % 4) == 0;
        o->AddComponent<Mover>()->speed = 0.3f + 0.1f * static_cast<float>(i % 5);
    }
    world.Frames(2); // Start, first routine segments
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["contacts"] = static_cast<double>(world.physics().contactCount());
    state.counters["routines"] = static_cast<double>(world.routines().RunningCount());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Frame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
