// The physics world's contacts: the collisions and trigger overlaps of a step, and their messages.
#include "platform/physics/physics_world_impl.h"

namespace platform {

// Works from the tag and pointer stored on the Bullet object: a static collider points straight at
// its entry, while a body has to be narrowed down to one of its children. An object with any other
// tag, or a body without solid children, gives null, and GatherCollisions then drops the point.
PhysicsColliderEntry* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kStaticCollider) return static_cast<PhysicsColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() != kBody) return nullptr;
    const auto* b = static_cast<const PhysicsBodyEntry*>(o->getUserPointer());
    if (b->children.empty()) return nullptr;
    // Rebuild adds the compound's children in the order of this list, so Bullet's child index can
    // be used here directly. A body whose single shape is used without the compound may report an
    // index outside the range; its one child is then the answer.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
        return b->children[static_cast<std::size_t>(childIndex)];
    return b->children.front();
}

// Fills in everything about the other side except the impulse and the contact points, which
// GatherCollisions adds for each side.
Collision PhysicsWorld::Impl::Describe(const PhysicsColliderEntry& other, const PhysicsBodyEntry* otherBody,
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
    // A side without a body counts as standing still: a body falling at (0, -5, 0) onto a static
    // floor is told a relative velocity of (0, 5, 0).
    Vector3 vo = otherBody ? otherBody->stepVelocity : Vector3(0);
    Vector3 vs = selfBody ? selfBody->stepVelocity : Vector3(0);
    c.relativeVelocity = vo - vs;
    return c;
}

// Returns events only for pairs that were not in `touching`, then replaces `touching` with the
// pairs found now. Calling it twice for one step would therefore give no events the second time.
std::vector<CollisionEvent> PhysicsWorld::Impl::GatherCollisions() {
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
            // The running number is the tie-break of the sort below, because std::sort alone does
            // not keep the order of equal keys.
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
        // The records are sorted, so a key that is not greater is the same key. With keys K1, K1,
        // K2 the first group is records 0 to 1 and the next starts at 2.
        for (end = first + 1; end < records.size() && !(key < records[end].key); ++end) {
        }
        PhysicsColliderEntry* a = records[first].a;
        PhysicsColliderEntry* b = records[first].b;
        btVector3 impulseOnA(0, 0, 0);
        bool started = false;
        for (std::size_t r = first; r < end; ++r) {
            const ContactRecord& c = records[r];
            // Bullet's normal points from its second object toward its first, so normal times
            // impulse is the push on the record's own a. A record that lists the pair the other
            // way round is negated: (0, 1, 0) with 2 and a swapped (0, -1, 0) with 3 add up to (0,
            // 5, 0) on a.
            const btVector3 onA = c.normalOnB * c.impulse;
            impulseOnA += c.a != a ? -onA : onA;
            // Bullet also keeps points that are still slightly apart, so a point counts as a touch
            // only at zero distance or less, or once it has carried an impulse.
            if (c.distance <= 0 || c.impulse > 0) started = true;
        }
        // A pair dropped here is also left out of `now`, so it is reported as a new collision if
        // its layers collide again later.
        if (!ObjectLayersCollide(LiveLayer(*a), LiveLayer(*b))) continue;
        const bool wasTouching = touching.count(key) != 0;
        // Only a new pair needs a real touch. One already touching stays so while it has any
        // contact point, even at a distance of 0.01 without impulse, so slight jitter does not
        // repeat the enter call.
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
        // Dispatch gives forFirst to the pair's first collider, so the two records must be stored
        // in the pair's order, whichever side Bullet listed first.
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
void PhysicsWorld::Impl::GatherOverlaps(PairMap& now) {
    for (int i = 0, n = queryDispatcher->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = queryDispatcher->getManifoldByIndexInternal(i);
        if (m->getBody0()->getUserIndex() != kQueryCollider || m->getBody1()->getUserIndex() != kQueryCollider) continue;
        auto* a = static_cast<PhysicsColliderEntry*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsColliderEntry*>(m->getBody1()->getUserPointer());
        if (!TriggerPairLive(*a, *b)) continue;
        bool overlap = false;
        // One point at zero distance or less is enough; points that are merely near do not make an
        // overlap.
        for (int p = 0; p < m->getNumContacts() && !overlap; ++p) overlap = m->getContactPoint(p).getDistance() <= 0;
        if (overlap) spareNodes.Put(now, KeyOf(a, b), MakePair(a, b));
    }
}

// Calls `call(behaviour)` on the behaviours of `self`'s object and of its body's object.
template <class F>
void PhysicsWorld::Impl::Deliver(Collider* self, const std::shared_ptr<LifeToken>& selfLife,
                    const std::shared_ptr<LifeToken>& otherLife, const char* step, F call) {
    // The tokens are checked before either collider pointer is used, since an earlier handler may
    // have destroyed one of them.
    if (!selfLife->alive || !otherLife->alive) return;
    std::vector<GameObject*> targets{self->gameObject()};
    if (Rigidbody* rb = self->attachedRigidbody().TryGet(); rb && rb->gameObject() != self->gameObject())
        targets.push_back(rb->gameObject());
    for (GameObject* target : targets) {
        if (!target->IsAlive() || !target->activeInHierarchy()) continue;
        for (const Ref<MonoBehaviour>& ref : target->GetComponents<MonoBehaviour>()) {
            // The other collider is the argument of every remaining call, so its death ends the
            // whole delivery; a target that dies or goes inactive ends only its own calls.
            if (!otherLife->alive) return;
            if (!target->IsAlive() || !target->activeInHierarchy()) break;
            MonoBehaviour* b = ref.TryGet();
            if (!b) continue;
            RunGuarded(b, step, [&] { call(*b); });
        }
    }
}

// Each side is delivered separately with the life tokens swapped, so if a handler on the first
// side destroys either collider, the second side gets no call.
void PhysicsWorld::Impl::Dispatch(const std::vector<Pair>& enters, const std::vector<Pair>& exits,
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

// Forgetting the pairs makes the collider count as new: if it is put back while still in contact,
// the enter call comes again.
void PhysicsWorld::Impl::Purge(const PhysicsColliderEntry& c) {
    auto involves = [&c](const std::pair<const PairKey, Pair>& kv) { return kv.first.lo == c.serial || kv.first.hi == c.serial; };
    std::erase_if(overlaps, involves);
    std::erase_if(touching, involves);
}

}  // namespace platform
