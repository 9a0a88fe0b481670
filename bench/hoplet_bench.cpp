// The jumper's per-frame costs: many tweens stepped in one frame, and an input event raised to ten
// listeners. Each benchmark also reports the heap allocations it makes per frame (or per raise); the
// tween frame is compared with a bare loop doing the same transform work without routines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/heap_count.h"
#include "hoplet/core/tween_manager.h"
#include "hoplet/core/user_input_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/runtime/runner.h"

namespace {

using namespace platform;

constexpr int kTweens = 1000;

std::unique_ptr<Runner> MakeRunner() {
    Log::SetConsole(false);
    RunnerOptions o;
    o.dataFolder = (std::filesystem::temp_directory_path() / "hoplet-bench").string();
    o.logFile = false;
    return std::make_unique<Runner>(o);
}

// Per frame: the engine's frame with 1,000 moves in flight on one tween manager. The moves are long
// enough that none lands while measured.
void BM_TweenFrame(benchmark::State& state) {
    auto runner = MakeRunner();
    auto* tween = GameObject::Create("Tweens")->AddComponent<Hoplet::TweenManager>().TryGet();
    std::vector<GameObject*> targets;
    for (int i = 0; i < kTweens; ++i) targets.push_back(GameObject::Create("Target").Get());
    runner->Step(1);
    int landed = 0;
    const std::size_t beforeStarts = bench::HeapAllocations();
    for (GameObject* t : targets)
        tween->MoveTo(t->transform(), 1e6f, 0, 0, 1e5f, [&landed] { ++landed; });
    const std::size_t startAllocations = bench::HeapAllocations() - beforeStarts;
    runner->Step(2);  // settle the world's lists before measuring

    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) runner->Step(1);
    const std::size_t allocations = bench::HeapAllocations() - before;

    if (landed != 0) state.SkipWithError("a tween landed while measured");
    state.counters["tweens"] = kTweens;
    // Starting: the routine frame (from the routine pool once it holds freed frames) and the list entry.
    state.counters["allocs_per_start"] = static_cast<double>(startAllocations) / kTweens;
    state.counters["ns_per_tween_step"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

// The same frame with no tween: the engine's own cost of a frame over 1,001 objects.
void BM_EmptyFrame(benchmark::State& state) {
    auto runner = MakeRunner();
    GameObject::Create("Tweens")->AddComponent<Hoplet::TweenManager>();
    for (int i = 0; i < kTweens; ++i) GameObject::Create("Target");
    runner->Step(3);
    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) runner->Step(1);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before),
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The bare loop: the transform work of 1,000 move steps without routines or a frame.
void BM_BareMoveLoop(benchmark::State& state) {
    auto runner = MakeRunner();
    std::vector<Transform*> targets;
    for (int i = 0; i < kTweens; ++i) targets.push_back(GameObject::Create("Target")->transform());
    const Vector3 destination(1e6f, 0, 0);
    const float step = 10.0f / 60.0f;
    for (auto _ : state) {
        for (Transform* t : targets) {
            const Vector3 p = t->position();
            if (Vec3::SqrMagnitude(p - destination) < 9.9999994e-11f) continue;
            t->SetPosition(Vec3::MoveTowards(p, destination, step));
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_move"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareMoveLoop)->Unit(benchmark::kMicrosecond);

// Ten listeners on onButtonDown, raised once per iteration.
struct Listener {
    int calls = 0;
    void OnDown(GameObject*) { ++calls; }
};

void BM_RaiseTenListeners(benchmark::State& state) {
    auto runner = MakeRunner();
    GameObject* button = GameObject::Create("GameplayButton").Get();
    std::vector<Listener> listeners(10);
    for (Listener& l : listeners) Hoplet::UserInputManager::onButtonDown.Add(&l, &Listener::OnDown);
    const std::size_t before = bench::HeapAllocations();
    for (auto _ : state) Hoplet::UserInputManager::TriggerButtonDownEvent(button);
    const std::size_t allocations = bench::HeapAllocations() - before;
    for (Listener& l : listeners) Hoplet::UserInputManager::onButtonDown.Remove(&l, &Listener::OnDown);
    state.counters["ns_per_raise"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaiseTenListeners);

}  // namespace

// main: core_bench.cpp's main serves the whole program.
