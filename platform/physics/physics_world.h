// PhysicsWorld: the engine system behind colliders, rigid bodies, queries and contacts (internal to
// the engine layer; game code uses physics.h).
//
// One per runner, registered with EngineSystems. Components join it from OnEnable and leave from
// OnDisable; settings changes only mark things to rebuild. Before each fixed step and each query it
// syncs the world from the transforms (Sync); a fixed step then applies the gathered forces, steps,
// writes the dynamic bodies' poses back, and delivers the contacts of that step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace platform {

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics world of the current engine world, or nullptr (a world made without a runner).
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyChanged(Rigidbody& b);
    void BodyVelocityChanged(Rigidbody& b);  // applies the velocities game code set, at once

    // Brings the physics world up to date with the transforms and settings.
    // forStep: also picks up layer changes (which move no transform) for the collision pairs.
    void Sync(bool forStep = false);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t mask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, std::uint32_t mask,
                                         QueryTriggerInteraction triggers, bool firstOnly);

    Vector3 BodyCenterOfMass(const Rigidbody& b) const;      // local, scaled space
    Vector3 BodyWorldCenterOfMass(const Rigidbody& b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
