// The physics world's shapes and bodies brought up to date from the transforms (Sync).
#include "platform/physics/physics_world_impl.h"

namespace platform {

namespace {

// A static collider in the dynamics world: it meets everything but other static colliders.
void AddStatic(btDiscreteDynamicsWorld& dynamics, btCollisionObject* o) {
    dynamics.addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

// A collider's object in one of the two worlds, brought in line with the collider: taken out when its
// pairs must be filtered again or it is no longer wanted; then, while wanted, made on first use, given
// the collider's shape and place, and put in.
template <class Add, class Remove>
void KeepInWorld(PhysicsColliderEntry& c, std::unique_ptr<btCollisionObject>& object, ObjectKind kind, bool& in,
                 bool want, Add add, Remove remove) {
    if (in && (c.readd || !want)) {
        remove(object.get());
        in = false;
    }
    if (!want) return;
    if (!object) {
        object = std::make_unique<btCollisionObject>();
        object->setUserPointer(&c);
        object->setUserIndex(kind);
    }
    object->setCollisionShape(c.shape.get());
    object->setWorldTransform(c.frame);
    if (!in) {
        add(object.get());
        in = true;
    }
}

}  // namespace

bool PhysicsWorld::Impl::ShapeOutdated(const PhysicsColliderEntry& c, const Vector3& scale) const {
    if (c.shapeDirty || c.builtScale != scale) return true;
    if (auto* mc = dynamic_cast<const MeshCollider*>(c.collider)) {
        const Mesh* m = mc->sharedMesh().get();
        return m != c.builtMesh || (m && m->version != c.builtMeshVersion);
    }
    return false;
}

void PhysicsWorld::Impl::BuildShape(PhysicsColliderEntry& c, const Vector3& scale) {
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

void PhysicsWorld::Impl::UpdateFrame(PhysicsColliderEntry& c, const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    c.frame = btTransform(ToBt(rot), ToBt(pos + rot * (c.center * scale)));
}

// The body of the collider's Rigidbody: the first live one on its object or an ancestor, the
// nearest first. Looked up again only when the answer may have changed (see ownerPath).
PhysicsBodyEntry* PhysicsWorld::Impl::BodyOf(PhysicsColliderEntry& c) const {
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
bool PhysicsWorld::Impl::OwnerPathHolds(const PhysicsColliderEntry& c) {
    const Transform* t = c.collider->transform();
    for (std::size_t i = 0; i < c.ownerPath.size(); ++i) {
        if (t != c.ownerPath[i]) return false;
        if (i + 1 < c.ownerPath.size()) t = t->parentPtr();
    }
    // Without an owner the walk went to the root: a new parent above it may bring one.
    return !c.ownerPath.empty() && (c.owner || !t->parentPtr());
}

void PhysicsWorld::Impl::ApplySettings(PhysicsBodyEntry& b) {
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
void PhysicsWorld::Impl::SetSmallBodySettings(PhysicsBodyEntry& b, const btCollisionShape& shape) {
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

void PhysicsWorld::Impl::Rebuild(PhysicsBodyEntry& b, const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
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

void PhysicsWorld::Impl::Sync(bool forStep) {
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

    for (auto& c : colliders) SyncCollider(*c, refilter);
    for (auto& b : bodies) SyncBody(*b, refilter);
    for (auto& c : colliders) PlaceCollider(*c);
    query->updateAabbs();
    retired.clear();
    seenChange = Transform::ChangeCount();
}

// The collider's body, trigger flag, layer, shape and place, from its object.
void PhysicsWorld::Impl::SyncCollider(PhysicsColliderEntry& c, bool refilter) {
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

// The body's layer, shape and place, from its object and its colliders.
void PhysicsWorld::Impl::SyncBody(PhysicsBodyEntry& b, bool refilter) {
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
        return;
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
        return;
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

// The collider's objects in the two worlds: the static one while it collides without a body, the
// query one while it has a shape.
void PhysicsWorld::Impl::PlaceCollider(PhysicsColliderEntry& c) {
    KeepInWorld(c, c.staticObject, kStaticCollider, c.inDynamics, c.shape && !c.trigger && !c.body,
                [&](btCollisionObject* o) { AddStatic(*dynamics, o); },
                [&](btCollisionObject* o) { dynamics->removeCollisionObject(o); });
    KeepInWorld(c, c.queryObject, kQueryCollider, c.inQuery, c.shape != nullptr,
                [&](btCollisionObject* o) { query->addCollisionObject(o); },
                [&](btCollisionObject* o) { query->removeCollisionObject(o); });
    c.readd = false;
}

// Layer changes move no transform, so a step looks for them even when nothing moved.
void PhysicsWorld::Impl::PickUpLayers() {
    for (auto& cp : colliders) {
        PhysicsColliderEntry& c = *cp;
        if (int layer = c.collider->gameObject()->layer(); layer != c.layer) {
            c.layer = layer;
            if (c.inDynamics) {
                dynamics->removeCollisionObject(c.staticObject.get());
                AddStatic(*dynamics, c.staticObject.get());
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

}  // namespace platform
