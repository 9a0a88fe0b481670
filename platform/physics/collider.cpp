/*
 * Keeps the physics world informed about colliders. Enabling a collider adds it, disabling or
 * destroying it removes it, and the shape setters store their value first and then call
 * ShapeChanged, which passes the change on only while `entry_` is set. Each step looks up the
 * current physics world and does nothing without one. The Describe methods register these values
 * through their setters, so values set that way follow the same path.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {
// Serials start at 1 and rise in order of construction.
std::uint64_t gNextColliderSerial = 1;
}  // namespace

Collider::Collider() : serial_(gNextColliderSerial++) {}

// Needed for a collider destroyed while it still has an entry.
Collider::~Collider() {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again does not disturb the physics world; the size and centre setters
    // report every call.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

// Searches the collider's own object first and then each parent, so the nearest living Rigidbody
// wins. If there is none, the result is a Missing reference that carries the message.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parentPtr())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsAlive()) return Ref<Rigidbody>(rb);
    return Ref<Rigidbody>::Missing("The collider on \"" + name() + "\" has no attached Rigidbody.");
}

void Collider::Describe(ClassBuilder& c) { c.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger); }

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}
void BoxCollider::Describe(ClassBuilder& c) {
    Collider::Describe(c);
    c.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    c.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void SphereCollider::Describe(ClassBuilder& c) {
    Collider::Describe(c);
    c.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    c.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // An axis outside 0 to 2 falls back to 1: 5 becomes 1, while 0 and 2 are kept.
    direction_ = axis < 0 || axis > 2 ? 1 : axis;
    ShapeChanged();
}
void CapsuleCollider::Describe(ClassBuilder& c) {
    Collider::Describe(c);
    c.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    c.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    c.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    c.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void MeshCollider::SetSharedMesh(const std::shared_ptr<Mesh>& mesh) {
    mesh_ = mesh;
    ShapeChanged();
}
void MeshCollider::SetConvex(bool convex) { convex_ = convex; }
void MeshCollider::Describe(ClassBuilder& c) {
    Collider::Describe(c);
    c.Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh);
    c.Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
    c.Field("inflateMesh", &MeshCollider::inflateMesh);
}

}  // namespace platform
