// The physics world's queries: ray casts and sphere checks, in the query world.
#include "platform/physics/physics_world_impl.h"

namespace platform {

// A point inside the collider (for rays that start inside it).
bool PhysicsWorld::Impl::Contains(const PhysicsColliderEntry& c, const btVector3& point) const {
    // The point goes into the collider's own frame, so each shape can be tested as if centred and
    // unrotated. Points exactly on the surface count as inside.
    btVector3 p = c.frame.invXform(point);
    switch (c.kind) {
        case ShapeKind::Box:
            return std::abs(p.x()) <= c.half.x && std::abs(p.y()) <= c.half.y && std::abs(p.z()) <= c.half.z;
        case ShapeKind::Sphere:
            return p.length2() <= c.radius * c.radius;
        case ShapeKind::Capsule: {
            float a = p[c.axis];
            // Taking away the clamped axis value leaves the offset from the nearest point of the
            // capsule's core segment. With halfLength 1, an axis value of 1.5 becomes 0.5 and one
            // of 0.4 becomes 0, so one radius test covers both wall and ends.
            p[c.axis] = a - std::clamp(a, -c.halfLength, c.halfLength);
            return p.length2() <= c.radius * c.radius;
        }
        case ShapeKind::Hull: {
            // Without planes the loop below would reject nothing, and every point would count as
            // inside.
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
bool PhysicsWorld::Impl::RayHit(const PhysicsColliderEntry& c, const btVector3& from, const btVector3& dir, float reach, float& distance,
            btVector3& normal) const {
    const btVector3 o = c.frame.invXform(from);
    // The transpose of a rotation is its inverse. It keeps the direction's length at one, so
    // distances found in the local frame are also world distances.
    const btVector3 d = c.frame.getBasis().transpose() * dir;
    float t = -1;
    btVector3 n(0, 0, 0);
    switch (c.kind) {
        case ShapeKind::Box: {
            // Each axis narrows the stretch of the ray that lies between the box's two faces on
            // that axis. For half sizes of 1, a start at (-5, 0, 0) and direction +x, the x faces
            // give 4 and 6, so the hit is at 4 with normal (-1, 0, 0).
            float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                const float h = c.half[i];
                // A ray parallel to these faces never crosses them, and dividing by d[i] would be
                // useless. It either runs outside them and misses, or this axis sets no limit.
                if (std::abs(d[i]) < 1e-12f) {
                    if (o[i] < -h || o[i] > h) return false;
                    continue;
                }
                float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                // The axis entered last is the face that is hit, so it is kept for the normal.
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // A negative entry means the box lies behind the start or around it; neither is a hit
            // from outside.
            if (axis < 0 || tmin < 0) return false;
            t = tmin;
            n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
            break;
        }
        case ShapeKind::Sphere: {
            // The quadratic has no leading factor because d has unit length. For radius 1 and a
            // start 5 units before the centre, b is -5, cc is 24 and disc is 1, which gives t = 4.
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
            // This is zero when the ray runs along the capsule's axis or the segment has no
            // length. The wall cannot be hit from outside then, and only the ends are tried.
            if (a > 1e-12f) {
                const float b = baba * rdoa - baoa * bard, cc = baba * oaoa - baoa * baoa - r * r * baba;
                const float h = b * b - a * cc;
                if (h >= 0) {
                    t = (-b - std::sqrt(h)) / a;
                    // Position along the segment, scaled by its squared length. With halfLength 1,
                    // baba is 4, and only values between 0 and 4 lie on the wall; beyond them the
                    // infinite cylinder was hit where the capsule has none.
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
                    // Both end spheres are tried and the nearer entry that is not behind the start
                    // wins.
                    if (tt >= 0 && (bestT < 0 || tt < bestT)) bestT = tt;
                }
                if (bestT < 0) return false;
                t = bestT;
            }
            const btVector3 p = o + d * t;
            btVector3 q(0, 0, 0);
            // The normal points away from the nearest point of the core segment, which gives the
            // right direction on the wall and on the ends alike.
            q[c.axis] = std::clamp(p[c.axis], -c.halfLength, c.halfLength);
            n = (p - q).normalized();
            break;
        }
        case ShapeKind::Hull: {
            btCollisionWorld::ClosestRayResultCallback cb(from, from + dir * reach);
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * reach);
            btCollisionWorld::rayTestSingle(a, b, c.queryObject.get(), c.shape.get(), c.frame, cb);
            if (!cb.hasHit()) return false;
            // Bullet reports a fraction of the segment: 0.25 with a reach of 40 is a distance of
            // 10. Its normal is already in world space, so this case returns without the rotation
            // applied below.
            distance = cb.m_closestHitFraction * reach;
            normal = cb.m_hitNormalWorld;
            return true;
        }
    }
    // Written as a negated comparison so that a NaN distance is refused along with one beyond
    // reach.
    if (!(t <= reach)) return false;
    distance = t;
    normal = c.frame.getBasis() * n;
    return true;
}

// The filter shared by rays and sphere checks. The life flag is tested before c.collider is used,
// and a mask without the collider's layer refuses it. Triggers pass unless the caller ignores
// them, or leaves it to the project setting and that is off.
bool PhysicsWorld::Impl::Accepts(const PhysicsColliderEntry& c, std::uint32_t mask, QueryTriggerInteraction triggers) {
    if (!c.life->alive || !(mask & LayerBit(LiveLayer(c)))) return false;
    if (c.collider->isTrigger()) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !ProjectSettings::Get().queriesHitTriggers) return false;
    }
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t mask, QueryTriggerInteraction triggers) {
    // Cleared first, so every failing return leaves an empty hit instead of an earlier result.
    hit = RaycastHit();
    const float len = Vec3::Magnitude(direction);
    // The negated comparisons also refuse NaN. Adding the coordinates tests all three at once,
    // since one infinite or NaN value makes the sum non-finite.
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(origin.x + origin.y + origin.z) || !(maxDistance > 0))
        return false;
    Impl& m = *impl_;
    m.Sync(false);
    const Vector3 dir = direction / len;
    // An infinite maxDistance would give an end point that is not finite, so the ray stops at a
    // million units.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);

    // The colliders whose boxes the ray crosses, then an exact test against each.
    // Into a list kept between rays (no game code runs during a ray, so none nests in this one).
    struct Candidates : btBroadphaseRayCallback {
        explicit Candidates(std::vector<PhysicsColliderEntry*>& list) : found(list) { found.clear(); }
        std::vector<PhysicsColliderEntry*>& found;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // The user index tells which objects carry a collider entry in their user pointer; the
            // cast is valid only for those.
            if (o->getUserIndex() == kQueryCollider) found.push_back(static_cast<PhysicsColliderEntry*>(o->getUserPointer()));
            return true;
        }
    } candidates(m.rayCandidates);
    const btVector3 rayDir = ToBt(dir);
    for (int i = 0; i < 3; ++i) {
        // The broadphase tests boxes with the inverse direction, and a zero component gets a huge
        // value in place of a division by zero. As rayDir has unit length, the limit set below is
        // a plain distance.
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
        // Equal distances go to the lower serial, so the winner does not depend on the order in
        // which the broadphase lists candidates. With serials 7 and 9 both at distance 4, 7 wins.
        if (!best || d < bestDistance || (d == bestDistance && e->serial < best->serial)) {
            best = e;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.collider = Ref<Collider>(best->collider);
    // A collider without a body leaves hit.rigidbody empty.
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
    // Radius 0 is accepted, but the probe keeps a tiny size so that Bullet still has a sphere to
    // test.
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
            // A positive distance is a gap between the surfaces, so near misses are dropped while
            // exact touching counts.
            if (cp.getDistance() > 0) return 0;
            // Bullet may pass the probe on either side of the pair; the collider is the other one.
            const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            auto* e = static_cast<PhysicsColliderEntry*>(o->getUserPointer());
            // One collider can produce several contact points but must be listed once.
            if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
            return 0;
        }
    } cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.probe = &m.probe;
    cb.firstOnly = firstOnly;
    m.query->contactTest(&m.probe, cb);
    // Sorting by serial gives callers a stable order, whatever order the contacts arrived in.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) { return a->serial < b->serial; });
    for (PhysicsColliderEntry* e : cb.found) {
        out.push_back(e->collider);
        if (firstOnly) break;
    }
    return out;
}

Ref<Transform> RaycastHit::transform() const {
    // The body's transform is preferred, so a hit on a child collider answers with the object that
    // carries the Rigidbody.
    if (Rigidbody* rb = rigidbody.TryGet()) return Ref<Transform>(rb->transform());
    if (Collider* c = collider.TryGet()) return Ref<Transform>(c->transform());
    return Ref<Transform>::Missing("The ray cast hit nothing, so its hit has no transform.");
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        // Having no physics world looks just like a miss to the caller: false and an empty hit.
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
    // Passing true for firstOnly lets the search stop testing further colliders once one overlaps.
    return w && !w->OverlapSphere(position, radius, layerMask, triggers, true).empty();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Ref<Collider>> out;
    if (PhysicsWorld* w = PhysicsWorld::Current())
        for (Collider* c : w->OverlapSphere(position, radius, layerMask, triggers, false)) out.emplace_back(c);
    return out;
}

}  // namespace platform
