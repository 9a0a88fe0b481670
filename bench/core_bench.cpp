// Engine core benchmarks: one headless frame with 1,000 behaviours doing trivial per-frame work, and
// routine resumption. Each reports nanoseconds per behaviour (or per routine) and heap allocations per
// steady-state frame (heap_count.h). Compare with the bare loop (BM_BareLoop), the same trivial work
// without the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/heap_count.h"

#include "adventure/register_types.h"
#include "hoplet/register_types.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/world.h"
#include "platform/runtime/register_types.h"
#include "platform/runtime/runner.h"

namespace {

using namespace platform;

class Counter : public MonoBehaviour {
public:
    int n = 0;
    void Update() override { ++n; }
};

class Waiter : public MonoBehaviour {
public:
    long long resumed = 0;
    Routine Loop() {
        for (;;) {
            ++resumed;
            co_await NextFrame{};
        }
    }
};

RunnerOptions Quiet() {
    RunnerOptions o;
    o.logFile = false;
    o.dataFolder = "/tmp/games-bench";
    return o;
}

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Runner runner(Quiet());
    for (int i = 0; i < 1000; ++i) GameObject::Create("B")->AddComponent<Counter>();
    runner.Step(3);  // starts done, steady state
    const std::size_t before = bench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        runner.Step(1);
        ++frames;
    }
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWith1000Behaviours);

void BM_RoutineResumption1000(benchmark::State& state) {
    Runner runner(Quiet());
    for (int i = 0; i < 1000; ++i) {
        auto w = GameObject::Create("W")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    runner.Step(3);
    const std::size_t before = bench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        runner.Step(1);
        ++frames;
    }
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RoutineResumption1000);

// The same trivial work through a virtual call, with no engine around it.
void BM_BareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<MonoBehaviour>> items;
    for (int i = 0; i < 1000; ++i) items.push_back(std::make_unique<Counter>());
    for (auto _ : state) {
        for (auto& b : items) b->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareLoop);

}  // namespace

// The benchmarks' main: registers the engine layer and both games, then runs every benchmark.
int main(int argc, char** argv) {
    platform::RegisterSystems();
    RegisterAdventureTypes();
    Hoplet::RegisterTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
