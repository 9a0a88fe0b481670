// Physics costs, each against what it can be compared with fairly.
//
// PhysicsStep: one fixed step of N small dynamic convex bodies, in a pile (10 × 10 per layer, touching
// as they settle) or spread out over a wide floor (each resting alone), run side by side with a bare
// Bullet world built the same way: the same hull shapes (one per body, centred on its centre of mass,
// the same margin), mass, damping, continuous collision and rolling friction, solver, per-body
// gravity, no sleeping, the same fixed step. Each iteration steps both; the reported time is ours, the
// counters give our step (step_ms), Bullet's (bare_ms) and their ratio. What ours does besides
// Bullet's step is the sync of the transforms into both of its Bullet worlds (the simulation and the
// one for queries and triggers), the write-back of the poses and the gathering of the contacts for
// the collision callbacks.
//
// PhysicsCheckSphere: sphere checks against N static colliders spread evenly over a 50 × 50 area.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/core/transform.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runner.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;

std::unique_ptr<Runner> MakeRunner() {
    Log::SetConsole(false);
    RunnerOptions o;
    o.logFile = false;
    o.dataFolder = "/tmp/physics-bench";
    o.frameTime = kStep;  // one fixed step per frame
    return std::make_unique<Runner>(o);
}

// A small convex eight-cornered stone.
std::vector<Vector3> PebbleCorners() {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.15f : -0.12f, i & 2 ? 0.1f : -0.13f, i & 4 ? 0.14f : -0.11f);
    return v;
}

std::shared_ptr<Mesh> Pebble() {
    auto m = Mesh::Create("Pebble");
    m->vertices = PebbleCorners();
    return m;
}

enum class Layout { Pile, Spread };

// Where body `i` of `n` starts, and the floor's size.
Vector3 StartOf(int i, Layout layout) {
    if (layout == Layout::Pile) {
        const int side = 10;
        return {(i % side) * 0.6f - 3, 1 + (i / (side * side)) * 0.6f, ((i / side) % side) * 0.6f - 3};
    }
    // 32 to a row, 2.5 m apart: up to 1,024 bodies, none touching another.
    return {(i % 32) * 2.5f - 40, 0.5f, (i / 32) * 2.5f - 40};
}
Vector3 FloorSize(Layout layout) { return layout == Layout::Pile ? Vector3(40, 1, 40) : Vector3(100, 1, 100); }

// The same bodies in Bullet alone, set up as our layer sets up its own simulation world.
class BareBullet {
public:
    BareBullet(int n, Layout layout) {
        world_.setGravity(btVector3(0, 0, 0));  // each body has its own, as ours
        const Vector3 floor = FloorSize(layout) * 0.5f;
        floorShape_ = std::make_unique<btBoxShape>(btVector3(floor.x, floor.y, floor.z));
        floor_.setCollisionShape(floorShape_.get());
        floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_.addCollisionObject(&floor_);

        // The hull about its centre (the middle of its box), as our layer moves it onto the centre of mass.
        const std::vector<Vector3> corners = PebbleCorners();
        Vector3 lo(1e9f), hi(-1e9f);
        for (const Vector3& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        const Vector3 centre = (lo + hi) * 0.5f;
        const btVector3 gravity(ProjectSettings::Get().gravity.x, ProjectSettings::Get().gravity.y,
                                ProjectSettings::Get().gravity.z);
        const float angularDamping = 1.0f - std::exp(-0.05f);  // our default angular drag
        for (int i = 0; i < n; ++i) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (std::size_t k = 0; k < corners.size(); ++k) {
                const Vector3 p = corners[k] - centre;
                hull->addPoint(btVector3(p.x, p.y, p.z), k + 1 == corners.size());
            }
            hull->setMargin(0.02f);
            btVector3 inertia(0, 0, 0);
            hull->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, hull.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            const Vector3 at = StartOf(i, layout) + centre;
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            body->setFlags(BT_DISABLE_WORLD_GRAVITY);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setGravity(gravity);
            body->setDamping(0, angularDamping);
            // Our small-body settings: continuous collision sized from the shape, and a little rolling
            // and spinning friction.
            btVector3 mn, mx;
            hull->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * 0.5f;
            btScalar e[3] = {half.x(), half.y(), half.z()};
            std::sort(e, e + 3);
            body->setCcdMotionThreshold(std::max(e[0], btScalar(0.005f)));
            body->setCcdSweptSphereRadius(std::max(e[2] * 0.5f, btScalar(0.005f)));
            body->setSpinningFriction(0.1f);
            body->setRollingFriction(0.02f);
            world_.addRigidBody(body.get());
            shapes_.push_back(std::move(hull));
            bodies_.push_back(std::move(body));
        }
    }
    ~BareBullet() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        world_.removeCollisionObject(&floor_);
    }
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;

    void Step() { world_.stepSimulation(kStep, 0, kStep); }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::unique_ptr<btBoxShape> floorShape_;
    btCollisionObject floor_;
    std::vector<std::unique_ptr<btConvexHullShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void PhysicsStep(benchmark::State& state, Layout layout) {
    auto runner = MakeRunner();
    const int n = static_cast<int>(state.range(0));
    GameObject* floor = GameObject::Create("Floor").Get();
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize(FloorSize(layout));
    auto mesh = Pebble();
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Pebble").Get();
        go->transform()->SetPosition(StartOf(i, layout));
        go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        go->AddComponent<Rigidbody>();
    }
    BareBullet bare(n, layout);
    runner->Step(1);
    bare.Step();

    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        runner->Step(1);
        const Clock::time_point t1 = Clock::now();
        bare.Step();
        const Clock::time_point t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        ours += o;
        theirs += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bodies"] = n;
    state.counters["step_ms"] = ours / iterations * 1000;
    state.counters["bare_ms"] = theirs / iterations * 1000;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0.0;
}
void PhysicsStepPile(benchmark::State& state) { PhysicsStep(state, Layout::Pile); }
void PhysicsStepSpread(benchmark::State& state) { PhysicsStep(state, Layout::Spread); }
BENCHMARK(PhysicsStepPile)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepSpread)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PhysicsCheckSphere(benchmark::State& state) {
    auto runner = MakeRunner();
    const int n = static_cast<int>(state.range(0));
    // Colliders on an even grid over the 50 × 50 area, each on a spot of its own; one query per
    // spot of a 40 × 25 grid over the same area.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float spacing = 50.0f / static_cast<float>(side);
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Crate").Get();
        go->transform()->SetPosition({static_cast<float>(i % side) * spacing, 0, static_cast<float>(i / side) * spacing});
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
    state.counters["hits_per_query"] = static_cast<double>(found) / (static_cast<double>(state.iterations()) * queries);
    state.counters["query"] = benchmark::Counter(static_cast<double>(state.iterations()) * queries,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PhysicsCheckSphere)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
