// CharacterActor: the body a character state drives — a dynamic, rotation-frozen rigid body on a
// capsule, moved by the velocity the states shape. Gravity is the states' business (the actor's body
// has it off); the actor checks the ground below the capsule before each character step and pushes its
// velocity into the body, whose collisions with the scene (and trigger contacts) do the rest. Ground
// that moves under a standing character (a sliding plank) carries it along.
//
// up() and forward() are the object's own axes, read from its transform each time, so a turn made from
// outside (a LookAt, a teleport) is the character's turn too.
#pragma once

#include "platform/core/math.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class CharacterActor : public MonoBehaviour {
public:
    // How far below the capsule's bottom the ground still counts, metres.
    float groundCheckDistance = 0.1f;
    // Layers that count as ground.
    LayerMask groundLayers{kDefaultRaycastLayers};

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    // The part of the velocity along up().
    Vector3 verticalVelocity() const;
    void SetVerticalVelocity(const Vector3& v);
    Vector3 planarVelocity() const { return velocity_ - verticalVelocity(); }
    void SetPlanarVelocity(const Vector3& v) { velocity_ = v + verticalVelocity(); }

    Vector3 up() const;
    void SetUp(const Vector3& up);
    Vector3 forward() const;
    void SetForward(const Vector3& forward);

    bool useRootMotion = false;
    bool alwaysNotGrounded = false;
    // Keeps up() on the world's up (walking); off lets states turn it freely (floating).
    bool constraintRotation = true;

    bool IsGrounded() const { return grounded_ && !alwaysNotGrounded; }

    // Called by the state controller in each fixed step: before the states (ground and body velocity
    // read back), and after them (velocity pushed into the body).
    void BeginStep();
    void EndStep(float dt);

    void Awake() override;
    void OnEnable() override;

    static void Describe(ClassBuilder& c);

private:
    Ref<Rigidbody> body_;
    Ref<CapsuleCollider> capsule_;
    Vector3 velocity_{0, 0, 0};
    bool grounded_ = false;
    Ref<Collider> ground_;     // what the ground check stood on, and where it was then
    Vector3 groundAt_{0, 0, 0};
};

}  // namespace platform
