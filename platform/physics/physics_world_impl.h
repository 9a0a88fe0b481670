// The physics world on Bullet: the state shared by its parts.
//
// Two Bullet worlds are kept side by side:
//  - the dynamics world simulates: one btRigidBody per Rigidbody (a compound of its solid colliders,
//    centred on its centre of mass) and one static object per solid collider without a body;
//  - the query world holds every collider, trigger or solid, as an object of its own at its world
//    place. Ray casts and sphere checks run there (so each hit names one collider), and the trigger
//    overlaps are its contact pairs.
// Both are brought up to date from the transforms before each step and each query (Sync). Pairs are
// filtered when Bullet makes them (broadphase callbacks) and checked again with the live state when
// the contacts are read, so a layer or flag change between two rebuilds is never missed.
//
// The world is kept in four files: physics_world.cpp (the world and its step), physics_body_sync.cpp
// (shapes and bodies brought up to date), physics_contacts.cpp (collisions, trigger overlaps and
// their messages) and physics_queries.cpp (ray casts and sphere checks). This header is theirs alone.
#pragma once

#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/settings.h"
#include "platform/core/transform.h"
#include "platform/geometry/mesh.h"

namespace platform {

// Helpers of the physics files only.
namespace physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline Vector3 Abs(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
inline float MaxAbs(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// What a Bullet object stands for (its user index); its user pointer is the matching entry.
enum ObjectKind : int { kStaticCollider = 1, kBody = 2, kQueryCollider = 3 };

inline std::array<std::uint32_t, 32> gIgnored{};  // bit b of [a]: collisions between a and b switched off
inline std::uint64_t gFilterVersion = 1;

inline std::vector<std::pair<World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<World*, PhysicsWorld*>> r;
    return r;
}

inline bool Same(const btTransform& a, const btTransform& b, float eps) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    if (std::abs(d.x()) > eps || std::abs(d.y()) > eps || std::abs(d.z()) > eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    // q and −q are the same rotation.
    float same = 0, opposite = 0;
    for (int i = 0; i < 4; ++i) {
        same = std::max(same, std::abs(qa[i] - qb[i]));
        opposite = std::max(opposite, std::abs(qa[i] + qb[i]));
    }
    return std::min(same, opposite) <= eps;
}

enum class ShapeKind { Box, Sphere, Capsule, Hull };

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsBodyEntry;

struct PhysicsColliderEntry {
    Collider* collider = nullptr;
    std::shared_ptr<LifeToken> life;
    std::uint64_t serial = 0;

    std::unique_ptr<btCollisionShape> shape;  // null while the collider has nothing to collide with
    ShapeKind kind = ShapeKind::Box;
    Vector3 half{0, 0, 0};            // box half extents (world units)
    float radius = 0, halfLength = 0;  // sphere, capsule
    int axis = 1;                      // capsule
    std::vector<std::array<float, 4>> planes;  // hull faces (normal, offset), for the inside test
    Vector3 center{0, 0, 0};           // local offset of the shape, before scale
    Vector3 builtScale{NAN, NAN, NAN};
    const Mesh* builtMesh = nullptr;
    std::uint64_t builtMeshVersion = 0;
    bool shapeDirty = true;

    btTransform frame = btTransform::getIdentity();  // the shape's world place
    int layer = 0;
    bool trigger = false;
    PhysicsBodyEntry* body = nullptr;

    // The Rigidbody the collider belongs to (the first live one on its object or an ancestor), as last
    // looked up; it holds while no body joined or left the world (`ownerVersion`), the owner lives and
    // the collider's ancestors up to the owner's object (or the root) are the same transforms.
    Rigidbody* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;  // the owner's, so that a freed owner is never read
    std::vector<const Transform*> ownerPath;
    std::uint64_t ownerVersion = 0;

    std::unique_ptr<btCollisionObject> queryObject;
    std::unique_ptr<btCollisionObject> staticObject;
    bool inQuery = false, inDynamics = false;
    bool readd = true;  // take out and put back, so Bullet filters its pairs again
};

struct PhysicsBodyEntry {
    Rigidbody* rb = nullptr;
    std::shared_ptr<LifeToken> life;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsColliderEntry*> children;  // solid colliders in the compound, in its order
    // One collider: its shape (or, for a hull off the centre of mass, a copy moved onto it) is the
    // body's shape, without a compound around it — contacts between such bodies are much cheaper.
    bool direct = false;
    btTransform directRel = btTransform::getIdentity();  // the collider's place on the body when made
    std::unique_ptr<btConvexHullShape> ownHull;
    bool dirty = true;    // rebuild the compound and the mass
    bool readd = false;   // refilter pairs
    bool inWorld = false;
    bool kinematic = false;
    int layer = 0;
    Vector3 comOffset{0, 0, 0};  // object origin → centre of mass, in the object's rotated frame
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot{1, 0, 0, 0};
    bool hasPose = false;
    Vector3 stepVelocity{0, 0, 0};  // velocity before the current step (contacts' relative velocity)

    btTransform Frame(const Vector3& pos, const Quaternion& rot) const {
        return btTransform(ToBt(rot), ToBt(pos + rot * comOffset));
    }
};

namespace physics_detail {

struct PairKey {
    std::uint64_t lo = 0, hi = 0;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

inline PairKey KeyOf(const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) {
    return a->serial < b->serial ? PairKey{a->serial, b->serial} : PairKey{b->serial, a->serial};
}

struct Pair {
    Collider* first = nullptr;  // the lower creation order
    Collider* second = nullptr;
    std::shared_ptr<LifeToken> firstLife, secondLife;
};

inline Pair MakePair(const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) {
    if (b->serial < a->serial) std::swap(a, b);
    return Pair{a->collider, b->collider, a->life, b->life};
}

// A collision's record for each of the two sides.
struct CollisionEvent {
    Pair pair;
    Collision forFirst, forSecond;
};

using PairMap = std::map<PairKey, Pair>;

// Map nodes kept from the pairs of earlier steps, so that a step whose pairs stay the same builds its
// pair maps without allocating.
struct SparePairNodes {
    std::vector<PairMap::node_type> nodes;

    // Empties `m` into the spare nodes.
    void Take(PairMap& m) {
        while (!m.empty()) {
            PairMap::node_type n = m.extract(m.begin());
            n.mapped() = Pair{};
            nodes.push_back(std::move(n));
        }
    }
    // m[key] = pair, in a spare node when the key is new.
    void Put(PairMap& m, const PairKey& key, Pair pair) {
        if (auto it = m.find(key); it != m.end()) {
            it->second = std::move(pair);
            return;
        }
        if (nodes.empty()) {
            m.emplace(key, std::move(pair));
            return;
        }
        PairMap::node_type n = std::move(nodes.back());
        nodes.pop_back();
        n.key() = key;
        n.mapped() = std::move(pair);
        m.insert(std::move(n));
    }
};

// One contact point of a step, as the manifolds give it; grouped by pair after sorting.
struct ContactRecord {
    PairKey key;
    int order;  // the point's place in the manifolds' order
    PhysicsColliderEntry* a;
    PhysicsColliderEntry* b;
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar impulse;
    btScalar distance;
};

inline bool ObjectLayersCollide(int a, int b) { return Physics::LayersCollide(a, b); }

inline int LiveLayer(const PhysicsColliderEntry& c) { return c.collider->gameObject()->layer(); }

// Trigger pairs as Bullet first sees them: a trigger, a body, not one body's own colliders.
inline bool TriggerCandidate(const PhysicsColliderEntry& a, const PhysicsColliderEntry& b) {
    if (!a.trigger && !b.trigger) return false;
    if (!a.body && !b.body) return false;
    return !(a.body && a.body == b.body);
}

inline bool TriggerPairLive(const PhysicsColliderEntry& a, const PhysicsColliderEntry& b) {
    if (!a.life->alive || !b.life->alive) return false;
    if (!a.collider->isTrigger() && !b.collider->isTrigger()) return false;
    return TriggerCandidate(a, b) && ObjectLayersCollide(LiveLayer(a), LiveLayer(b));
}

struct QueryPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() != kQueryCollider || b->getUserIndex() != kQueryCollider) return false;
        return TriggerCandidate(*static_cast<PhysicsColliderEntry*>(a->getUserPointer()),
                                *static_cast<PhysicsColliderEntry*>(b->getUserPointer()));
    }
};

struct DynamicsSide {
    bool dynamic = false;
    int layer = 0;
    const PhysicsBodyEntry* body = nullptr;
};

inline DynamicsSide SideOf(const btCollisionObject* o) {
    DynamicsSide s;
    if (o->getUserIndex() == kBody) {
        s.body = static_cast<const PhysicsBodyEntry*>(o->getUserPointer());
        s.dynamic = !s.body->kinematic;
        s.layer = s.body->layer;
    } else if (o->getUserIndex() == kStaticCollider) {
        s.layer = static_cast<const PhysicsColliderEntry*>(o->getUserPointer())->layer;
    }
    return s;
}

struct DynamicsPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        DynamicsSide a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        DynamicsSide b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a.dynamic && !b.dynamic) return false;
        if (a.body && a.body == b.body) return false;
        return ObjectLayersCollide(a.layer, b.layer);
    }
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    World* world = nullptr;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btCollisionDispatcher> queryDispatcher;
    std::unique_ptr<btDbvtBroadphase> queryBroadphase;
    std::unique_ptr<btCollisionWorld> query;
    DynamicsPairFilter dynamicsFilter;
    QueryPairFilter queryFilter;
    btSphereShape probeShape{1.0f};
    btCollisionObject probe;

    std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;  // in the order they joined
    std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
    std::vector<PhysicsColliderEntry*> meshColliders;  // their meshes may change without a transform moving
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // replaced shapes, freed at the end of a sync
    bool structureDirty = true;
    std::uint64_t bodiesVersion = 1;  // bumped whenever a body joins or leaves (colliders' owners)
    std::uint64_t seenChange = ~0ull;
    std::uint64_t seenFilter = 0;

    std::map<PairKey, Pair> overlaps;  // trigger pairs overlapping after the last step
    std::map<PairKey, Pair> touching;  // solid pairs touching after the last step

    // Kept between steps so that a steady step allocates nothing (see SparePairNodes).
    SparePairNodes spareNodes;
    std::vector<ContactRecord> contactRecords;
    std::vector<PhysicsColliderEntry*> rayCandidates;

    // ---- the world and its step (physics_world.cpp)
    Impl();
    ~Impl();
    void ApplyForces(float dt);
    void WriteBack();
    void Step(float dt);

    // ---- shapes and bodies brought up to date (physics_body_sync.cpp)
    bool ShapeOutdated(const PhysicsColliderEntry& c, const Vector3& scale) const;
    void BuildShape(PhysicsColliderEntry& c, const Vector3& scale);
    void UpdateFrame(PhysicsColliderEntry& c, const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    PhysicsBodyEntry* BodyOf(PhysicsColliderEntry& c) const;
    static bool OwnerPathHolds(const PhysicsColliderEntry& c);
    void ApplySettings(PhysicsBodyEntry& b);
    static void SetSmallBodySettings(PhysicsBodyEntry& b, const btCollisionShape& shape);
    void Rebuild(PhysicsBodyEntry& b, const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    void Sync(bool forStep);
    void SyncCollider(PhysicsColliderEntry& c, bool refilter);
    void SyncBody(PhysicsBodyEntry& b, bool refilter);
    void PlaceCollider(PhysicsColliderEntry& c);
    void PickUpLayers();

    // ---- contacts: collisions and trigger overlaps, and their messages (physics_contacts.cpp)
    PhysicsColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex) const;
    static Collision Describe(const PhysicsColliderEntry& other, const PhysicsBodyEntry* otherBody,
                              const PhysicsBodyEntry* selfBody);
    std::vector<CollisionEvent> GatherCollisions();
    void GatherOverlaps(PairMap& now);
    template <class F>
    static void Deliver(Collider* self, const std::shared_ptr<LifeToken>& selfLife,
                        const std::shared_ptr<LifeToken>& otherLife, const char* step, F call);
    void Dispatch(const std::vector<Pair>& enters, const std::vector<Pair>& exits,
                  const std::vector<CollisionEvent>& collisions);
    void Purge(const PhysicsColliderEntry& c);

    // ---- queries: ray casts and sphere checks (physics_queries.cpp)
    bool Contains(const PhysicsColliderEntry& c, const btVector3& point) const;
    bool RayHit(const PhysicsColliderEntry& c, const btVector3& from, const btVector3& dir, float reach, float& distance,
                btVector3& normal) const;
    static bool Accepts(const PhysicsColliderEntry& c, std::uint32_t mask, QueryTriggerInteraction triggers);
};

}  // namespace platform
