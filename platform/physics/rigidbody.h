// Rigidbody: makes its object move under the physics world — gravity, forces, collisions.
//
// A dynamic body is simulated at each fixed step and its pose written back to its transform; a
// kinematic one follows its transform and pushes dynamic bodies aside. Moving the transform of either
// kind from game code (or by moving a parent) teleports the body there before the next step or query,
// keeping its velocity. The body's colliders are those of its object and of descendants that have no
// body of their own (see collider.h). Forces added between steps act at the next step; a body added
// or activated takes forces at once, so a torque right after an activation works.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class ClassBuilder;
struct PhysicsBodyEntry;

enum class ForceMode {
    Force = 0,           // mass × distance / time², over the next step
    Impulse = 1,         // mass × distance / time, at once
    VelocityChange = 5,  // distance / time, at once, mass ignored
    Acceleration = 6,    // distance / time², over the next step, mass ignored
};

// Bits that lock movement along or rotation about world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);

    // In the object's local space (scale applied). Until set, worked out from the colliders' centres.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
    void SetAutomaticCenterOfMass(bool automatic);
    Vector3 worldCenterOfMass() const;

    // The body's position and rotation are its object's; setting them teleports the body.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    static void Describe(ClassBuilder& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void PropertiesChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool automaticCenterOfMass_ = true;
    Vector3 centerOfMass_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    // Pushes gathered since the last step, world space, at the centre of mass: forces and torques act
    // over the step, impulses at once; the angular ones that ignore the inertia are kept apart.
    Vector3 force_{0, 0, 0}, impulse_{0, 0, 0};
    Vector3 torque_{0, 0, 0}, torqueImpulse_{0, 0, 0}, angularAcceleration_{0, 0, 0}, angularVelocityChange_{0, 0, 0};
    PhysicsBodyEntry* entry_ = nullptr;
};

}  // namespace platform
