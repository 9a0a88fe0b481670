/*
 * Holds a body's settings, velocities and pending pushes, and tells the current physics world when
 * they change. Setters store the value first and then notify the world, but only while entry_ is
 * set, so a body the world does not hold can still be configured. Pushes are merely summed into
 * accumulators here and nothing in this code moves the body. Position and rotation have no copy of
 * their own and go straight to the transform.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace platform {

Rigidbody::Rigidbody() = default;

// PhysicsBodyEntry points back at its Rigidbody with a raw pointer, so a body destroyed while
// entry_ is still set asks the world to remove it first.
Rigidbody::~Rigidbody() {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody::PropertiesChanged() {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Zero and negative masses become 1e-7, since Bullet takes a mass of zero to mean a static
    // body.
    mass_ = std::max(mass, 1e-7f);
    PropertiesChanged();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    PropertiesChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    PropertiesChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    PropertiesChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    PropertiesChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    PropertiesChanged();
}
bool Rigidbody::freezeRotation() const {
    int r = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    // True only with all three axes locked: X and Y alone give 48, and 48 & 112 is 48, not 112.
    return (static_cast<int>(constraints_) & r) == r;
}
void Rigidbody::SetFreezeRotation(bool freeze) {
    int c = static_cast<int>(constraints_), r = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    // Only the rotation bits change: unfreezing FreezeAll (126) leaves 14, the three position
    // locks.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? (c | r) : (c & ~r)));
    if (freeze) SetAngularVelocity(Vector3(0, 0, 0));
}

Vector3 Rigidbody::centerOfMass() const {
    // SetAutomaticCenterOfMass does not clear centerOfMass_, so turning the automatic centre off
    // brings back the last stored value.
    if (!automaticCenterOfMass_) return centerOfMass_;
    PhysicsWorld* w = entry_ ? PhysicsWorld::Current() : nullptr;
    return w ? w->BodyCenterOfMass(*this) : centerOfMass_;
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    automaticCenterOfMass_ = false;
    PropertiesChanged();
}
void Rigidbody::SetAutomaticCenterOfMass(bool automatic) {
    automaticCenterOfMass_ = automatic;
    PropertiesChanged();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld* w = entry_ ? PhysicsWorld::Current() : nullptr;
    if (w) return w->BodyWorldCenterOfMass(*this);
    const Transform* t = transform();
    // Scale, then rotation, then position: a local centre of (1, 0, 0) at scale 2 lies 2 units
    // from the object's origin along its rotated x axis.
    return t->position() + t->rotation() * (centerOfMass_ * t->lossyScale());
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyVelocityChanged(*this);
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
    angularVelocity_ = v;
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyVelocityChanged(*this);
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        // Converted with the mass at the time of the call, so a later SetMass does not rescale it:
        // 3 along y at mass 2 adds 6 to force_.
        case ForceMode::Acceleration: force_ += f * mass_; break;
        case ForceMode::Impulse: impulse_ += f; break;
        case ForceMode::VelocityChange: impulse_ += f * mass_; break;
    }
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        case ForceMode::Impulse: torqueImpulse_ += t; break;
        // Turning this into a torque would take the inertia, not the mass, so it gets an
        // accumulator of its own.
        case ForceMode::Acceleration: angularAcceleration_ += t; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += t; break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    AddForce(f, mode);
    Vector3 arm = worldPoint - worldCenterOfMass();
    Vector3 t = Vec3::Cross(arm, f);
    // The modes that ignore mass still need a torque matching the push AddForce stored, so it is
    // scaled by mass and passed on as Force or Impulse; under its own mode AddTorque would treat
    // it as independent of inertia. With mass 2, arm (1, 0, 0) and a VelocityChange of (0, 0, 3),
    // impulse_ gains (0, 0, 6) and torqueImpulse_ gains (0, -6, 0).
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) t *= mass_;
    AddTorque(t, mode == ForceMode::Acceleration ? ForceMode::Force
                 : mode == ForceMode::VelocityChange ? ForceMode::Impulse : mode);
}

void Rigidbody::Describe(ClassBuilder& c) {
    c.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    c.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    c.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    c.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    c.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    c.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    // Shares its bits with constraints, so whichever is set later decides the rotation locks.
    c.Property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation);
    // The centre of mass first (setting it turns the automatic one off), then whether it is automatic.
    c.Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass);
    c.Property("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass, &Rigidbody::SetAutomaticCenterOfMass);
}

}  // namespace platform
