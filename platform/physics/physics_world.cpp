// The physics world on Bullet.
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
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/engine_systems.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/settings.h"
#include "platform/core/transform.h"
#include "platform/geometry/mesh.h"

namespace platform {
namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
Vector3 Abs(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
float MaxAbs(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// What a Bullet object stands for (its user index); its user pointer is the matching entry.
enum ObjectKind : int { kStaticCollider = 1, kBody = 2, kQueryCollider = 3 };

std::array<std::uint32_t, 32> gIgnored{};  // bit b of [a]: collisions between a and b switched off
std::uint64_t gFilterVersion = 1;

std::vector<std::pair<World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<World*, PhysicsWorld*>> r;
    return r;
}

bool Same(const btTransform& a, const btTransform& b, float eps) {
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

}  // namespace

enum class ShapeKind { Box, Sphere, Capsule, Hull };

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

namespace {

struct PairKey {
    std::uint64_t lo = 0, hi = 0;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

PairKey KeyOf(const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) {
    return a->serial < b->serial ? PairKey{a->serial, b->serial} : PairKey{b->serial, a->serial};
}

struct Pair {
    Collider* first = nullptr;  // the lower creation order
    Collider* second = nullptr;
    std::shared_ptr<LifeToken> firstLife, secondLife;
};

Pair MakePair(const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) {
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

bool ObjectLayersCollide(int a, int b) { return Physics::LayersCollide(a, b); }

int LiveLayer(const PhysicsColliderEntry& c) { return c.collider->gameObject()->layer(); }

// Trigger pairs as Bullet first sees them: a trigger, a body, not one body's own colliders.
bool TriggerCandidate(const PhysicsColliderEntry& a, const PhysicsColliderEntry& b) {
    if (!a.trigger && !b.trigger) return false;
    if (!a.body && !b.body) return false;
    return !(a.body && a.body == b.body);
}

bool TriggerPairLive(const PhysicsColliderEntry& a, const PhysicsColliderEntry& b) {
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

DynamicsSide SideOf(const btCollisionObject* o) {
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

}  // namespace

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

    Impl() {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        dynamics->getPairCache()->setOverlapFilterCallback(&dynamicsFilter);
        dynamics->setGravity(btVector3(0, 0, 0));  // each body gets its own (useGravity)
        queryDispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        queryBroadphase = std::make_unique<btDbvtBroadphase>();
        query = std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(), config.get());
        query->getPairCache()->setOverlapFilterCallback(&queryFilter);
        probe.setCollisionShape(&probeShape);
    }

    ~Impl() {
        // Bullet's worlds must let go of the objects before the objects go.
        for (auto& b : bodies)
            if (b->inWorld) dynamics->removeRigidBody(b->body.get());
        for (auto& c : colliders) {
            if (c->inDynamics) dynamics->removeCollisionObject(c->staticObject.get());
            if (c->inQuery) query->removeCollisionObject(c->queryObject.get());
        }
        for (auto& c : colliders)
            if (c->life->alive) c->collider->entry_ = nullptr;
        for (auto& b : bodies)
            if (b->life->alive) b->rb->entry_ = nullptr;
    }

    // ---- shapes ----------------------------------------------------------------------------------

    bool ShapeOutdated(const PhysicsColliderEntry& c, const Vector3& scale) const {
        if (c.shapeDirty || c.builtScale != scale) return true;
        if (auto* mc = dynamic_cast<const MeshCollider*>(c.collider)) {
            const Mesh* m = mc->sharedMesh().get();
            return m != c.builtMesh || (m && m->version != c.builtMeshVersion);
        }
        return false;
    }

    void BuildShape(PhysicsColliderEntry& c, const Vector3& scale) {
        c.shapeDirty = false;
        c.builtScale = scale;
        c.planes.clear();
        c.center = Vector3(0, 0, 0);
        std::unique_ptr<btCollisionShape> shape;
        const float kMin = 1e-4f;
        if (auto* box = dynamic_cast<BoxCollider*>(c.collider)) {
            c.kind = ShapeKind::Box;
            c.center = box->center();
            c.half = glm::max(Abs(box->size() * scale) * 0.5f, Vector3(kMin));
            auto b = std::make_unique<btBoxShape>(ToBt(c.half));
            // Bullet keeps the margin inside the box; a thin box needs a thinner one.
            float smallest = std::min({c.half.x, c.half.y, c.half.z});
            if (smallest < 2 * b->getMargin()) b->setMargin(smallest * 0.5f);
            shape = std::move(b);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c.collider)) {
            c.kind = ShapeKind::Sphere;
            c.center = sphere->center();
            c.radius = std::max(std::abs(sphere->radius()) * MaxAbs(scale), kMin);
            shape = std::make_unique<btSphereShape>(c.radius);
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c.collider)) {
            c.kind = ShapeKind::Capsule;
            c.center = cap->center();
            c.axis = std::clamp(cap->direction(), 0, 2);
            Vector3 s = Abs(scale);
            float across = c.axis == 0 ? std::max(s.y, s.z) : c.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            c.radius = std::max(std::abs(cap->radius()) * across, kMin);
            float length = std::abs(cap->height()) * s[c.axis];
            c.halfLength = std::max(0.0f, length * 0.5f - c.radius);
            float h = c.halfLength * 2;
            if (c.axis == 0) shape = std::make_unique<btCapsuleShapeX>(c.radius, h);
            else if (c.axis == 1) shape = std::make_unique<btCapsuleShape>(c.radius, h);
            else shape = std::make_unique<btCapsuleShapeZ>(c.radius, h);
        } else if (auto* mc = dynamic_cast<MeshCollider*>(c.collider)) {
            c.kind = ShapeKind::Hull;
            const Mesh* mesh = mc->sharedMesh().get();
            c.builtMesh = mesh;
            c.builtMeshVersion = mesh ? mesh->version : 0;
            if (mesh && !mesh->vertices.empty()) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
                    hull->addPoint(ToBt(mesh->vertices[i] * scale), i + 1 == mesh->vertices.size());
                // A skin around the points, so that a flat mesh (one triangle) still has some volume. With
                // the mesh inflated it is thick enough that a small tumbling piece, whose corners turn into a
                // floor by a few centimetres a step, is pushed back out of it rather than through it.
                hull->setMargin(mc->inflateMesh ? 0.04f : 0.02f);
                // The faces, for telling whether a ray starts inside, come from a copy: a hull that has
                // them would make Bullet take its slower face-clipping contacts.
                btConvexHullShape faces;
                for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
                    faces.addPoint(ToBt(mesh->vertices[i] * scale), i + 1 == mesh->vertices.size());
                if (mesh->vertices.size() >= 4 && faces.initializePolyhedralFeatures()) {
                    if (const btConvexPolyhedron* poly = faces.getConvexPolyhedron())
                        for (int f = 0; f < poly->m_faces.size(); ++f) {
                            const auto& pl = poly->m_faces[f].m_plane;
                            c.planes.push_back({pl[0], pl[1], pl[2], pl[3]});
                        }
                }
                shape = std::move(hull);
            }
        }
        // Objects that point at the old shape take the new one when they are put back; until then
        // (the end of this sync) the old one is kept.
        if (c.shape) retired.push_back(std::move(c.shape));
        c.shape = std::move(shape);
        c.readd = true;
    }

    void UpdateFrame(PhysicsColliderEntry& c, const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
        c.frame = btTransform(ToBt(rot), ToBt(pos + rot * (c.center * scale)));
    }

    // A point inside the collider (for rays that start inside it).
    bool Contains(const PhysicsColliderEntry& c, const btVector3& point) const {
        btVector3 p = c.frame.invXform(point);
        switch (c.kind) {
            case ShapeKind::Box:
                return std::abs(p.x()) <= c.half.x && std::abs(p.y()) <= c.half.y && std::abs(p.z()) <= c.half.z;
            case ShapeKind::Sphere:
                return p.length2() <= c.radius * c.radius;
            case ShapeKind::Capsule: {
                float a = p[c.axis];
                p[c.axis] = a - std::clamp(a, -c.halfLength, c.halfLength);
                return p.length2() <= c.radius * c.radius;
            }
            case ShapeKind::Hull: {
                if (c.planes.empty()) return false;
                const float margin = c.shape ? c.shape->getMargin() : 0;
                for (const auto& pl : c.planes)
                    if (pl[0] * p.x() + pl[1] * p.y() + pl[2] * p.z() + pl[3] > margin) return false;
                return true;
            }
        }
        return false;
    }

    // Where a ray from outside first meets the collider: exact for boxes, spheres and capsules,
    // Bullet's convex cast for hulls. `dir` has unit length; distances are along it.
    bool RayHit(const PhysicsColliderEntry& c, const btVector3& from, const btVector3& dir, float reach, float& distance,
                btVector3& normal) const {
        const btVector3 o = c.frame.invXform(from);
        const btVector3 d = c.frame.getBasis().transpose() * dir;
        float t = -1;
        btVector3 n(0, 0, 0);
        switch (c.kind) {
            case ShapeKind::Box: {
                float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
                int axis = -1;
                for (int i = 0; i < 3; ++i) {
                    const float h = c.half[i];
                    if (std::abs(d[i]) < 1e-12f) {
                        if (o[i] < -h || o[i] > h) return false;
                        continue;
                    }
                    float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
                    if (t1 > t2) std::swap(t1, t2);
                    if (t1 > tmin) {
                        tmin = t1;
                        axis = i;
                    }
                    tmax = std::min(tmax, t2);
                    if (tmin > tmax) return false;
                }
                if (axis < 0 || tmin < 0) return false;
                t = tmin;
                n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
                break;
            }
            case ShapeKind::Sphere: {
                const float b = o.dot(d), cc = o.length2() - c.radius * c.radius, disc = b * b - cc;
                if (disc < 0) return false;
                t = -b - std::sqrt(disc);
                if (t < 0) return false;
                n = (o + d * t).normalized();
                break;
            }
            case ShapeKind::Capsule: {
                btVector3 pa(0, 0, 0), pb(0, 0, 0);
                pa[c.axis] = -c.halfLength;
                pb[c.axis] = c.halfLength;
                const float r = c.radius;
                const btVector3 ba = pb - pa, oa = o - pa;
                const float baba = ba.dot(ba), bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.dot(oa);
                const float a = baba - bard * bard;
                bool found = false;
                if (a > 1e-12f) {
                    const float b = baba * rdoa - baoa * bard, cc = baba * oaoa - baoa * baoa - r * r * baba;
                    const float h = b * b - a * cc;
                    if (h >= 0) {
                        t = (-b - std::sqrt(h)) / a;
                        const float y = baoa + t * bard;
                        found = t >= 0 && y > 0 && y < baba;
                    }
                }
                if (!found) {
                    // The rounded ends.
                    float bestT = -1;
                    for (const btVector3& centre : {pa, pb}) {
                        const btVector3 oc = o - centre;
                        const float b = d.dot(oc), cc = oc.dot(oc) - r * r, h = b * b - cc;
                        if (h < 0) continue;
                        const float tt = -b - std::sqrt(h);
                        if (tt >= 0 && (bestT < 0 || tt < bestT)) bestT = tt;
                    }
                    if (bestT < 0) return false;
                    t = bestT;
                }
                const btVector3 p = o + d * t;
                btVector3 q(0, 0, 0);
                q[c.axis] = std::clamp(p[c.axis], -c.halfLength, c.halfLength);
                n = (p - q).normalized();
                break;
            }
            case ShapeKind::Hull: {
                btCollisionWorld::ClosestRayResultCallback cb(from, from + dir * reach);
                btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * reach);
                btCollisionWorld::rayTestSingle(a, b, c.queryObject.get(), c.shape.get(), c.frame, cb);
                if (!cb.hasHit()) return false;
                distance = cb.m_closestHitFraction * reach;
                normal = cb.m_hitNormalWorld;
                return true;
            }
        }
        if (!(t <= reach)) return false;
        distance = t;
        normal = c.frame.getBasis() * n;
        return true;
    }

    // ---- bodies ----------------------------------------------------------------------------------

    // The body of the collider's Rigidbody: the first live one on its object or an ancestor, the
    // nearest first. Looked up again only when the answer may have changed (see ownerPath).
    PhysicsBodyEntry* BodyOf(PhysicsColliderEntry& c) const {
        if (c.ownerVersion == bodiesVersion && (!c.owner || c.ownerLife->alive) && OwnerPathHolds(c))
            return c.owner ? c.owner->entry_ : nullptr;
        c.owner = nullptr;
        c.ownerLife.reset();
        c.ownerPath.clear();
        for (const Transform* t = c.collider->transform(); t && !c.owner; t = t->parentPtr()) {
            c.ownerPath.push_back(t);
            for (const auto& comp : t->gameObject()->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->IsAlive()) {
                    c.owner = rb;
                    c.ownerLife = rb->Life();
                    break;
                }
        }
        c.ownerVersion = bodiesVersion;
        return c.owner ? c.owner->entry_ : nullptr;
    }

    // Whether the collider's ancestors are still the ones walked when its owner was looked up (only
    // addresses are compared; what is walked is the live hierarchy).
    static bool OwnerPathHolds(const PhysicsColliderEntry& c) {
        const Transform* t = c.collider->transform();
        for (std::size_t i = 0; i < c.ownerPath.size(); ++i) {
            if (t != c.ownerPath[i]) return false;
            if (i + 1 < c.ownerPath.size()) t = t->parentPtr();
        }
        // Without an owner the walk went to the root: a new parent above it may bring one.
        return !c.ownerPath.empty() && (c.owner || !t->parentPtr());
    }

    void ApplySettings(PhysicsBodyEntry& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        body.setGravity(rb.useGravity_ && !b.kinematic ? ToBt(ProjectSettings::Get().gravity) : btVector3(0, 0, 0));
        // Bullet damps by (1 − d)^dt; d = 1 − e^−drag gives the rate `drag` per second.
        auto damping = [](float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); };
        body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
        int c = static_cast<int>(rb.constraints_);
        auto bit = [c](RigidbodyConstraints f) { return (c & static_cast<int>(f)) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(bit(RigidbodyConstraints::FreezePositionX), bit(RigidbodyConstraints::FreezePositionY),
                                       bit(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(bit(RigidbodyConstraints::FreezeRotationX), bit(RigidbodyConstraints::FreezeRotationY),
                                        bit(RigidbodyConstraints::FreezeRotationZ)));
    }

    // Continuous collision for small fast bodies: a dynamic body that moves further in one step than about
    // half its own thickness is swept as a sphere from where it was to where it goes, so that a splinter
    // or a small ball does not pass through a floor or a thin wall between two steps. The sizes come from
    // the body's shape: the motion threshold is its smallest half extent (a flat hull has at least its
    // skin), the swept sphere half its largest one. Large slow bodies never reach their threshold. Every
    // dynamic body also gets a little rolling and spinning friction (below).
    static void SetSmallBodySettings(PhysicsBodyEntry& b, const btCollisionShape& shape) {
        if (b.kinematic) {
            b.body->setCcdMotionThreshold(0);
            b.body->setCcdSweptSphereRadius(0);
            b.body->setSpinningFriction(0);
            b.body->setRollingFriction(0);
            return;
        }
        btVector3 mn, mx;
        shape.getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        btScalar e[3] = {half.x(), half.y(), half.z()};
        std::sort(e, e + 3);
        const btScalar kFloor = 0.005f;
        b.body->setCcdMotionThreshold(std::max(e[0], kFloor));
        b.body->setCcdSweptSphereRadius(std::max(e[2] * 0.5f, kFloor));
        // A little rolling and spinning friction, so that a piece that lands spinning (a splinter
        // given a torque) comes to rest on the floor instead of turning on it like a top for good.
        b.body->setSpinningFriction(0.1f);
        b.body->setRollingFriction(0.02f);
    }

    void Rebuild(PhysicsBodyEntry& b, const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
        if (b.inWorld) {
            dynamics->removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        Rigidbody& rb = *b.rb;
        b.dirty = false;
        b.readd = false;
        b.kinematic = rb.isKinematic_;
        b.layer = rb.gameObject()->layer();
        b.children.clear();
        for (auto& c : colliders)
            if (c->body == &b && c->shape && !c->trigger) b.children.push_back(c.get());
        std::sort(b.children.begin(), b.children.end(),
                  [](const PhysicsColliderEntry* x, const PhysicsColliderEntry* y) { return x->serial < y->serial; });

        // Centre of mass: set by game code (local, scaled), or the colliders' centres weighted by volume.
        if (!rb.automaticCenterOfMass_) {
            b.comOffset = rb.centerOfMass_ * scale;
        } else if (!b.children.empty()) {
            btVector3 sum(0, 0, 0);
            btScalar total = 0;
            for (PhysicsColliderEntry* c : b.children) {
                btVector3 mn, mx;
                c->shape->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 e = mx - mn;
                btScalar v = std::max(e.x() * e.y() * e.z(), btScalar(1e-9));
                btVector3 centre = c->frame * ((mn + mx) * 0.5f);
                sum += centre * v;
                total += v;
            }
            b.comOffset = Quat::Inverse(rot) * (FromBt(sum / total) - pos);
        } else {
            b.comOffset = Vector3(0, 0, 0);
        }
        btTransform frame = b.Frame(pos, rot);

        auto compound = std::make_unique<btCompoundShape>();
        for (PhysicsColliderEntry* c : b.children) compound->addChildShape(frame.inverseTimes(c->frame), c->shape.get());
        btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&b.empty) : compound.get();
        b.direct = false;
        if (b.children.size() == 1) {
            PhysicsColliderEntry& only = *b.children.front();
            b.directRel = compound->getChildTransform(0);
            if (Same(b.directRel, btTransform::getIdentity(), 1e-6f)) {
                b.direct = true;
                shape = only.shape.get();
            } else if (only.kind == ShapeKind::Hull) {
                auto* hull = static_cast<btConvexHullShape*>(only.shape.get());
                auto moved = std::make_unique<btConvexHullShape>();
                for (int i = 0; i < hull->getNumPoints(); ++i)
                    moved->addPoint(b.directRel * hull->getUnscaledPoints()[i], i + 1 == hull->getNumPoints());
                moved->setMargin(hull->getMargin());
                b.ownHull = std::move(moved);
                b.direct = true;
                shape = b.ownHull.get();
            }
        }

        btScalar mass = b.kinematic ? 0 : std::max(rb.mass_, 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) {
            if (!b.children.empty()) compound->calculateLocalInertia(mass, inertia);
            else inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube's
        }
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b);
            b.body->setUserIndex(kBody);
        } else {
            b.body->setCollisionShape(shape);
            b.body->setMassProps(mass, inertia);
        }
        b.compound = std::move(compound);
        int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
        b.body->setActivationState(DISABLE_DEACTIVATION);
        b.body->setWorldTransform(frame);
        b.body->setInterpolationWorldTransform(frame);
        b.body->updateInertiaTensor();
        ApplySettings(b);
        SetSmallBodySettings(b, *shape);
        if (b.kinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.body->setLinearVelocity(ToBt(rb.velocity_));
            b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        dynamics->addRigidBody(b.body.get());
        b.inWorld = true;
        b.lastPos = pos;
        b.lastRot = rot;
        b.hasPose = true;
    }

    // ---- sync ------------------------------------------------------------------------------------

    void Sync(bool forStep) {
        const bool refilter = gFilterVersion != seenFilter;
        for (PhysicsColliderEntry* c : meshColliders) {
            const Mesh* mesh = static_cast<const MeshCollider*>(c->collider)->sharedMesh().get();
            if (mesh != c->builtMesh || (mesh && mesh->version != c->builtMeshVersion)) structureDirty = true;
        }
        if (!structureDirty && !refilter && Transform::ChangeCount() == seenChange) {
            if (forStep) PickUpLayers();
            return;
        }
        seenFilter = gFilterVersion;
        structureDirty = false;

        for (auto& cp : colliders) {
            PhysicsColliderEntry& c = *cp;
            Collider& col = *c.collider;
            Transform* t = col.transform();
            PhysicsBodyEntry* body = BodyOf(c);
            if (body != c.body) {
                if (c.body) c.body->dirty = true;
                if (body) body->dirty = true;
                c.body = body;
                c.readd = true;
            }
            if (col.isTrigger() != c.trigger) {
                c.trigger = col.isTrigger();
                c.readd = true;
                if (c.body) c.body->dirty = true;
            }
            if (int layer = col.gameObject()->layer(); layer != c.layer) {
                c.layer = layer;
                c.readd = true;
            }
            if (refilter) c.readd = true;
            const Vector3 scale = t->lossyScale();
            if (ShapeOutdated(c, scale)) {
                BuildShape(c, scale);
                if (c.body) c.body->dirty = true;
            }
            UpdateFrame(c, t->position(), t->rotation(), scale);
        }

        for (auto& bp : bodies) {
            PhysicsBodyEntry& b = *bp;
            Transform* t = b.rb->transform();
            const Vector3 pos = t->position();
            const Quaternion rot = t->rotation();
            if (int layer = b.rb->gameObject()->layer(); layer != b.layer) {
                b.layer = layer;
                b.readd = true;
            }
            if (refilter) b.readd = true;
            if (b.dirty || !b.body) {
                Rebuild(b, pos, rot, t->lossyScale());
                continue;
            }
            if (b.readd) {
                dynamics->removeRigidBody(b.body.get());
                dynamics->addRigidBody(b.body.get());
                b.readd = false;
            }
            const btTransform frame = b.Frame(pos, rot);
            // Children that moved on the body (a child object animated or re-placed).
            if (b.direct && !Same(frame.inverseTimes(b.children.front()->frame), b.directRel, 1e-5f)) {
                Rebuild(b, pos, rot, t->lossyScale());
                continue;
            }
            bool childMoved = false;
            for (int i = 0; i < static_cast<int>(b.children.size()) && !b.direct; ++i) {
                btTransform rel = frame.inverseTimes(b.children[static_cast<std::size_t>(i)]->frame);
                if (!Same(rel, b.compound->getChildTransform(i), 1e-5f)) {
                    b.compound->updateChildTransform(i, rel, false);
                    childMoved = true;
                }
            }
            if (childMoved) b.compound->recalculateLocalAabb();
            // Moved by game code or a moving parent since the last step: the body goes there at once.
            if (!b.hasPose || pos != b.lastPos || rot != b.lastRot) {
                b.body->setWorldTransform(frame);
                if (!b.kinematic) b.body->setInterpolationWorldTransform(frame);
                b.lastPos = pos;
                b.lastRot = rot;
                b.hasPose = true;
            }
        }

        for (auto& cp : colliders) {
            PhysicsColliderEntry& c = *cp;
            const bool wantDynamics = c.shape && !c.trigger && !c.body;
            const bool wantQuery = c.shape != nullptr;
            if (c.inDynamics && (c.readd || !wantDynamics)) {
                dynamics->removeCollisionObject(c.staticObject.get());
                c.inDynamics = false;
            }
            if (c.inQuery && (c.readd || !wantQuery)) {
                query->removeCollisionObject(c.queryObject.get());
                c.inQuery = false;
            }
            if (wantDynamics) {
                if (!c.staticObject) {
                    c.staticObject = std::make_unique<btCollisionObject>();
                    c.staticObject->setUserPointer(&c);
                    c.staticObject->setUserIndex(kStaticCollider);
                }
                c.staticObject->setCollisionShape(c.shape.get());
                c.staticObject->setWorldTransform(c.frame);
                if (!c.inDynamics) {
                    dynamics->addCollisionObject(c.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                    c.inDynamics = true;
                }
            }
            if (wantQuery) {
                if (!c.queryObject) {
                    c.queryObject = std::make_unique<btCollisionObject>();
                    c.queryObject->setUserPointer(&c);
                    c.queryObject->setUserIndex(kQueryCollider);
                }
                c.queryObject->setCollisionShape(c.shape.get());
                c.queryObject->setWorldTransform(c.frame);
                if (!c.inQuery) {
                    query->addCollisionObject(c.queryObject.get());
                    c.inQuery = true;
                }
            }
            c.readd = false;
        }
        query->updateAabbs();
        retired.clear();
        seenChange = Transform::ChangeCount();
    }

    // Layer changes move no transform, so a step looks for them even when nothing moved.
    void PickUpLayers() {
        for (auto& cp : colliders) {
            PhysicsColliderEntry& c = *cp;
            if (int layer = c.collider->gameObject()->layer(); layer != c.layer) {
                c.layer = layer;
                if (c.inDynamics) {
                    dynamics->removeCollisionObject(c.staticObject.get());
                    dynamics->addCollisionObject(c.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                }
            }
        }
        for (auto& bp : bodies) {
            PhysicsBodyEntry& b = *bp;
            if (int layer = b.rb->gameObject()->layer(); layer != b.layer && b.inWorld) {
                b.layer = layer;
                dynamics->removeRigidBody(b.body.get());
                dynamics->addRigidBody(b.body.get());
            }
        }
    }

    // ---- the step --------------------------------------------------------------------------------

    void ApplyForces(float dt) {
        for (auto& bp : bodies) {
            PhysicsBodyEntry& b = *bp;
            Rigidbody& rb = *b.rb;
            if (b.inWorld && !b.kinematic) {
                btRigidBody& body = *b.body;
                b.stepVelocity = FromBt(body.getLinearVelocity());
                ApplySettings(b);
                if (rb.force_ != Vector3(0)) body.applyCentralForce(ToBt(rb.force_));
                if (rb.impulse_ != Vector3(0)) body.applyCentralImpulse(ToBt(rb.impulse_));
                if (rb.torque_ != Vector3(0)) body.applyTorque(ToBt(rb.torque_));
                if (rb.torqueImpulse_ != Vector3(0)) body.applyTorqueImpulse(ToBt(rb.torqueImpulse_));
                if (rb.angularAcceleration_ != Vector3(0) || rb.angularVelocityChange_ != Vector3(0)) {
                    btVector3 dw = ToBt(rb.angularAcceleration_ * dt + rb.angularVelocityChange_) * body.getAngularFactor();
                    body.setAngularVelocity(body.getAngularVelocity() + dw);
                }
            }
            rb.force_ = rb.impulse_ = rb.torque_ = rb.torqueImpulse_ = Vector3(0);
            rb.angularAcceleration_ = rb.angularVelocityChange_ = Vector3(0);
        }
    }

    void WriteBack() {
        // First every simulated pose, turned into local values against the parents as they stood during
        // the step; then the writes. A body carried under a moving object (an item on the player's hold
        // point) keeps its place relative to that object, whichever of the two is written first.
        struct Pending {
            PhysicsBodyEntry* entry;
            Vector3 localPos;
            Quaternion localRot;
            Vector3 simulatedPos;
            Quaternion simulatedRot;
        };
        // Kept between steps (writing transforms runs no game code, so no step nests in this one).
        static std::vector<Pending> pending;
        pending.clear();
        pending.reserve(bodies.size());
        for (auto& bp : bodies) {
            PhysicsBodyEntry& b = *bp;
            if (!b.inWorld) continue;
            if (b.kinematic) {
                b.stepVelocity = FromBt(b.body->getLinearVelocity());
                continue;
            }
            const btTransform& wt = b.body->getWorldTransform();
            const Quaternion rot = FromBt(wt.getRotation());
            const Vector3 pos = FromBt(wt.getOrigin()) - rot * b.comOffset;
            Transform* parent = b.rb->transform()->parentPtr();
            if (parent)
                pending.push_back({&b, parent->InverseTransformPoint(pos),
                                   Quat::Normalize(Quat::Inverse(parent->rotation()) * rot), pos, rot});
            else
                pending.push_back({&b, pos, rot, pos, rot});
        }
        for (Pending& p : pending) {
            Transform* t = p.entry->rb->transform();
            t->SetLocalPosition(p.localPos);
            t->SetLocalRotation(p.localRot);
        }
        for (Pending& p : pending) {
            PhysicsBodyEntry& b = *p.entry;
            Transform* t = b.rb->transform();
            // What the transform answers now (its parents may round), to tell our writes from others'. A body
            // whose carrier moved this step stands elsewhere than it was simulated: the next sync puts it there.
            Vector3 now = t->position();
            Quaternion nowRot = t->rotation();
            bool followed = Vec3::SqrMagnitude(now - p.simulatedPos) > 1e-10f || Quat::Dot(nowRot, p.simulatedRot) < 0.9999999f;
            b.lastPos = followed ? p.simulatedPos : now;
            b.lastRot = followed ? p.simulatedRot : nowRot;
            b.rb->velocity_ = FromBt(b.body->getLinearVelocity());
            b.rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
        }
    }

    PhysicsColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == kStaticCollider) return static_cast<PhysicsColliderEntry*>(o->getUserPointer());
        if (o->getUserIndex() != kBody) return nullptr;
        const auto* b = static_cast<const PhysicsBodyEntry*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[static_cast<std::size_t>(childIndex)];
        return b->children.front();
    }

    static Collision Describe(const PhysicsColliderEntry& other, const PhysicsBodyEntry* otherBody,
                              const PhysicsBodyEntry* selfBody) {
        Collision c;
        c.collider = Ref<Collider>(other.collider);
        c.gameObject = Ref<GameObject>(other.collider->gameObject());
        if (otherBody) {
            c.rigidbody = Ref<Rigidbody>(otherBody->rb);
            c.transform = Ref<Transform>(otherBody->rb->transform());
        } else {
            c.transform = Ref<Transform>(other.collider->transform());
        }
        Vector3 vo = otherBody ? otherBody->stepVelocity : Vector3(0);
        Vector3 vs = selfBody ? selfBody->stepVelocity : Vector3(0);
        c.relativeVelocity = vo - vs;
        return c;
    }

    std::vector<CollisionEvent> GatherCollisions() {
        // Every contact point, then grouped by collider pair in key order; within a pair the points
        // keep the manifolds' order, and the pair's first side is the first point's.
        std::vector<ContactRecord>& records = contactRecords;
        records.clear();
        for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                PhysicsColliderEntry* a = ColliderOf(m->getBody0(), pt.m_index0);
                PhysicsColliderEntry* b = ColliderOf(m->getBody1(), pt.m_index1);
                if (!a || !b || a == b) continue;
                records.push_back({KeyOf(a, b), static_cast<int>(records.size()), a, b, pt.m_normalWorldOnB,
                                   pt.getPositionWorldOnB(), pt.getAppliedImpulse(), pt.getDistance()});
            }
        }
        std::sort(records.begin(), records.end(), [](const ContactRecord& x, const ContactRecord& y) {
            if (x.key < y.key) return true;
            if (y.key < x.key) return false;
            return x.order < y.order;
        });
        PairMap now;
        std::vector<CollisionEvent> events;
        for (std::size_t first = 0, end = 0; first < records.size(); first = end) {
            const PairKey key = records[first].key;
            for (end = first + 1; end < records.size() && !(key < records[end].key); ++end) {
            }
            PhysicsColliderEntry* a = records[first].a;
            PhysicsColliderEntry* b = records[first].b;
            btVector3 impulseOnA(0, 0, 0);
            bool started = false;
            for (std::size_t r = first; r < end; ++r) {
                const ContactRecord& c = records[r];
                const btVector3 onA = c.normalOnB * c.impulse;
                impulseOnA += c.a != a ? -onA : onA;
                if (c.distance <= 0 || c.impulse > 0) started = true;
            }
            if (!ObjectLayersCollide(LiveLayer(*a), LiveLayer(*b))) continue;
            const bool wasTouching = touching.count(key) != 0;
            if (!wasTouching && !started) continue;  // within reach but not yet touching
            spareNodes.Put(now, key, MakePair(a, b));
            if (wasTouching) continue;
            CollisionEvent e;
            e.pair = MakePair(a, b);
            Collision forA = Describe(*b, b->body, a->body);
            Collision forB = Describe(*a, a->body, b->body);
            forA.impulse = FromBt(impulseOnA);
            forB.impulse = -forA.impulse;
            for (std::size_t r = first; r < end; ++r) {
                const ContactRecord& c = records[r];
                ContactPoint cp;  // as seen from a
                cp.point = FromBt(c.pointOnB);
                cp.normal = FromBt(c.a != a ? -c.normalOnB : c.normalOnB);
                cp.separation = c.distance;
                cp.thisCollider = a->collider;
                cp.otherCollider = b->collider;
                forA.contacts.push_back(cp);
            }
            for (ContactPoint cp : forA.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
                forB.contacts.push_back(cp);
            }
            const bool aFirst = a->serial < b->serial;
            e.forFirst = aFirst ? std::move(forA) : std::move(forB);
            e.forSecond = aFirst ? std::move(forB) : std::move(forA);
            events.push_back(std::move(e));
        }
        spareNodes.Take(touching);
        touching.swap(now);
        return events;
    }

    // The trigger pairs overlapping now, into `now` (empty).
    void GatherOverlaps(PairMap& now) {
        for (int i = 0, n = queryDispatcher->getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = queryDispatcher->getManifoldByIndexInternal(i);
            if (m->getBody0()->getUserIndex() != kQueryCollider || m->getBody1()->getUserIndex() != kQueryCollider) continue;
            auto* a = static_cast<PhysicsColliderEntry*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<PhysicsColliderEntry*>(m->getBody1()->getUserPointer());
            if (!TriggerPairLive(*a, *b)) continue;
            bool overlap = false;
            for (int p = 0; p < m->getNumContacts() && !overlap; ++p) overlap = m->getContactPoint(p).getDistance() <= 0;
            if (overlap) spareNodes.Put(now, KeyOf(a, b), MakePair(a, b));
        }
    }

    // Calls `call(behaviour)` on the behaviours of `self`'s object and of its body's object.
    template <class F>
    static void Deliver(Collider* self, const std::shared_ptr<LifeToken>& selfLife,
                        const std::shared_ptr<LifeToken>& otherLife, const char* step, F call) {
        if (!selfLife->alive || !otherLife->alive) return;
        std::vector<GameObject*> targets{self->gameObject()};
        if (Rigidbody* rb = self->attachedRigidbody().TryGet(); rb && rb->gameObject() != self->gameObject())
            targets.push_back(rb->gameObject());
        for (GameObject* target : targets) {
            if (!target->IsAlive() || !target->activeInHierarchy()) continue;
            for (const Ref<MonoBehaviour>& ref : target->GetComponents<MonoBehaviour>()) {
                if (!otherLife->alive) return;
                if (!target->IsAlive() || !target->activeInHierarchy()) break;
                MonoBehaviour* b = ref.TryGet();
                if (!b) continue;
                RunGuarded(b, step, [&] { call(*b); });
            }
        }
    }

    void Dispatch(const std::vector<Pair>& enters, const std::vector<Pair>& exits,
                  const std::vector<CollisionEvent>& collisions) {
        for (const Pair& p : enters) {
            Deliver(p.first, p.firstLife, p.secondLife, "OnTriggerEnter",
                    [&](MonoBehaviour& b) { b.OnTriggerEnter(p.second); });
            Deliver(p.second, p.secondLife, p.firstLife, "OnTriggerEnter",
                    [&](MonoBehaviour& b) { b.OnTriggerEnter(p.first); });
        }
        for (const Pair& p : exits) {
            Deliver(p.first, p.firstLife, p.secondLife, "OnTriggerExit",
                    [&](MonoBehaviour& b) { b.OnTriggerExit(p.second); });
            Deliver(p.second, p.secondLife, p.firstLife, "OnTriggerExit",
                    [&](MonoBehaviour& b) { b.OnTriggerExit(p.first); });
        }
        for (const CollisionEvent& e : collisions) {
            Deliver(e.pair.first, e.pair.firstLife, e.pair.secondLife, "OnCollisionEnter",
                    [&](MonoBehaviour& b) { b.OnCollisionEnter(e.forFirst); });
            Deliver(e.pair.second, e.pair.secondLife, e.pair.firstLife, "OnCollisionEnter",
                    [&](MonoBehaviour& b) { b.OnCollisionEnter(e.forSecond); });
        }
    }

    void Step(float dt) {
        Sync(true);
        ApplyForces(dt);
        dynamics->stepSimulation(dt, 0, dt);
        WriteBack();
        Sync(false);
        // Trigger overlaps need a trigger; without one the query world has no pairs to look at.
        const bool anyTrigger = std::any_of(colliders.begin(), colliders.end(), [](const auto& c) { return c->trigger; });
        if (anyTrigger) query->performDiscreteCollisionDetection();

        // The whole contact list first; handlers may then change the world freely.
        std::vector<CollisionEvent> collisions = GatherCollisions();
        PairMap now;
        if (anyTrigger) GatherOverlaps(now);
        std::vector<Pair> enters, exits;
        for (auto& [key, p] : now)
            if (!overlaps.count(key)) enters.push_back(p);
        for (auto& [key, p] : overlaps)
            if (!now.count(key)) exits.push_back(p);
        spareNodes.Take(overlaps);
        overlaps.swap(now);
        Dispatch(enters, exits, collisions);
    }

    void Purge(const PhysicsColliderEntry& c) {
        auto involves = [&c](const std::pair<const PairKey, Pair>& kv) { return kv.first.lo == c.serial || kv.first.hi == c.serial; };
        std::erase_if(overlaps, involves);
        std::erase_if(touching, involves);
    }

    // ---- queries -------------------------------------------------------------------------------

    static bool Accepts(const PhysicsColliderEntry& c, std::uint32_t mask, QueryTriggerInteraction triggers) {
        if (!c.life->alive || !(mask & LayerBit(LiveLayer(c)))) return false;
        if (c.collider->isTrigger()) {
            if (triggers == QueryTriggerInteraction::Ignore) return false;
            if (triggers == QueryTriggerInteraction::UseGlobal && !ProjectSettings::Get().queriesHitTriggers) return false;
        }
        return true;
    }
};

// ---- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world = World::CurrentOrNull();
    Registry().emplace_back(impl_->world, this);
}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    for (auto it = Registry().rbegin(); it != Registry().rend(); ++it)
        if (it->first == w) return it->second;
    return nullptr;
}

std::uint64_t PhysicsWorld::FilterVersion() { return gFilterVersion; }

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

void PhysicsWorld::Sync(bool forStep) { impl_->Sync(forStep); }

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<PhysicsColliderEntry>();
    e->collider = &c;
    e->life = c.Life();
    e->serial = c.creationOrder();
    e->layer = c.gameObject()->layer();
    c.entry_ = e.get();
    if (dynamic_cast<MeshCollider*>(&c)) impl_->meshColliders.push_back(e.get());
    impl_->colliders.push_back(std::move(e));
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Impl& m = *impl_;
    PhysicsColliderEntry* e = c.entry_;
    if (!e) return;
    c.entry_ = nullptr;
    if (e->inDynamics) m.dynamics->removeCollisionObject(e->staticObject.get());
    if (e->inQuery) m.query->removeCollisionObject(e->queryObject.get());
    if (PhysicsBodyEntry* b = e->body) {
        // The body's compound must not keep the shape that goes with the entry.
        if (b->compound && e->shape) b->compound->removeChildShape(e->shape.get());
        if (b->direct && b->inWorld) {
            // Its shape goes with the entry: out of the world until the next sync rebuilds it.
            m.dynamics->removeRigidBody(b->body.get());
            b->inWorld = false;
        }
        std::erase(b->children, e);
        b->dirty = true;
    }
    m.Purge(*e);
    std::erase(m.meshColliders, e);
    std::erase_if(m.colliders, [e](const auto& p) { return p.get() == e; });
    m.structureDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (!c.entry_) return;
    c.entry_->shapeDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.entry_) return;
    auto e = std::make_unique<PhysicsBodyEntry>();
    e->rb = &b;
    e->life = b.Life();
    b.entry_ = e.get();
    impl_->bodies.push_back(std::move(e));
    impl_->structureDirty = true;
    ++impl_->bodiesVersion;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    Impl& m = *impl_;
    PhysicsBodyEntry* e = b.entry_;
    if (!e) return;
    b.entry_ = nullptr;
    if (e->inWorld) m.dynamics->removeRigidBody(e->body.get());
    for (auto& c : m.colliders)
        if (c->body == e) {
            c->body = nullptr;
            c->readd = true;
        }
    std::erase_if(m.bodies, [e](const auto& p) { return p.get() == e; });
    m.structureDirty = true;
    ++m.bodiesVersion;
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
    if (!b.entry_) return;
    b.entry_->dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::BodyVelocityChanged(Rigidbody& b) {
    PhysicsBodyEntry* e = b.entry_;
    if (!e || !e->inWorld || e->kinematic) return;
    e->body->setLinearVelocity(ToBt(b.velocity_) * e->body->getLinearFactor());
    e->body->setAngularVelocity(ToBt(b.angularVelocity_) * e->body->getAngularFactor());
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& b) const {
    PhysicsBodyEntry* e = b.entry_;
    if (!e) return b.centerOfMass_;
    impl_->Sync(false);
    Vector3 s = b.transform()->lossyScale();
    auto div = [](float a, float d) { return d == 0 ? 0.0f : a / d; };
    return {div(e->comOffset.x, s.x), div(e->comOffset.y, s.y), div(e->comOffset.z, s.z)};
}

Vector3 PhysicsWorld::BodyWorldCenterOfMass(const Rigidbody& b) const {
    PhysicsBodyEntry* e = b.entry_;
    const Transform* t = b.transform();
    if (!e) return t->position() + t->rotation() * (b.centerOfMass_ * t->lossyScale());
    impl_->Sync(false);
    return t->position() + t->rotation() * e->comOffset;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t mask, QueryTriggerInteraction triggers) {
    hit = RaycastHit();
    const float len = Vec3::Magnitude(direction);
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(origin.x + origin.y + origin.z) || !(maxDistance > 0))
        return false;
    Impl& m = *impl_;
    m.Sync(false);
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);

    // The colliders whose boxes the ray crosses, then an exact test against each.
    // Into a list kept between rays (no game code runs during a ray, so none nests in this one).
    struct Candidates : btBroadphaseRayCallback {
        explicit Candidates(std::vector<PhysicsColliderEntry*>& list) : found(list) { found.clear(); }
        std::vector<PhysicsColliderEntry*>& found;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kQueryCollider) found.push_back(static_cast<PhysicsColliderEntry*>(o->getUserPointer()));
            return true;
        }
    } candidates(m.rayCandidates);
    const btVector3 rayDir = ToBt(dir);
    for (int i = 0; i < 3; ++i) {
        candidates.m_rayDirectionInverse[i] = rayDir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rayDir[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = reach;
    m.queryBroadphase->rayTest(from, to, candidates);

    PhysicsColliderEntry* best = nullptr;
    float bestDistance = 0;
    btVector3 bestNormal(0, 0, 0);
    for (PhysicsColliderEntry* e : candidates.found) {
        if (!Impl::Accepts(*e, mask, triggers) || m.Contains(*e, from)) continue;  // a ray starting inside skips it
        float d;
        btVector3 n;
        if (!m.RayHit(*e, from, rayDir, reach, d, n)) continue;
        if (!best || d < bestDistance || (d == bestDistance && e->serial < best->serial)) {
            best = e;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.collider = Ref<Collider>(best->collider);
    if (best->body) hit.rigidbody = Ref<Rigidbody>(best->body->rb);
    hit.distance = bestDistance;
    hit.point = origin + dir * bestDistance;
    hit.normal = Vec3::Normalized(FromBt(bestNormal));
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t mask,
                                                   QueryTriggerInteraction triggers, bool firstOnly) {
    std::vector<Collider*> out;
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) return out;
    Impl& m = *impl_;
    m.Sync(false);
    m.probeShape.setUnscaledRadius(std::max(radius, 1e-6f));
    m.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const btCollisionObject* probe;
        std::vector<PhysicsColliderEntry*> found;
        bool firstOnly = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (firstOnly && !found.empty()) return false;  // one is enough for a check
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return o->getUserIndex() == kQueryCollider &&
                   Impl::Accepts(*static_cast<PhysicsColliderEntry*>(o->getUserPointer()), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0) return 0;
            const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            auto* e = static_cast<PhysicsColliderEntry*>(o->getUserPointer());
            if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
            return 0;
        }
    } cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.probe = &m.probe;
    cb.firstOnly = firstOnly;
    m.query->contactTest(&m.probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) { return a->serial < b->serial; });
    for (PhysicsColliderEntry* e : cb.found) {
        out.push_back(e->collider);
        if (firstOnly) break;
    }
    return out;
}

// ---- Physics (the game-facing calls) --------------------------------------------------------------

Ref<Transform> RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody.TryGet()) return Ref<Transform>(rb->transform());
    if (Collider* c = collider.TryGet()) return Ref<Transform>(c->transform());
    return Ref<Transform>::Missing("The ray cast hit nothing, so its hit has no transform.");
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        hit = RaycastHit();
        return false;
    }
    return w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& position, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && !w->OverlapSphere(position, radius, layerMask, triggers, true).empty();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Ref<Collider>> out;
    if (PhysicsWorld* w = PhysicsWorld::Current())
        for (Collider* c : w->OverlapSphere(position, radius, layerMask, triggers, false)) out.emplace_back(c);
    return out;
}

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer <= 31; }
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    assert(ValidLayer(layer1) && ValidLayer(layer2) && "IgnoreLayerCollision takes layer numbers 0..31, not masks");
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layers are numbers from 0 to 31, got " + std::to_string(layer1) + " and " +
                        std::to_string(layer2) + ".");
        return;
    }
    const auto a = static_cast<std::size_t>(layer1), b = static_cast<std::size_t>(layer2);
    if (ignore) {
        gIgnored[a] |= 1u << b;
        gIgnored[b] |= 1u << a;
    } else {
        gIgnored[a] &= ~(1u << b);
        gIgnored[b] &= ~(1u << a);
    }
    ++gFilterVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (gIgnored[static_cast<std::size_t>(layer1)] >> layer2) & 1u;
}

bool Physics::LayersCollide(int layer1, int layer2) {
    const auto a = static_cast<std::size_t>(layer1 & 31);
    const unsigned b = static_cast<unsigned>(layer2 & 31);
    return ((ProjectSettings::Get().collide[a] >> b) & 1u) && !((gIgnored[a] >> b) & 1u);
}

void Physics::ResetIgnoredLayerCollisions() {
    gIgnored.fill(0);
    ++gFilterVersion;
}

Vector3 Physics::gravity() { return ProjectSettings::Get().gravity; }
void Physics::SetGravity(const Vector3& g) { ProjectSettings::Get().gravity = g; }

}  // namespace platform
