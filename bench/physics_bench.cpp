// Physics costs: one fixed step with N small dynamic convex bodies piling on a floor, and sphere
// checks against N static colliders. Run with --benchmark_filter=Physics; the counters give the time
// per step and per query, and the N arguments show how they scale.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/runtime/runner.h"

using namespace platform;

namespace {

std::unique_ptr<Runner> MakeRunner() {
    Log::SetConsole(false);
    RunnerOptions o;
    o.logFile = false;
    o.dataFolder = "/tmp/physics-bench";
    o.frameTime = 0.02f;  // one fixed step per frame
    return std::make_unique<Runner>(o);
}

std::shared_ptr<Mesh> Pebble() {
    // A small convex eight-cornered stone.
    auto m = Mesh::Create("Pebble");
    for (int i = 0; i < 8; ++i)
        m->vertices.emplace_back(i & 1 ? 0.15f : -0.12f, i & 2 ? 0.1f : -0.13f, i & 4 ? 0.14f : -0.11f);
    return m;
}

void PhysicsStep(benchmark::State& state) {
    auto runner = MakeRunner();
    const int n = static_cast<int>(state.range(0));
    GameObject* floor = GameObject::Create("Floor").Get();
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    auto mesh = Pebble();
    const int side = 10;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Pebble").Get();
        go->transform()->SetPosition({(i % side) * 0.6f - 3, 1 + (i / (side * side)) * 0.6f, ((i / side) % side) * 0.6f - 3});
        go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        go->AddComponent<Rigidbody>();
    }
    runner->Step(1);
    for (auto _ : state) runner->Step(1);
    state.counters["bodies"] = n;
    state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PhysicsStep)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void PhysicsCheckSphere(benchmark::State& state) {
    auto runner = MakeRunner();
    const int n = static_cast<int>(state.range(0));
    // Colliders spread over a 50 × 50 area, one query per spot on a grid over it.
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Crate").Get();
        go->transform()->SetPosition({static_cast<float>((i * 37) % 50), 0, static_cast<float>((i * 91) % 50)});
        go->AddComponent<BoxCollider>();
        if (i % 3 == 0) go->SetLayer(8);
    }
    runner->Step(1);
    const int queries = 1000;
    int found = 0;
    for (auto _ : state) {
        for (int q = 0; q < queries; ++q) {
            Vector3 p(static_cast<float>(q % 40) * 1.25f, 0, static_cast<float>(q / 40) * 2.0f);
            found += Physics::CheckSphere(p, 1.5f, LayerBit(8) | LayerBit(0)) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["colliders"] = n;
    state.counters["query"] = benchmark::Counter(static_cast<double>(state.iterations()) * queries,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PhysicsCheckSphere)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
