// The physics world: Bullet's two worlds, the step, the colliders and bodies joining and leaving, the
// layer filters (see physics_world_impl.h).
#include "platform/physics/physics_world_impl.h"

#include "platform/core/engine_systems.h"

namespace platform {

// Runs the simulation with two Bullet worlds: one is stepped for motion and contacts, the other
// serves queries and trigger overlaps. Components are tied to entries through their entry_
// pointer, null while they are not joined, and most changes only set dirty flags that the next
// Sync works off. A fixed step syncs, applies the gathered forces, simulates, writes poses back
// and syncs again, and only then collects events and dispatches them. The ignored layer pairs are
// shared by all worlds, and changing them raises a version number.
PhysicsWorld::Impl::Impl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dynamics->getPairCache()->setOverlapFilterCallback(&dynamicsFilter);
    dynamics->setGravity(btVector3(0, 0, 0));  // each body gets its own (useGravity)
    // The query world has its own dispatcher and broadphase, so its pairs never mix with the
    // simulation's; only the configuration is shared.
    queryDispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    queryBroadphase = std::make_unique<btDbvtBroadphase>();
    query = std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(), config.get());
    query->getPairCache()->setOverlapFilterCallback(&queryFilter);
    probe.setCollisionShape(&probeShape);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's worlds must let go of the objects before the objects go.
    for (auto& b : bodies)
        if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    for (auto& c : colliders) {
        if (c->inDynamics) dynamics->removeCollisionObject(c->staticObject.get());
        if (c->inQuery) query->removeCollisionObject(c->queryObject.get());
    }
    // Components that outlive this world get a null entry_, which turns their later Remove calls
    // into no-ops. The life flag is checked first because a destroyed component must not be
    // written to.
    for (auto& c : colliders)
        if (c->life->alive) c->collider->entry_ = nullptr;
    for (auto& b : bodies)
        if (b->life->alive) b->rb->entry_ = nullptr;
}

void PhysicsWorld::Impl::ApplyForces(float dt) {
    for (auto& bp : bodies) {
        PhysicsBodyEntry& b = *bp;
        Rigidbody& rb = *b.rb;
        if (b.inWorld && !b.kinematic) {
            btRigidBody& body = *b.body;
            // Recorded before the settings and forces below are applied, so it holds the velocity
            // the body brought into this step.
            b.stepVelocity = FromBt(body.getLinearVelocity());
            ApplySettings(b);
            if (rb.force_ != Vector3(0)) body.applyCentralForce(ToBt(rb.force_));
            if (rb.impulse_ != Vector3(0)) body.applyCentralImpulse(ToBt(rb.impulse_));
            if (rb.torque_ != Vector3(0)) body.applyTorque(ToBt(rb.torque_));
            if (rb.torqueImpulse_ != Vector3(0)) body.applyTorqueImpulse(ToBt(rb.torqueImpulse_));
            // These two ignore mass, so they go straight into the angular velocity. An
            // acceleration of 10 over a dt of 0.02 adds 0.2, and the angular factor removes
            // turning about locked axes.
            if (rb.angularAcceleration_ != Vector3(0) || rb.angularVelocityChange_ != Vector3(0)) {
                btVector3 dw = ToBt(rb.angularAcceleration_ * dt + rb.angularVelocityChange_) * body.getAngularFactor();
                body.setAngularVelocity(body.getAngularVelocity() + dw);
            }
        }
        // Cleared for kinematic bodies and bodies outside the world too; otherwise their forces
        // would pile up and be released all at once later.
        rb.force_ = rb.impulse_ = rb.torque_ = rb.torqueImpulse_ = Vector3(0);
        rb.angularAcceleration_ = rb.angularVelocityChange_ = Vector3(0);
    }
}

void PhysicsWorld::Impl::WriteBack() {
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
        // A kinematic body's pose is not written to its transform; only its velocity is noted.
        if (b.kinematic) {
            b.stepVelocity = FromBt(b.body->getLinearVelocity());
            continue;
        }
        const btTransform& wt = b.body->getWorldTransform();
        const Quaternion rot = FromBt(wt.getRotation());
        // Bullet places a body at its centre of mass, so the rotated offset is taken off to get
        // the transform's position. With an offset of (0, 1, 0), no rotation and a body at (0, 5,
        // 0), the transform goes to (0, 4, 0).
        const Vector3 pos = FromBt(wt.getOrigin()) - rot * b.comOffset;
        Transform* parent = b.rb->transform()->parentPtr();
        if (parent)
            pending.push_back({&b, parent->InverseTransformPoint(pos),
                               Quat::Normalize(Quat::Inverse(parent->rotation()) * rot), pos, rot});
        else
            pending.push_back({&b, pos, rot, pos, rot});
    }
    // No local value is computed once this loop starts, because moving one transform would shift
    // the parent frame that another was measured against.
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
        // The limit is on squared distance, so 1e-10 means an offset of about 0.00001 units.
        // Smaller differences are put down to rounding.
        bool followed = Vec3::SqrMagnitude(now - p.simulatedPos) > 1e-10f || Quat::Dot(nowRot, p.simulatedRot) < 0.9999999f;
        b.lastPos = followed ? p.simulatedPos : now;
        b.lastRot = followed ? p.simulatedRot : nowRot;
        // Stored directly in the component's fields, so reading a velocity after the step gives
        // the simulated result.
        b.rb->velocity_ = FromBt(b.body->getLinearVelocity());
        b.rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
}

// The order matters: forces need bodies that are up to date, and events are collected from the
// poses after the step. Dispatch comes last because handlers may add or remove entries.
void PhysicsWorld::Impl::Step(float dt) {
    Sync(true);
    ApplyForces(dt);
    // With zero substeps Bullet makes one step of exactly dt and does no time keeping or
    // interpolation of its own.
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    // Moves the query world's objects to the poses just written, so trigger overlaps are judged
    // where the bodies ended up.
    Sync(false);
    // Trigger overlaps need a trigger; without one the query world has no pairs to look at.
    const bool anyTrigger = std::any_of(colliders.begin(), colliders.end(), [](const auto& c) { return c->trigger; });
    if (anyTrigger) query->performDiscreteCollisionDetection();

    // The whole contact list first; handlers may then change the world freely.
    std::vector<CollisionEvent> collisions = GatherCollisions();
    // Stays empty when there is no trigger, so every pair left from the last step then becomes an
    // exit.
    PairMap now;
    if (anyTrigger) GatherOverlaps(now);
    // Comparing with the last step's pairs gives the changes. If A and B overlapped before and B
    // and C do now, C enters and A exits.
    std::vector<Pair> enters, exits;
    for (auto& [key, p] : now)
        if (!overlaps.count(key)) enters.push_back(p);
    for (auto& [key, p] : overlaps)
        if (!now.count(key)) exits.push_back(p);
    // The old pairs are handed over only here because the exits loop above still reads them. The
    // new set is in place before any handler runs.
    spareNodes.Take(overlaps);
    overlaps.swap(now);
    Dispatch(enters, exits, collisions);
}

// ---- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world = World::CurrentOrNull();
    Registry().emplace_back(impl_->world, this);
}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

// Searches from the newest registration, so the latest physics world wins if several belong to the
// same engine world.
PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    for (auto it = Registry().rbegin(); it != Registry().rend(); ++it)
        if (it->first == w) return it->second;
    return nullptr;
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

void PhysicsWorld::Sync(bool forStep) { impl_->Sync(forStep); }

void PhysicsWorld::AddCollider(Collider& c) {
    // A second call for a joined collider does nothing, so it never gets two entries.
    if (c.entry_) return;
    auto e = std::make_unique<PhysicsColliderEntry>();
    e->collider = &c;
    e->life = c.Life();
    e->serial = c.creationOrder();
    e->layer = c.gameObject()->layer();
    // The raw pointer stays valid while the vector grows, since the entry itself sits on the heap
    // and only its unique_ptr moves.
    c.entry_ = e.get();
    if (dynamic_cast<MeshCollider*>(&c)) impl_->meshColliders.push_back(e.get());
    impl_->colliders.push_back(std::move(e));
    impl_->structureDirty = true;
}

// Everything that refers to the entry is undone before it is freed: both Bullet worlds, the body's
// compound and child list, and the mesh list.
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
    // This destroys the entry along with its shape, so e must not be used afterwards.
    std::erase_if(m.colliders, [e](const auto& p) { return p.get() == e; });
    m.structureDirty = true;
}

// Only marks the shape; several changes between two syncs therefore cost one rebuild.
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
    // Raised when a body joins or leaves, but not when its settings change.
    ++impl_->bodiesVersion;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    Impl& m = *impl_;
    PhysicsBodyEntry* e = b.entry_;
    if (!e) return;
    b.entry_ = nullptr;
    if (e->inWorld) m.dynamics->removeRigidBody(e->body.get());
    // Colliders outlive the body they belonged to. Their pointer is cleared before the entry is
    // freed, and they are marked to be added again.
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
    // Without a simulated body the velocity simply stays in the component's fields.
    if (!e || !e->inWorld || e->kinematic) return;
    // The factors zero the components along locked axes, so a velocity set by game code cannot
    // move a frozen one.
    e->body->setLinearVelocity(ToBt(b.velocity_) * e->body->getLinearFactor());
    e->body->setAngularVelocity(ToBt(b.angularVelocity_) * e->body->getAngularFactor());
}

Vector3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& b) const {
    PhysicsBodyEntry* e = b.entry_;
    if (!e) return b.centerOfMass_;
    impl_->Sync(false);
    Vector3 s = b.transform()->lossyScale();
    // comOffset already includes the scale, so dividing by it gives the local value: an offset of
    // 3 at scale 2 is 1.5. An axis scaled to 0 gives 0 instead of a division by zero.
    auto div = [](float a, float d) { return d == 0 ? 0.0f : a / d; };
    return {div(e->comOffset.x, s.x), div(e->comOffset.y, s.y), div(e->comOffset.z, s.z)};
}

Vector3 PhysicsWorld::BodyWorldCenterOfMass(const Rigidbody& b) const {
    PhysicsBodyEntry* e = b.entry_;
    const Transform* t = b.transform();
    if (!e) return t->position() + t->rotation() * (b.centerOfMass_ * t->lossyScale());
    impl_->Sync(false);
    // After the sync comOffset is current and already scaled, so unlike the branch without an
    // entry this one applies no scale.
    return t->position() + t->rotation() * e->comOffset;
}

// ---- Physics (the game-facing calls) --------------------------------------------------------------

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer <= 31; }
}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    assert(ValidLayer(layer1) && ValidLayer(layer2) && "IgnoreLayerCollision takes layer numbers 0..31, not masks");
    // Where asserts are compiled out, a bad layer is logged and leaves the table unchanged; it
    // would otherwise index past the rows or shift too far.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layers are numbers from 0 to 31, got " + std::to_string(layer1) + " and " +
                        std::to_string(layer2) + ".");
        return;
    }
    const auto a = static_cast<std::size_t>(layer1), b = static_cast<std::size_t>(layer2);
    if (ignore) {
        // Both rows are set, so the answer is the same whichever layer is asked first. For layers
        // 3 and 8, row 3 gets bit 8 and row 8 gets bit 3.
        gIgnored[a] |= 1u << b;
        gIgnored[b] |= 1u << a;
    } else {
        gIgnored[a] &= ~(1u << b);
        gIgnored[b] &= ~(1u << a);
    }
    ++gFilterVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // Only pairs ignored through IgnoreLayerCollision are reported, not those turned off in the
    // project settings. Invalid layers count as not ignored.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (gIgnored[static_cast<std::size_t>(layer1)] >> layer2) & 1u;
}

bool Physics::LayersCollide(int layer1, int layer2) {
    // Layers wrap into 0..31, so 33 reads as 1 and the index and shift stay in range. A pair
    // collides only if the project settings allow it and it is not ignored.
    const auto a = static_cast<std::size_t>(layer1 & 31);
    const unsigned b = static_cast<unsigned>(layer2 & 31);
    return ((ProjectSettings::Get().collide[a] >> b) & 1u) && !((gIgnored[a] >> b) & 1u);
}

void Physics::ResetIgnoredLayerCollisions() {
    // Only the ignores set at run time are dropped; the project's own collision table still
    // applies.
    gIgnored.fill(0);
    ++gFilterVersion;
}

Vector3 Physics::gravity() { return ProjectSettings::Get().gravity; }
}  // namespace platform
